# The fixture check passes the test tree, and fails a tree with a fixture too far
# above AppHarness or one built on a fixture that has cases, naming the file.
#   cmake -DCHECKER=<CheckTestFixtures.cmake> -DSOURCE_DIR=<tests> -DWORK=<scratch> -P ...
cmake_minimum_required(VERSION 3.20)

function(run_check root result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECKER}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE ignored)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

run_check(${SOURCE_DIR} result output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the test tree fails the fixture check:\n${output}")
endif()

set(harness "class AppHarness : public ::testing::Test {};\n")
set(folder "class TeamHarness : public AppHarness {};\n")
# Each case: the file's text under app/teams/Case.cpp ("@" for ";", which would split the
# list), and whether the check passes it.
set(case_texts
  "class TeamTest : public AppHarness {}@\nTEST_F(TeamTest, Shows) {}\n"
  "class TeamTest : public TeamHarness {}@\nTEST_F(TeamTest, Shows) {}\n"
  "struct TeamTest final : TeamHarness {}@\n"
  "class FormsHarness : public TeamHarness {}@\nclass FormTest : public FormsHarness {}@\n"
  "class TeamTest : public TeamHarness {}@\nTEST_F(TeamTest, Shows) {}\nclass MoreTest : public TeamTest {}@\n"
  "TEST_F(TeamHarness, Shows) {}\nclass TeamTest : public TeamHarness {}@\n"
  "class EventTest : public EventHarness {}@\n"
)
set(expectations pass pass pass fail fail fail fail)
set(index 0)
foreach(text IN LISTS case_texts)
  list(GET expectations ${index} expected)
  string(REPLACE "@" ";" text "${text}")
  set(root ${WORK}/case${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/support/AppHarness.h "${harness}")
  file(WRITE ${root}/app/teams/TeamHarness.h "${folder}")
  file(WRITE ${root}/app/events/EventHarness.h "class EventHarness : public AppHarness {};\n")
  file(WRITE ${root}/app/teams/Case.cpp "${text}")
  run_check(${root} result output)
  if(expected STREQUAL "pass" AND NOT result EQUAL 0)
    message(SEND_ERROR "case ${index} fails the check:\n${text}\n${output}")
  elseif(expected STREQUAL "fail")
    if(result EQUAL 0)
      message(SEND_ERROR "case ${index} passes the check:\n${text}")
    elseif(NOT output MATCHES "app/teams/Case.cpp")
      message(SEND_ERROR "the check of case ${index} names another file:\n${output}")
    endif()
  endif()
  math(EXPR index "${index} + 1")
endforeach()
