# Writes vrxctl's manual page and bash completion script, which vrxctl makes from its command table:
#   cmake -DJAVA=java -DCLASS_PATH=vrxctl.jar:vrxhost.jar -DVERSION=x.y.z -DOUTPUT_DIR=dir -P vrxctl-texts.cmake
foreach(text IN ITEMS "vrxctl.1;help;--man" "vrxctl.bash-completion;completion")
  list(POP_FRONT text file)
  execute_process(COMMAND ${JAVA} -Dvrxctl.version=${VERSION} -cp ${CLASS_PATH} com.qel.sysmgt.raidmgr.vrxctl.Vrxctl ${text}
    OUTPUT_FILE ${OUTPUT_DIR}/${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "vrxctl ${text} failed: ${result}")
  endif()
endforeach()
