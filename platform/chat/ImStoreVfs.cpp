/*
 * A SQLite VFS that wraps the process's default one and, for write-ahead log files only, gathers
 * each transaction's frame headers and pages into one heap buffer so they reach the real file as a
 * few large writes. Every other file, and every non-frame write, passes straight through. Any call
 * that reads, resizes, syncs, sizes, controls or maps the file flushes the buffer first, so SQLite
 * never sees the file without its gathered bytes. imStoreVfsName registers the VFS once, and
 * callers open databases with that name.
 */
#include "platform/chat/ImStoreVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// A 24-byte write that does not follow a header is taken as a frame header. The next write of any
// size is taken as its page.
constexpr int kFrameHeaderBytes = 24;
// Below what one write of the real file system takes (it masks 17 bits).
constexpr sqlite3_int64 kMaxGathered = 64 * 1024;

// The default VFS found at registration; open and every forwarded method end in it.
sqlite3_vfs* g_base = nullptr;

// SQLite provides the memory (szOsFile): this header, then the real file.
struct File {
    // Must come first so SQLite's sqlite3_file pointer casts to File.
    sqlite3_file base;
    // Points just past this struct, into the extra szOsFile bytes reserved for the base VFS's own
    // file.
    sqlite3_file* real;
    // Set when opened with SQLITE_OPEN_WAL; only such files gather.
    bool log;
    // The gathered bytes of the log, contiguous from `start`.
    char* gathered;
    sqlite3_int64 used;
    sqlite3_int64 capacity;
    sqlite3_int64 start;
    // The last gathered write was a frame header (of a commit frame).
    bool afterHeader;
    bool commitFrame;
};
// The real file begins at file + 1, so a multiple of 8 keeps it aligned.
static_assert(sizeof(File) % 8 == 0);

File* self(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}
const sqlite3_io_methods* realMethods(File* file) {
    return file->real->pMethods;
}

// Clears the header state even when nothing is held. The buffer counts as empty whatever the real
// write returns, and that result is passed back.
int flush(File* file) {
    file->afterHeader = false;
    file->commitFrame = false;
    if (file->used == 0) {
        return SQLITE_OK;
    }
    int rc = realMethods(file)->xWrite(file->real, file->gathered, static_cast<int>(file->used),
                                       file->start);
    file->used = 0;
    return rc;
}

// Capacity at least doubles from 8 KiB. With 4096-byte pages, header, page and header fill 4144
// bytes; the next page needs 8240, so capacity goes to 16384. On realloc failure the old buffer
// and its bytes stay.
bool gather(File* file, const void* data, int amount, sqlite3_int64 offset) {
    if (file->used == 0) {
        file->start = offset;
    }
    if (file->used + amount > file->capacity) {
        sqlite3_int64 capacity = std::max<sqlite3_int64>(file->capacity * 2, 8 * 1024);
        while (capacity < file->used + amount) {
            capacity *= 2;
        }
        auto* grown = static_cast<char*>(std::realloc(file->gathered, capacity));
        if (!grown) {
            return false;
        }
        file->gathered = grown;
        file->capacity = capacity;
    }
    std::memcpy(file->gathered + file->used, data, static_cast<std::size_t>(amount));
    file->used += amount;
    return true;
}

// The log's frames are a 24-byte header, whose second word is nonzero for a
// commit, and then the page. Anything else is written at once.
int write(sqlite3_file* base, const void* data, int amount, sqlite3_int64 offset) {
    File* file = self(base);
    if (!file->log) {
        return realMethods(file)->xWrite(file->real, data, amount, offset);
    }
    // A header may only start when no page is awaited; after a header, whatever comes next is the
    // page.
    bool header = !file->afterHeader && amount == kFrameHeaderBytes;
    bool page = file->afterHeader;
    bool follows = file->used > 0 && offset == file->start + file->used;
    // Flushes when the write is no frame part, a page is not contiguous, a header does not extend
    // the buffer, or the buffer would pass 64 KiB. Afterwards only a header is gathered, into the
    // now empty buffer.
    if ((!header && !page) || (page && !follows) || (header && file->used > 0 && !follows) ||
        file->used + amount > kMaxGathered) {
        if (int rc = flush(file); rc != SQLITE_OK) {
            return rc;
        }
        if (!header) {
            return realMethods(file)->xWrite(file->real, data, amount, offset);
        }
    }
    // Bytes 4 to 7 are the header's second word, nonzero for a commit frame.
    bool commit = header && (static_cast<const unsigned char*>(data)[4] |
                             static_cast<const unsigned char*>(data)[5] |
                             static_cast<const unsigned char*>(data)[6] |
                             static_cast<const unsigned char*>(data)[7]) != 0;
    // Taken before gather resets the state: the page of a commit frame ends the transaction.
    bool completesCommit = page && file->commitFrame;
    // When the buffer cannot grow, what is held is written, then this write, so no bytes are lost.
    if (!gather(file, data, amount, offset)) {
        if (int rc = flush(file); rc != SQLITE_OK) {
            return rc;
        }
        return realMethods(file)->xWrite(file->real, data, amount, offset);
    }
    file->afterHeader = header;
    file->commitFrame = commit;
    // A transaction's frames reach the file as one write when its commit page arrives.
    return completesCommit ? flush(file) : SQLITE_OK;
}

int close(sqlite3_file* base) {
    File* file = self(base);
    // A flush error is reported in preference to the close result.
    int flushed = flush(file);
    std::free(file->gathered);
    file->gathered = nullptr;
    file->capacity = 0;
    int rc = realMethods(file)->xClose(file->real);
    return flushed != SQLITE_OK ? flushed : rc;
}

