# The walk under a Windows JVM in wine (ctest label windows-jvm): its lines compared with those of
# the Linux tree's run under HotSpot, nInit through the real registry, and the capture shim in front
# of the simulator. Included by the MinGW trees.

set(VRX_WINDOWS_JVM_DIR ${PROJECT_SOURCE_DIR}/../shared/tools/avian CACHE PATH
  "The Windows JVM's folder: avian's (windows-i386/avian.exe, windows-x86_64/avian.exe) or one with bin/java.exe")
set(VRX_LINUX_REFERENCE_TREE ${PROJECT_SOURCE_DIR}/build/dev CACHE PATH
  "The Linux build tree whose walk under HotSpot gives the lines the Windows JVM's must equal")

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_vrx_avian_arch i386)
  set(_vrx_other_bitness_compiler x86_64-w64-mingw32-g++-posix)
else()
  set(_vrx_avian_arch x86_64)
  set(_vrx_other_bitness_compiler i686-w64-mingw32-g++-posix)
endif()

# Without a JVM the suite is not there, and this note says why (scripts/test.sh reports it skipped).
set(_vrx_jvm_skipped_note ${CMAKE_BINARY_DIR}/windows-jvm-skipped.txt)
cmake_path(NORMAL_PATH VRX_WINDOWS_JVM_DIR OUTPUT_VARIABLE _vrx_jvm_dir)
set(_vrx_jvm "")
foreach(program windows-${_vrx_avian_arch}/avian.exe bin/java.exe)
  if(EXISTS ${_vrx_jvm_dir}/${program})
    set(_vrx_jvm ${_vrx_jvm_dir}/${program})
    break()
  endif()
endforeach()
if(NOT _vrx_jvm)
  set(_vrx_reason "no Windows JVM in ${_vrx_jvm_dir}: set VRX_WINDOWS_JVM_DIR")
  file(WRITE ${_vrx_jvm_skipped_note} "${_vrx_reason}\n")
  message(STATUS "The windows-jvm suite is left out: ${_vrx_reason}")
  return()
endif()
file(REMOVE ${_vrx_jvm_skipped_note})

# An engine library of the other bitness, which this architecture's loader must refuse: the fixture
# with a signature, built by the other MinGW compiler.
find_program(VRX_OTHER_BITNESS_CXX ${_vrx_other_bitness_compiler})
set(_vrx_other_bitness_dir "")
if(VRX_OTHER_BITNESS_CXX)
  set(_vrx_other_bitness_dir ${CMAKE_CURRENT_BINARY_DIR}/other-bitness)
  add_custom_command(OUTPUT ${_vrx_other_bitness_dir}/vrxeng32.dll
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_vrx_other_bitness_dir}
    COMMAND ${VRX_OTHER_BITNESS_CXX} -shared -static -o ${_vrx_other_bitness_dir}/vrxeng32.dll
            ${PROJECT_SOURCE_DIR}/tests/fixtures/no_entry_engine.cpp
    DEPENDS ${PROJECT_SOURCE_DIR}/tests/fixtures/no_entry_engine.cpp VERBATIM)
  add_custom_target(vrx_other_bitness_engine ALL DEPENDS ${_vrx_other_bitness_dir}/vrxeng32.dll)
else()
  message(STATUS
    "${_vrx_other_bitness_compiler} not found: the windows-jvm suite leaves out the engine of the other bitness")
endif()

list(JOIN VRX_WINE_RUN "' '" _vrx_wine_run)
set(_vrx_jvm_config ${CMAKE_CURRENT_BINARY_DIR}/windows-jvm.conf)
file(GENERATE OUTPUT ${_vrx_jvm_config} CONTENT "${_vrx_walk_settings}\
wine_run=('${_vrx_wine_run}')
jvm='${_vrx_jvm}'
other_bitness_dir='${_vrx_other_bitness_dir}'
cmake='${CMAKE_COMMAND}'
reference_tree='${VRX_LINUX_REFERENCE_TREE}'
")

# First the Linux tree's reference lines, built (or found up to date) in that tree.
add_test(NAME windows_jvm.reference COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_jvm.sh ${_vrx_jvm_config} reference)
set_tests_properties(windows_jvm.reference PROPERTIES LABELS windows-jvm FIXTURES_SETUP windows_jvm_reference)
# Each case registers the engine it needs: one at a time, and not beside the other registry suites.
foreach(case walk registry capture)
  add_test(NAME windows_jvm.${case} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows_jvm.sh ${_vrx_jvm_config} ${case})
  set_tests_properties(windows_jvm.${case} PROPERTIES LABELS windows-jvm RESOURCE_LOCK wine_registry)
endforeach()
set_tests_properties(windows_jvm.walk windows_jvm.capture PROPERTIES FIXTURES_REQUIRED windows_jvm_reference)
