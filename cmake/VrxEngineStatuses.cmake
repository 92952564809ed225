# The one table of engine statuses with names, for the typed Java API (and through it vrxctl):
# generated from the headers that define them, so that a status the simulator or the bridge adds,
# renumbers or renames reaches the Java names at the next configure.
#   the simulated engine's statuses   simulator/vrxsim.h, each #define with its comment
#   the bridge's own                  kBridgeFailure, kBridgeFailureResult, kCommitNothingToDo

# The code of `constant` in `file` (a line "... constant = 0x...;"); configuring fails without it.
function(_vrx_status_code file constant out)
  file(STRINGS ${file} lines REGEX "${constant} = 0x[0-9A-Fa-f]+u?;")
  if(NOT lines MATCHES "${constant} = (0x[0-9A-Fa-f]+)")
    message(FATAL_ERROR "${file} no longer defines ${constant}: the Java status table takes its code from there")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(_vrx_status_row code name meaning out)
  string(REPLACE "\"" "\\\"" meaning "${meaning}")
  set(${out} "            new EngineStatus(${code}L, \"${name}\", \"${meaning}\")" PARENT_SCOPE)
endfunction()

# vrx_generate_engine_statuses(OUTPUT file): the package-private class StatusTable of the API.
function(vrx_generate_engine_statuses)
  cmake_parse_arguments(ARG "" "OUTPUT" "" ${ARGN})
  set(simulator_header ${PROJECT_SOURCE_DIR}/simulator/vrxsim.h)
  set(buffer_header ${PROJECT_SOURCE_DIR}/bridge/engine_buffer.h)
  set(status_header ${PROJECT_SOURCE_DIR}/bridge/engine_status.h)
  set(maintenance_source ${PROJECT_SOURCE_DIR}/arrays/array_maintenance_jni.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${simulator_header} ${buffer_header} ${status_header} ${maintenance_source})

  _vrx_status_row(0x00000000 OK "success" row)
  set(rows "${row}")
  set(pattern "^#define VRXSIM_(WARN_|ERR_)?([A-Z_]+) (0x[0-9A-Fa-f]+)u +/\\* *(.*[^ ]) *\\*/")
  file(STRINGS ${simulator_header} lines REGEX "${pattern}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${pattern}" _ "${line}")
    set(code ${CMAKE_MATCH_3})
    set(meaning "${CMAKE_MATCH_4}")
    string(REGEX REPLACE "_STATUS$" "" name "${CMAKE_MATCH_2}")
    _vrx_status_row(${code} ${name} "${meaning}" row)
    list(APPEND rows "${row}")
  endforeach()
  list(LENGTH lines simulated)
  if(simulated LESS 10)
    message(FATAL_ERROR "${simulator_header}: only ${simulated} statuses read; the Java status table expects every VRXSIM_ERR_* #define with its comment")
  endif()

  _vrx_status_code(${buffer_header} kBridgeFailure code)
  _vrx_status_row(${code} BRIDGE_FAILURE "the bridge's own failure: memory, the connect check, a request too long to send" row)
  list(APPEND rows "${row}")
  _vrx_status_code(${status_header} kBridgeFailureResult code)
  _vrx_status_row(${code} BRIDGE_FAILURE_RESULT "the bridge's own failure 80000000h as a native answers it with bit 31 cleared" row)
  list(APPEND rows "${row}")
  _vrx_status_code(${maintenance_source} kCommitNothingToDo code)
  _vrx_status_row(${code} NOTHING_TO_COMMIT "a commit with nothing left to do, which nDeleteArray counts as success" row)
  list(APPEND rows "${row}")

  list(JOIN rows ",\n" rows)
  file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT "package com.qel.sysmgt.raidmgr.api;

/**
 * The engine statuses known by name, generated from simulator/vrxsim.h and the bridge's headers by
 * cmake/VrxEngineStatuses.cmake: edit those, not this.
 */
final class StatusTable {
    private StatusTable() {
    }

    static EngineStatus[] rows() {
        return new EngineStatus[] {
${rows}};
    }
}
")
endfunction()
