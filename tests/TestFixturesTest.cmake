# The fixture check passes the test tree, and fails a tree with a fixture too far
# above AppHarness or one built on a fixture that has cases, naming the file.
#   cmake -DCHECKER=<CheckTestFixtures.cmake> -DSOURCE_DIR=<tests> -DWORK=<scratch> -P ...
cmake_minimum_required(VERSION 3.20)

get_filename_component(checks ${CHECKER} DIRECTORY)
include(${checks}/CheckCases.cmake)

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
  expect_check(${root} ${expected} "app/teams/Case.cpp" "case ${index}:\n${text}")
  math(EXPR index "${index} + 1")
endforeach()
