# jni.h for the bridge. Native builds use the JDK's headers; Windows cross builds take jni.h from the
# host JDK and our own jni_md.h (JNICALL __stdcall, 32-bit jint, 64-bit jlong).
find_package(Java 11 REQUIRED COMPONENTS Development)
include(UseJava)

# The JDK that javac belongs to.
get_filename_component(VRX_JDK_HOME "${Java_JAVAC_EXECUTABLE}" REALPATH)
get_filename_component(VRX_JDK_HOME "${VRX_JDK_HOME}" DIRECTORY)
get_filename_component(VRX_JDK_HOME "${VRX_JDK_HOME}" DIRECTORY)

add_library(vrx_jni INTERFACE)
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(_vrx_jdk ${VRX_JDK_HOME})
  find_path(VRX_JNI_H_DIR jni.h PATHS "${_vrx_jdk}/include" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_include_directories(vrx_jni INTERFACE ${CMAKE_SOURCE_DIR}/cmake/windows-jni ${VRX_JNI_H_DIR})
else()
  if(NOT DEFINED JAVA_HOME)
    set(JAVA_HOME ${VRX_JDK_HOME})
  endif()
  find_package(JNI REQUIRED COMPONENTS JVM)
  target_include_directories(vrx_jni INTERFACE ${JNI_INCLUDE_DIRS})
endif()
