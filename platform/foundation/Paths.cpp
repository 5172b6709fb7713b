/*
 * Resolves the app's home folder and offers file helpers beneath it. The home path is found lazily
 * from ZANTOR_HOME, else HOME (or /tmp) plus .local/share/zantor, cached in g_home under g_mutex,
 * and its standard subfolders are created and given mode kOwnerOnlyFolder when first resolved or
 * set. Writes go to a mkstemp temp file that is renamed over the target, optionally with fsync of
 * the file and its folder; removeInterruptedWrites deletes temp files such writes left behind.
 */
#include "platform/foundation/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

namespace Paths {

namespace {

std::mutex g_mutex;
std::string g_home;

// A lone "/" is kept: "/a//" becomes "/a", "/" stays "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string defaultHome() {
    if (const char* home = std::getenv("ZANTOR_HOME"); home != nullptr && *home != '\0') {
        return withoutTrailingSlashes(home);
    }
    const char* user = std::getenv("HOME");
    const std::string base = user != nullptr && *user != '\0' ? user : "/tmp";
    return withoutTrailingSlashes(base) + "/.local/share/zantor";
}

// Base "/h" with "/x" or "x" both give "/h/x"; base "/" with "x" gives "/x" without a doubled
// slash.
std::string joined(const std::string& base, const std::string& relative) {
    if (relative.empty()) {
        return base;
    }
    if (relative.front() == '/') {
        return base == "/" ? relative : base + relative;
    }
    return base == "/" ? "/" + relative : base + "/" + relative;
}

// Everything under the home folder is the member's alone, also when an older
// version made the folders open to others.
void makeHomeFolders(const std::string& home) {
    for (const char* folder :
         {"", "/Documents", "/Library", "/Library/Caches", "/Library/Preferences"}) {
        const std::string path = home + folder;
        if (makeDirectories(path)) {
            ::chmod(path.c_str(), kOwnerOnlyFolder);
        }
    }
}

bool writeAll(int fd, std::string_view contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename counts once the folder's entry is on the disk too.
bool syncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// mkstemp's names: the target's name, ".tmp." and six letters or digits.
bool isInterruptedWrite(const std::string& name) {
    constexpr std::string_view kMark = ".tmp.";
    constexpr std::size_t kSuffix = 6;
    // The name must be longer than mark plus suffix, so a bare ".tmp.abcdef" with no target part
    // does not match.
    if (name.size() <= kMark.size() + kSuffix) {
        return false;
    }
    const std::size_t mark = name.size() - kSuffix - kMark.size();
    if (name.compare(mark, kMark.size(), kMark) != 0) {
        return false;
    }
    return std::all_of(name.end() - kSuffix, name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

std::string home() {
    std::string current;
    {
        std::lock_guard lock(g_mutex);
        if (!g_home.empty()) {
            return g_home;
        }
        // Only the call that fills the cache creates the folders; later calls return at the check
        // above.
        g_home = defaultHome();
        current = g_home;
    }
    makeHomeFolders(current);
    return current;
}

void setHome(const std::string& dir) {
    const std::string home = withoutTrailingSlashes(dir);
    // An empty dir leaves g_home empty, so the next home() resolves the default again.
    if (!home.empty()) {
        makeHomeFolders(home);
    }
    std::lock_guard lock(g_mutex);
    g_home = home;
}

std::string documents() {
    return home() + "/Documents";
}
std::string library() {
    return home() + "/Library";
}
std::string caches() {
    return home() + "/Library/Caches";
}
std::string inHome(const std::string& relative) {
    return joined(home(), relative);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool makeDirectories(const std::string& path, unsigned mode) {
    if (path.empty()) {
        return false;
    }
    std::string prefix;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Tries each slash-delimited prefix in turn: "/a/b" makes "/a" then "/a/b"; starting at
        // pos + 1 skips a leading slash, and the final npos pass takes the whole path.
        pos = path.find('/', pos + 1);
        prefix = path.substr(0, pos);
        if (prefix.empty() || prefix == "/") {
            continue;
        }
        if (::mkdir(prefix.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat info {};
    // EEXIST also passes when the path is a plain file, so the final stat confirms a directory.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool removeFile(const std::string& path) {
    std::error_code error;
    // A path that does not exist removes nothing and counts as failure.
    return std::filesystem::remove_all(path, error) > 0 && !error;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return false;
    }
    out = buffer.str();
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view contents, unsigned mode,
                         Durability durability) {
    const bool synced = durability == Durability::Synced;
    std::string temp = path + ".tmp.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    // The mode is set on the open descriptor, replacing the one mkstemp gave, before the rename
    // makes the file visible under its real name.
    const bool written = writeAll(fd, contents) && ::fchmod(fd, static_cast<mode_t>(mode)) == 0 &&
                         (!synced || ::fsync(fd) == 0);
    // close is checked as well, since it can report a failed write.
    const bool closed = ::close(fd) == 0;
    // On any failure the temp file is unlinked so no partial file stays behind; the target keeps
    // its old contents.
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return !synced || syncFolderOf(path);
}

void removeInterruptedWrites(const std::string& folder) {
    std::error_code error;
    // The error_code overload makes an unreadable or missing folder yield no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (isInterruptedWrite(entry.path().filename().string())) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace Paths
