# Copies the javac -h header of the native methods with every declaration marked noexcept, so that
# each definition must be noexcept too: a C++ exception can never leave a native method.
# Usage: cmake -DINPUT=header -DOUTPUT=header -P noexcept-jni-header.cmake
file(READ "${INPUT}" header)
string(REGEX REPLACE "(\n  \\(JNIEnv[^)]*\\));" "\\1 noexcept;" header "${header}")
file(WRITE "${OUTPUT}" "${header}")