// Reads go to the real file, so gathered bytes must be there first.
int read(sqlite3_file* base, void* data, int amount, sqlite3_int64 offset) {
    File* file = self(base);
    if (int rc = flush(file); rc != SQLITE_OK) {
        return rc;
    }
    return realMethods(file)->xRead(file->real, data, amount, offset);
}

int truncate(sqlite3_file* base, sqlite3_int64 size) {
    File* file = self(base);
    if (int rc = flush(file); rc != SQLITE_OK) {
        return rc;
    }
    return realMethods(file)->xTruncate(file->real, size);
}

int sync(sqlite3_file* base, int flags) {
    File* file = self(base);
    if (int rc = flush(file); rc != SQLITE_OK) {
        return rc;
    }
    return realMethods(file)->xSync(file->real, flags);
}

int fileSize(sqlite3_file* base, sqlite3_int64* size) {
    File* file = self(base);
    if (int rc = flush(file); rc != SQLITE_OK) {
        return rc;
    }
    return realMethods(file)->xFileSize(file->real, size);
}

int fileControl(sqlite3_file* base, int op, void* arg) {
    File* file = self(base);
    if (int rc = flush(file); rc != SQLITE_OK) {
        return rc;
    }
    return realMethods(file)->xFileControl(file->real, op, arg);
}

// Locks and the sector and device queries forward without flushing; they do not see the file's
// bytes.
int lock(sqlite3_file* base, int level) {
    return realMethods(self(base))->xLock(self(base)->real, level);
}
int unlock(sqlite3_file* base, int level) {
    return realMethods(self(base))->xUnlock(self(base)->real, level);
}
int checkReservedLock(sqlite3_file* base, int* out) {
    return realMethods(self(base))->xCheckReservedLock(self(base)->real, out);
}
int sectorSize(sqlite3_file* base) {
    return realMethods(self(base))->xSectorSize(self(base)->real);
}
int deviceCharacteristics(sqlite3_file* base) {
    return realMethods(self(base))->xDeviceCharacteristics(self(base)->real);
}
int shmMap(sqlite3_file* base, int region, int size, int extend, void volatile** out) {
    // Shared memory needs version 2 of the real methods.
    if (realMethods(self(base))->iVersion < 2) {
        return SQLITE_IOERR_SHMMAP;
    }
    return realMethods(self(base))->xShmMap(self(base)->real, region, size, extend, out);
}
int shmLock(sqlite3_file* base, int offset, int n, int flags) {
    return realMethods(self(base))->xShmLock(self(base)->real, offset, n, flags);
}
void shmBarrier(sqlite3_file* base) {
    realMethods(self(base))->xShmBarrier(self(base)->real);
}
int shmUnmap(sqlite3_file* base, int deleteFlag) {
    return realMethods(self(base))->xShmUnmap(self(base)->real, deleteFlag);
}
int fetch(sqlite3_file* base, sqlite3_int64 offset, int amount, void** out) {
    File* file = self(base);
    *out = nullptr;  // no mapping: SQLite reads instead
    // Flushed so a mapped page holds the gathered bytes. Below version 3, or on a failed flush,
    // out stays null and SQLite reads instead.
    if (int rc = flush(file); rc != SQLITE_OK || realMethods(file)->iVersion < 3) {
        return rc;
    }
    return realMethods(file)->xFetch(file->real, offset, amount, out);
}
int unfetch(sqlite3_file* base, sqlite3_int64 offset, void* page) {
    if (realMethods(self(base))->iVersion < 3) {
        return SQLITE_OK;
    }
    return realMethods(self(base))->xUnfetch(self(base)->real, offset, page);
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = close,
    .xRead = read,
    .xWrite = write,
    .xTruncate = truncate,
    .xSync = sync,
    .xFileSize = fileSize,
    .xLock = lock,
    .xUnlock = unlock,
    .xCheckReservedLock = checkReservedLock,
    .xFileControl = fileControl,
    .xSectorSize = sectorSize,
    .xDeviceCharacteristics = deviceCharacteristics,
    .xShmMap = shmMap,
    .xShmLock = shmLock,
    .xShmBarrier = shmBarrier,
    .xShmUnmap = shmUnmap,
    .xFetch = fetch,
    .xUnfetch = unfetch,
};

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* base, int flags, int* outFlags) {
    File* file = self(base);
    // Zeroed so used, capacity and the state flags start empty and gathered is null for realloc.
    std::memset(file, 0, sizeof(File));
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->log = (flags & SQLITE_OPEN_WAL) != 0;
    int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
    // SQLite closes a file whose methods are set, even after a failed open.
    base->pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}

sqlite3_vfs g_vfs;

}  // namespace

// Returns null when the default VFS is missing or below version 2, or registration failed. The VFS
// is registered as non-default.
const char* imStoreVfsName() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        g_base = sqlite3_vfs_find(nullptr);
        // The methods forward to the real ones, shared memory included.
        if (!g_base || g_base->iVersion < 2) {
            return;
        }
        // The copy keeps the base's other entries (delete, access, randomness and the like); only
        // open and the file size change.
        g_vfs = *g_base;
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_base->szOsFile;
        g_vfs.pNext = nullptr;
        g_vfs.zName = "zantor-im-store";
        g_vfs.xOpen = open;
        registered = sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
    });
    return registered ? g_vfs.zName : nullptr;
}
