# Writes vrxctl's manual page (compressed as Debian installs manual pages: gzip -9n) and bash
# completion script, which vrxctl makes from its command table:
#   cmake -DJAVA=java -DGZIP=gzip -DCLASS_PATH=vrxctl.jar:vrxhost.jar -DVERSION=x.y.z -DOUTPUT_DIR=dir -P vrxctl-texts.cmake
foreach(text IN ITEMS "vrxctl.1;help;--man" "vrxctl.bash-completion;completion")
  list(POP_FRONT text file)
  execute_process(COMMAND ${JAVA} -Dvrxctl.version=${VERSION} -cp ${CLASS_PATH} com.qel.sysmgt.raidmgr.vrxctl.Vrxctl ${text}
    OUTPUT_FILE ${OUTPUT_DIR}/${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "vrxctl ${text} failed: ${result}")
  endif()
endforeach()
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT_DIR}/vrxctl.1 RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip of the manual page failed: ${result}")
endif()
