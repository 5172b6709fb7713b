#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/foundation/Paths.h"

// A fresh directory for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zantor-foundation-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A temporary directory set as the application's home for one test.
class TempHome : public TempDir {
public:
    TempHome() { Paths::setHome(path()); }
};
