# The folder check passes the test tree, and fails a tree where a test names its own
# folder, naming the file.
#   cmake -DCHECKER=<CheckTestFolders.cmake> -DSOURCE_DIR=<tests> -DWORK=<scratch> -P ...
cmake_minimum_required(VERSION 3.20)

get_filename_component(checks ${CHECKER} DIRECTORY)
include(${checks}/CheckCases.cmake)

run_check(${SOURCE_DIR} result output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "the test tree fails the folder check:\n${output}")
endif()

set(helper "std::string pattern = temp_directory_path() + \"XXXXXX\"@ mkdtemp(pattern)@\n")
# Each case: the file's text under platform/Case.cpp ("@" for ";"), and whether the
# check passes it.
set(case_texts
  "TestFolder folder{\"capture\"}@\nwrite(folder.file(\"a.png\"))@\n"
  "const std::string path = TestFolder::ofProcess().file(name)@\n"
  "fs::path folder = fs::temp_directory_path() / (\"capture-\" + name)@\n"
  "std::string seed = std::to_string(UnitTest::GetInstance()->random_seed())@\n"
  "const std::string out = ::testing::TempDir() + name@\n"
  "std::string pattern = \"/tmp/zantor-XXXXXX\"@ ::mkdtemp(pattern.data())@\n"
)
set(expectations pass pass fail fail fail fail)
set(index 0)
foreach(text IN LISTS case_texts)
  list(GET expectations ${index} expected)
  string(REPLACE "@" ";" text "${text}")
  string(REPLACE "@" ";" helper_text "${helper}")
  set(root ${WORK}/case${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/support/TestFolder.cpp "${helper_text}")
  file(WRITE ${root}/platform/Case.cpp "${text}")
  expect_check(${root} ${expected} "platform/Case.cpp" "case ${index}:\n${text}")
  math(EXPR index "${index} + 1")
endforeach()
