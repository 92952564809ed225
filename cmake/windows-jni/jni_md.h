/* jni_md.h for Windows builds made with MinGW: the JDK here carries only the Linux one. A Windows
 * JVM calls natives with __stdcall on 32-bit x86 (the only convention on x86-64). */
#ifndef VRX_WINDOWS_JNI_MD_H
#define VRX_WINDOWS_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
