# MinGW cross builds: the test programs run under wine, and the DLLs' export tables are checked.

# Every test program runs through cmake/wine-run.sh in this tree's own prefix: 32-bit for the
# 32-bit build, 64-bit for the 64-bit one.
find_program(VRX_WINE wine)
# The architecture's name for wine and in the package's name.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VRX_WINDOWS_ARCH win32)
else()
  set(VRX_WINDOWS_ARCH win64)
endif()
set(VRX_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(VRX_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${VRX_WINE_PREFIX} ${VRX_WINDOWS_ARCH})
if(VRX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VRX_WINE_RUN})
else()
  message(STATUS "wine not found: the Windows test programs are built but cannot be run here")
endif()

# Every test of this tree runs under wine (or reads a Windows DLL): ctest -L windows runs them all.
# A directory label reaches the tests that gtest discovery adds at test time too.
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY LABELS windows)

# Each ctest run starts from a new prefix, made before the test programs are listed (gtest discovery
# runs them when ctest starts, before any test or fixture could). VRX_KEEP_WINEPREFIX=1 keeps the
# last one, to save the time when running single tests over and over.
set(_vrx_fresh_prefix_script ${CMAKE_BINARY_DIR}/fresh-wineprefix.cmake)
list(JOIN VRX_WINE_RUN "\" \"" _vrx_wine_run_args)
file(WRITE ${_vrx_fresh_prefix_script} "\
if(NOT \"\$ENV{VRX_KEEP_WINEPREFIX}\" STREQUAL \"1\" OR NOT EXISTS \"${VRX_WINE_PREFIX}/.vrx-ready\")
  message(STATUS \"Making a new wine prefix in ${VRX_WINE_PREFIX}\")
  execute_process(COMMAND \"${_vrx_wine_run_args}\" --fresh RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR \"Could not make the wine prefix ${VRX_WINE_PREFIX}\")
  endif()
endif()
")
if(VRX_WINE)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${_vrx_fresh_prefix_script})
endif()

# The sources of a target as absolute paths (generator expressions left out).
function(vrx_target_source_files target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE file)
      list(APPEND files ${file})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# vrx_add_export_check(name TARGET t [NAMES n...] [DEFINED regex FILES f...])
# A ctest test and a step of the check_exports target that fail when one of the
# names, or of the functions matching the regex in the files, is missing or decorated in the DLL.
function(vrx_add_export_check name)
  cmake_parse_arguments(ARG "" "TARGET;DEFINED" "NAMES;FILES" ${ARGN})
  set(command ${CMAKE_SOURCE_DIR}/cmake/check-exports.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:${ARG_TARGET}>)
  foreach(n IN LISTS ARG_NAMES)
    list(APPEND command --name ${n})
  endforeach()
  if(ARG_DEFINED)
    list(APPEND command --defined ${ARG_DEFINED} ${ARG_FILES})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  if(NOT TARGET check_exports)
    add_custom_target(check_exports)
  endif()
  add_custom_target(${name} COMMAND ${command} DEPENDS ${ARG_TARGET} VERBATIM)
  add_dependencies(check_exports ${name})
endfunction()

# Run once the whole tree is read: the family directories add their entry points to vrxbridge.
function(vrx_add_export_checks)
  vrx_target_source_files(vrxbridge bridge_sources)
  vrx_add_export_check(exports_vrxbridge TARGET vrxbridge
    DEFINED "Java_com_qel_sysmgt_raidmgr_dataproc_MarloDataProc_[A-Za-z0-9_]+" FILES ${bridge_sources})
  vrx_add_export_check(exports_vrxsim TARGET vrxsim
    NAMES VRX_Engine
    DEFINED "vrxsim_[A-Za-z0-9_]+" FILES ${CMAKE_SOURCE_DIR}/simulator/vrxsim.h)
  vrx_add_export_check(exports_vrxcapture TARGET vrxcapture NAMES VRX_Engine)
endfunction()
if(VRX_BUILD_TESTS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vrx_add_export_checks)
endif()
