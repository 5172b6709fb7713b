#pragma once

#include <string>

// Counts how many times a file is replaced (a finished write renamed over it) while
// this watches its folder, as the kernel reports it (inotify).
class FileReplacements {
public:
    explicit FileReplacements(const std::string& path);
    ~FileReplacements();
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // The replacements reported so far.
    int count();

private:
    int m_fd = -1;
    std::string m_name;
    int m_count = 0;
};
