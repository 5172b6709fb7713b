#pragma once

#include <string>

// A fresh folder for the files of a test, of this process alone: its name holds the
// process id ("<temp>/zantor-LABEL-PID-XXXXXX"), so that the same case run in two
// processes at once (ctest -j on a build without shards) never reaches the other's
// files. Removed with what it holds when it goes.
class TestFolder {
public:
    explicit TestFolder(const std::string& label = "test");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // Empty when it could not be made.
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // A new folder as above that the caller removes; empty when it could not be made.
    static std::string make(const std::string& label);
    // The process's folder for files written outside a test's own folder, removed
    // when the process ends.
    static const TestFolder& ofProcess();

private:
    std::string m_path;
};
