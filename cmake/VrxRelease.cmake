# A release of the project: the version in the libraries, the install layout of each platform and
# the packages (a zip for each Windows architecture, a .deb for Linux). Included once the whole tree
# is read, so that it sees every target and every source the family directories added.

include(GNUInstallDirs)

set(VRX_PRODUCT_NAME "vrxbridge")
set(VRX_RELEASE_DIR ${CMAKE_CURRENT_LIST_DIR}/release)

# vrx_add_version_resource(target DESCRIPTION text)
# The Windows version resource: file and product version, a product name and a file description.
function(vrx_add_version_resource target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(VRX_RC_DESCRIPTION "${ARG_DESCRIPTION}")
  set(VRX_RC_INTERNAL_NAME ${output_name})
  set(VRX_RC_FILE_NAME ${output_name}.dll)
  set(rc ${CMAKE_BINARY_DIR}/version-resources/${target}.rc)
  configure_file(${VRX_RELEASE_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

if(WIN32)
  enable_language(RC)
  vrx_add_version_resource(vrxbridge DESCRIPTION "JNI bridge between the Java RAID manager and the storage-management engine")
  vrx_add_version_resource(vrxsim DESCRIPTION "Simulated storage-management engine")
  vrx_add_version_resource(vrxcapture DESCRIPTION "Capture shim that records the exchanges with the storage-management engine")
else()
  # libvrxbridge.so.MAJOR.MINOR.PATCH, SONAME libvrxbridge.so.MAJOR, and the libvrxbridge.so link
  # that System.loadLibrary("vrxbridge") looks for.
  set_target_properties(vrxbridge PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()

# Where each part goes. Windows: one folder, the simulator in a folder of its own beside the bridge.
# Linux: the GNU directories, the simulator in a directory of its own that its registry names.
if(WIN32)
  set(VRX_INSTALL_BRIDGE_DIR .)
  set(VRX_INSTALL_SIMULATOR_DIR simulator)
  set(VRX_INSTALL_CAPTURE_DIR capture)
  set(VRX_INSTALL_JAR_DIR .)
  set(VRX_INSTALL_VRXCTL_JAR_DIR .)
  set(VRX_INSTALL_LAUNCHER_DIR .)
  set(VRX_INSTALL_DATA_DIR .)
  set(VRX_INSTALL_DOC_DIR .)
else()
  set(VRX_INSTALL_BRIDGE_DIR ${CMAKE_INSTALL_LIBDIR})
  set(VRX_INSTALL_SIMULATOR_DIR ${CMAKE_INSTALL_LIBDIR}/vrxbridge/simulator)
  set(VRX_INSTALL_CAPTURE_DIR ${CMAKE_INSTALL_LIBDIR}/vrxbridge/capture)
  # vrxhost.jar is a library for applications; vrxctl.jar belongs to vrxctl alone.
  set(VRX_INSTALL_JAR_DIR ${CMAKE_INSTALL_DATADIR}/java)
  set(VRX_INSTALL_VRXCTL_JAR_DIR ${CMAKE_INSTALL_DATADIR}/vrxbridge)
  set(VRX_INSTALL_LAUNCHER_DIR ${CMAKE_INSTALL_BINDIR})
  set(VRX_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/vrxbridge)
  set(VRX_INSTALL_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
endif()

# No import libraries: nothing links against either DLL.
install(TARGETS vrxbridge
  RUNTIME DESTINATION ${VRX_INSTALL_BRIDGE_DIR}
  LIBRARY DESTINATION ${VRX_INSTALL_BRIDGE_DIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} EXCLUDE_FROM_ALL)
install(TARGETS vrxsim
  RUNTIME DESTINATION ${VRX_INSTALL_SIMULATOR_DIR}
  LIBRARY DESTINATION ${VRX_INSTALL_SIMULATOR_DIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} EXCLUDE_FROM_ALL)
# The capture shim, another vrxeng32.dll: in a folder of its own too.
install(TARGETS vrxcapture
  RUNTIME DESTINATION ${VRX_INSTALL_CAPTURE_DIR}
  LIBRARY DESTINATION ${VRX_INSTALL_CAPTURE_DIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} EXCLUDE_FROM_ALL)
install_jar(vrxhost DESTINATION ${VRX_INSTALL_JAR_DIR})
install_jar(vrxctl_jar DESTINATION ${VRX_INSTALL_VRXCTL_JAR_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/simulator/scenarios/ DESTINATION ${VRX_INSTALL_DATA_DIR}/scenarios
  FILES_MATCHING PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${VRX_INSTALL_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/simulator/README.md DESTINATION ${VRX_INSTALL_DOC_DIR}/simulator)
install(FILES ${PROJECT_SOURCE_DIR}/capture/README.md DESTINATION ${VRX_INSTALL_DOC_DIR}/capture)
if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/docs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${VRX_INSTALL_DOC_DIR}/docs)
endif()
install(DIRECTORY ${VRX_JAVADOC_DIR}/ DESTINATION ${VRX_INSTALL_DOC_DIR}/javadoc)
# The alert rules for Prometheus, beside the scenarios.
install(FILES ${PROJECT_SOURCE_DIR}/monitoring/vrxbridge.rules.yml DESTINATION ${VRX_INSTALL_DATA_DIR}/prometheus)

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/windows/register-simulator.reg ${PROJECT_SOURCE_DIR}/windows/capture-engine.reg
          ${VRX_RELEASE_DIR}/INSTALL.txt DESTINATION .)
  configure_file(${VRX_RELEASE_DIR}/vrxctl.cmd.in ${CMAKE_BINARY_DIR}/install/vrxctl.cmd @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/vrxctl.cmd DESTINATION ${VRX_INSTALL_LAUNCHER_DIR})
else()
  # The launcher finds the jar, the bridge and the registry from its own directory, so an unpacked
  # tree works wherever it lies.
  file(RELATIVE_PATH VRX_LAUNCHER_TO_PREFIX /prefix/${VRX_INSTALL_LAUNCHER_DIR} /prefix)
  configure_file(${VRX_RELEASE_DIR}/vrxctl.in ${CMAKE_BINARY_DIR}/install/vrxctl @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/vrxctl DESTINATION ${VRX_INSTALL_LAUNCHER_DIR})
  # vrxctl's manual page and bash completion script, which vrxctl makes from its command table.
  find_program(VRX_GZIP gzip REQUIRED)
  set(_vrx_texts ${CMAKE_BINARY_DIR}/install/vrxctl.1.gz ${CMAKE_BINARY_DIR}/install/vrxctl.bash-completion)
  add_custom_command(OUTPUT ${_vrx_texts}
    COMMAND ${CMAKE_COMMAND} -DJAVA=${Java_JAVA_EXECUTABLE} -DGZIP=${VRX_GZIP} "-DCLASS_PATH=${VRX_VRXCTL_JAR}:${VRX_HOST_JAR}"
      -DVERSION=${PROJECT_VERSION} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/install -P ${PROJECT_SOURCE_DIR}/cmake/vrxctl-texts.cmake
    DEPENDS vrxctl_jar vrxhost ${VRX_VRXCTL_JAR} ${PROJECT_SOURCE_DIR}/cmake/vrxctl-texts.cmake)
  add_custom_target(vrxctl_texts ALL DEPENDS ${_vrx_texts})
  install(FILES ${CMAKE_BINARY_DIR}/install/vrxctl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${CMAKE_BINARY_DIR}/install/vrxctl.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vrxctl)
  # The simulator's registry names the directory the simulator is installed in: written at install
  # time, when the prefix is known.
  install(CODE "
    set(VRX_SIMULATOR_DIR \"\${CMAKE_INSTALL_PREFIX}/${VRX_INSTALL_SIMULATOR_DIR}\")
    configure_file(${VRX_RELEASE_DIR}/vrxsim.reg.in
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VRX_INSTALL_DATA_DIR}/vrxsim.reg\" @ONLY)
  ")
  # The exporter's systemd unit, which runs the installed vrxctl; installed, not enabled.
  install(CODE "
    set(VRX_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${VRX_INSTALL_LAUNCHER_DIR}/vrxctl\")
    set(VRX_DOC_DIR \"\${CMAKE_INSTALL_PREFIX}/${VRX_INSTALL_DOC_DIR}\")
    configure_file(${PROJECT_SOURCE_DIR}/monitoring/vrxctl-exporter.service.in
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/vrxctl-exporter.service\" @ONLY)
  ")
endif()

# Packages: cmake --build --preset PRESET --target package.
set(CPACK_PACKAGE_NAME vrxbridge)
set(CPACK_PACKAGE_VENDOR "vrxbridge project")
set(CPACK_PACKAGE_CONTACT "vrxbridge maintainers <vrxbridge@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "JNI bridge for the Java RAID manager, with a simulated engine and vrxctl")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME ${VRX_WINDOWS_ARCH})
  set(CPACK_PACKAGE_FILE_NAME vrxbridge-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  set(VRX_PACKAGE_FILE ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CPACK_PACKAGE_FILE_NAME vrxbridge_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
  set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}.deb)
  set(VRX_PACKAGE_FILE ${CPACK_PACKAGE_DIRECTORY}/${CPACK_DEBIAN_FILE_NAME})
  set(CPACK_DEBIAN_PACKAGE_SECTION admin)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "default-jre-headless | java17-runtime-headless")
  set(CPACK_PACKAGE_DESCRIPTION "The bridge library that the Java RAID-management application loads,
the simulated storage-management engine with its scenarios, the host classes
(vrxhost.jar, Java 8) and vrxctl (vrxctl.jar, Java 17).")
endif()
# VRX_PACKAGE_FILE is taken before this: CPack leaves CPACK_PACKAGE_FILE_NAME set to the name of the
# source package.
include(CPack)

# What tests/packages/check_packages.sh needs to check this tree's package.
set(VRX_PACKAGE_CHECK_ENV "\
version=${PROJECT_VERSION}
product=${VRX_PRODUCT_NAME}
package=${VRX_PACKAGE_FILE}
")

if(WIN32 AND VRX_BUILD_TESTS)
  # The version resource as Windows reads it, from each built DLL.
  foreach(target vrxbridge vrxsim vrxcapture)
    add_test(NAME version_resource_${target}
      COMMAND ${VRX_RELEASE_DIR}/check-version-resource.sh ${CMAKE_RC_COMPILER} $<TARGET_FILE:${target}>
              ${PROJECT_VERSION} ${VRX_PRODUCT_NAME})
  endforeach()
  # The zip is checked with this tree's tools, and its start-up suite runs from the unpacked files.
  vrx_target_source_files(vrxbridge bridge_sources)
  list(FILTER bridge_sources INCLUDE REGEX "\\.cpp$")
  list(JOIN bridge_sources " " bridge_sources)
  list(JOIN VRX_WINE_RUN " " wine_run)
  string(APPEND VRX_PACKAGE_CHECK_ENV "\
objdump=${CMAKE_OBJDUMP}
windres=${CMAKE_RC_COMPILER}
bridge_sources=(${bridge_sources})
wine_run=(${wine_run})
test_program=$<TARGET_FILE:win32_tests>
no_entry_engine_dir=$<TARGET_FILE_DIR:win32_no_entry_engine>
")
endif()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/package-check.env CONTENT "${VRX_PACKAGE_CHECK_ENV}")
