# For the tests of the build's checks (run with -DCHECKER=<check script>): runs the
# check on a tree and compares with what a case expects.

function(run_check root result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECKER}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# expected: pass, or fail with a message that names the file; what: the case, for the
# message of a case the check answers otherwise.
function(expect_check root expected file what)
  run_check(${root} result output)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    message(SEND_ERROR "${what} fails the check:\n${output}")
  elseif(expected STREQUAL "fail")
    if(result EQUAL 0)
      message(SEND_ERROR "${what} passes the check")
    elseif(NOT output MATCHES "${file}")
      message(SEND_ERROR "the check of ${what} names another file:\n${output}")
    endif()
  endif()
endfunction()
