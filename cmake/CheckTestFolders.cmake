# Checks that no test names a folder for its files itself: every folder comes from
# TestFolder (tests/support), whose name holds the process id, so that the same case
# run in two processes at once keeps its files apart. A name of its own (the
# temporary folder and a fixed name, gtest's seed and the case's name) is the same in
# both processes, and one removes what the other still reads.
#   cmake -DROOT=<tests folder> -P CheckTestFolders.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "CheckTestFolders: ROOT is not set")
endif()

set(own_folder "temp_directory_path|testing::TempDir\\(|mkdtemp|random_seed\\(")
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
list(SORT files)
set(faults "")
foreach(file IN LISTS files)
  if(file STREQUAL "support/TestFolder.cpp")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "${own_folder}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND faults "\n  ${file}: ${line}")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Test folders named by the test itself, not by TestFolder:${faults}")
endif()
