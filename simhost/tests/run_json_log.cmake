# Runs the simhost program with a JSON log, then the log's checker on it;
# both outputs go to the test's output for its regular expressions.
#
#   cmake -DEMULATOR=... -DSIMHOST=... -DCHECK=... -DLOG=FILE
#         "-DRUN=arg|arg|..." "-DCHECKS=arg|arg|..." -P run_json_log.cmake
string(REPLACE "|" ";" run "${RUN}")
string(REPLACE "|" ";" checks "${CHECKS}")
file(REMOVE ${LOG})
execute_process(COMMAND ${EMULATOR} ${SIMHOST} ${run} --log-json ${LOG} RESULT_VARIABLE ran)
message("simhost exit code ${ran}")
if(NOT EXISTS ${LOG})
    message(FATAL_ERROR "json log FAILED: line 0: ${LOG} was not written")
endif()
execute_process(COMMAND ${EMULATOR} ${CHECK} ${LOG} ${checks} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "json log check exit code ${checked}")
endif()
