/*
 * Stores the friend list as a private property-list array. Reads of it are cached, because the
 * friend pickers ask for it once per row. A read refreshes the cache only when stat() shows that
 * the file changed. A mutex guards the cache, so reads may come from several threads.
 */
#include "Utils/Tools/FriendListFile.h"

#include <sys/stat.h>

#include <mutex>

#include "Utils/Tools/PrivatePlist.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

namespace {

// The last list read, with what the file looked like then: the friend pickers
// read the file for every row they show.
struct ReadCache {
    std::mutex mutex;
    std::string path;
    struct stat seen {};
    Value list;
};

ReadCache& readCache() {
    static ReadCache cache;
    return cache;
}

// The device, inode, size, modification time and change time must all be equal. A file renamed
// into place has a new inode, so the cache drops it even when the size and times match.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

std::string FriendListFile::path() {
    return Paths::inHome("/Documents/friendInfo.plist");
}

bool FriendListFile::write(const Value& array) {
    if (!array.isArray()) {
        return false;
    }
    return PrivatePlist::write(path(), array);
}

Value FriendListFile::read() {
    const std::string file = path();
    struct stat now {};
    // A failed stat() gives missing and leaves the cache alone. A removed file is therefore never
    // served from the cache.
    if (::stat(file.c_str(), &now) != 0)
        return Value();
    ReadCache& cache = readCache();
    // The lock covers both the comparison and the refresh, so two threads cannot mix one file's
    // stat with another read's list.
    std::lock_guard lock(cache.mutex);
    if (cache.path == file && sameFile(cache.seen, now))
        return cache.list;
    Value list = PropertyList::read(file);
    if (!list.isArray())
        list = Value();
    cache.path = file;
    cache.seen = now;
    cache.list = list;
    return list;
}

bool FriendListFile::remove() {
    if (!Paths::exists(path())) {
        // No file counts as already removed.
        return true;
    }
    return Paths::removeFile(path());
}
