/*
 * Watches a file's folder with inotify and, on each count() call, adds up events naming that file:
 * a rename into the folder or a close after writing.
 */
#include "tests/support/FileReplacements.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>

FileReplacements::FileReplacements(const std::string& path)
    : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      m_name(std::filesystem::path(path).filename().string()) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // The folder is watched rather than the file because a rename over the file replaces the
    // watched inode.
    inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
}

FileReplacements::~FileReplacements() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

int FileReplacements::count() {
    alignas(inotify_event) char buffer[4096];
    ssize_t length;
    // The descriptor is non-blocking, so reading stops once no events are pending; each event is a
    // header followed by len bytes of NUL-padded name.
    while ((length = read(m_fd, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && m_name == event->name) {
                ++m_count;  // renamed over it, or written in place
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    return m_count;
}
