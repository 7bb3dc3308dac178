# For the tests' cmake -P scripts. run(<command> [<argument>...]) runs the
# command (in ${run_directory} when that is set), fails the script with the
# command's output unless it exits 0, and leaves its standard output in
# run_output.
function(run)
  set(where "")
  if(run_directory)
    set(where WORKING_DIRECTORY "${run_directory}")
  endif()
  execute_process(COMMAND ${ARGN} ${where} RESULT_VARIABLE rc
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " cmd)
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()
