# One helper per kind of target, so that every target is built the same way.

# A class, method or field that Java code or the bridge could not find is reported on standard
# error. A test whose output shows one fails unless the test captured and checked the report.
set(VRX_LOOKUP_ERROR_PATTERN "NoSuchFieldError|NoSuchMethodError|NoClassDefFoundError")
# What HotSpot's -Xcheck:jni reports of a JNI misuse, and lookup errors: a run of the bridge under a
# JVM that shows one fails.
set(VRX_JNI_FAILURE_PATTERN "WARNING in native method|WARNING: JNI local refs|${VRX_LOOKUP_ERROR_PATTERN}")
# HotSpot takes SIGSEGV for itself and its own memory looks leaked to LeakSanitizer: a JVM that runs
# sanitized code leaves both to the JVM.
set(VRX_JNI_ASAN_OPTIONS "handle_segv=0:detect_leaks=0")

function(vrx_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VRX_WARNINGS_AS_ERRORS}>:-Werror>)
endfunction()
# On in the dev and clang presets, for the project's own targets only: third-party code (googletest)
# is built without it.
option(VRX_WARNINGS_AS_ERRORS "Treat the compiler's warnings as errors in the project's own code" OFF)

# Statically linked C and C++ run-times for the Windows DLLs and executables: they must load on a
# host that has no MinGW run-time DLLs.
function(vrx_link_runtime_statically target)
  if(MINGW)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
endfunction()

# The engine library has the file name vrxeng32.dll on every platform.
function(vrx_name_engine_library target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME vrxeng32 PREFIX "" SUFFIX ".dll")
endfunction()

# An engine library's exports exactly as a caller looks them up: on Windows plain names whatever
# calling convention VRX_ENGINE_CALL names; elsewhere only the names of the version script `map`
# (hidden visibility leaves the run-time's unique symbols exported otherwise).
function(vrx_export_engine_entries target map)
  if(WIN32)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
  else()
    target_link_options(${target} PRIVATE -Wl,--version-script=${map})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  endif()
endfunction()

# nlohmann-json is header-only and comes from the host's /usr/include. A cross build must not put all
# of /usr/include on its path (the host C headers would shadow MinGW's), so it gets a directory that
# holds only the nlohmann headers.
function(vrx_use_nlohmann_json target)
  find_path(VRX_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(include_dir ${VRX_NLOHMANN_JSON_INCLUDE})
  if(CMAKE_CROSSCOMPILING)
    set(include_dir ${CMAKE_BINARY_DIR}/host-include)
    file(MAKE_DIRECTORY ${include_dir})
    file(CREATE_LINK ${VRX_NLOHMANN_JSON_INCLUDE}/nlohmann ${include_dir}/nlohmann SYMBOLIC)
  endif()
  target_include_directories(${target} SYSTEM PRIVATE ${include_dir})
endfunction()

set(VRX_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "googletest sources (Debian package googletest)")

function(vrx_require_googletest)
  if(NOT TARGET gtest_main)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ${MINGW} CACHE BOOL "" FORCE)
    add_subdirectory(${VRX_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(t gtest gtest_main)
      vrx_link_runtime_statically(${t})
    endforeach()
  endif()
endfunction()

# vrx_add_test_binary(name LABELS l... SOURCES s... LIBRARIES l... [PROPERTIES p v ...])
# A googletest binary whose tests ctest discovers when it runs (so a cross-built binary is listed
# through the emulator at test time). Cross builds label every test windows (cmake/VrxWindows.cmake).
function(vrx_add_test_binary name)
  cmake_parse_arguments(ARG "" "" "LABELS;SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  vrx_require_googletest()
  add_executable(${name} ${ARG_SOURCES})
  vrx_set_warnings(${name})
  vrx_link_runtime_statically(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" ${ARG_PROPERTIES})
endfunction()

# A library of JNI natives: a Windows JVM looks them up in NAME.dll by their plain names (no @n
# decoration on 32-bit x86).
function(vrx_export_jni_entries target)
  if(MINGW)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
    set_target_properties(${target} PROPERTIES PREFIX "")
  endif()
endfunction()
