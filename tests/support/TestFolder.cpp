/*
 * Makes per-process temporary folders with mkdtemp and removes each one, with everything inside
 * it, when its owner is destroyed. A failed creation leaves an empty path, which the destructor
 * skips.
 */
#include "tests/support/TestFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

TestFolder::TestFolder(const std::string& label) : m_path(make(label)) {}

TestFolder::~TestFolder() {
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TestFolder::make(const std::string& label) {
    std::error_code error;
    const auto temporary = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    std::string pattern =
        (temporary / ("zantor-" + label + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp rewrites the trailing XXXXXX in place, so on success pattern already holds the
    // created folder's name.
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

const TestFolder& TestFolder::ofProcess() {
    static const TestFolder folder("process");
    return folder;
}
