/*
 * Loads libcurl at run time and binds its functions into a table. It checks typed option and info
 * arguments against the kind that curl encodes in their numbers. The first of startLoading() or
 * process() claims the process's load under the shared mutex. Other callers of process() wait on
 * the condition variable until the table is published. shared() puts a table set by useInstead()
 * in front of the process's.
 */
#include "platform/net/CurlLibrary.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/foundation/DynamicLibrary.h"

namespace {

// On LP64 a long is a curl_off_t: one value fits options of both kinds.
constexpr bool kLongIsOffT = std::is_same_v<long, curl_off_t>;

// Allocated once and never freed, so threads can still lock it while static objects are destroyed
// at exit.
struct SharedLoad {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
};

SharedLoad& sharedLoad() {
    static auto* load = new SharedLoad;
    return *load;
}

// The functions of the table, bound as "curl_" and their name.
// clang-format off
#define ZANTOR_CURL_FUNCTIONS(X)                                                      \
    X(global_init) X(free)                                                            \
    X(easy_init) X(easy_cleanup) X(easy_perform) X(easy_strerror)                     \
    X(slist_append) X(slist_free_all)                                                 \
    X(mime_init) X(mime_free) X(mime_addpart) X(mime_name) X(mime_data)               \
    X(mime_filename) X(mime_type)                                                     \
    X(multi_init) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)         \
    X(multi_poll) X(multi_wakeup) X(multi_info_read)                                  \
    X(url) X(url_cleanup) X(url_set) X(url_get)
// clang-format on

std::atomic<const CurlLibrary*> g_shared{nullptr};
std::atomic<const CurlLibrary*> g_instead{nullptr};

// The table is published even when loading failed, so waiters wake up and see loaded() false.
// global_init runs before publication, so no caller sees an uninitialised library.
void loadShared() {
    const auto* library = new CurlLibrary(CurlLibrary::kFileName);
    if (library->loaded())
        library->global_init(CURL_GLOBAL_ALL);
    SharedLoad& load = sharedLoad();
    {
        std::lock_guard lock(load.mutex);
        // Storing under the mutex keeps a waiter from testing the pointer, missing this store, and
        // then sleeping past the notification.
        g_shared.store(library, std::memory_order_release);
    }
    load.done.notify_all();
}

}  // namespace

const CurlLibrary& CurlLibrary::shared() {
    if (const CurlLibrary* instead = g_instead.load(std::memory_order_acquire))
        return *instead;
    return process();
}

const CurlLibrary& CurlLibrary::process() {
    if (const CurlLibrary* library = g_shared.load(std::memory_order_acquire))
        return *library;
    SharedLoad& load = sharedLoad();
    std::unique_lock lock(load.mutex);
    // The first caller claims the load and drops the lock before loading, so other callers block
    // in wait rather than on the mutex.
    if (!load.started) {
        load.started = true;
        lock.unlock();
        loadShared();
        return *g_shared.load(std::memory_order_acquire);
    }
    load.done.wait(lock, [] { return g_shared.load(std::memory_order_acquire) != nullptr; });
    return *g_shared.load(std::memory_order_acquire);
}

void CurlLibrary::startLoading() {
    SharedLoad& load = sharedLoad();
    {
        std::lock_guard lock(load.mutex);
        if (load.started)
            return;
        load.started = true;
    }
    // If no thread can be made, the load runs on the caller's thread instead.
    try {
        std::thread(&loadShared).detach();
    } catch (const std::system_error&) {
        loadShared();
    }
}

void CurlLibrary::useInstead(const CurlLibrary* library) {
    g_instead.store(library, std::memory_order_release);
}

CurlLibrary::CurlLibrary(const char* fileName) {
    DynamicLibrary library(fileName);
    bool all = library.bind("curl_easy_setopt", m_easySetopt);
    all &= library.bind("curl_easy_getinfo", m_easyGetinfo);
// The &= chain tries every name, even after one has failed.
#define ZANTOR_BIND_CURL(name) all &= library.bind("curl_" #name, name);
    ZANTOR_CURL_FUNCTIONS(ZANTOR_BIND_CURL)
#undef ZANTOR_BIND_CURL
    if (!all) {
        m_error = library.error();
        // Half a table is no library: every function null, as when none was found.
        m_easySetopt = nullptr;
        m_easyGetinfo = nullptr;
#define ZANTOR_UNBIND_CURL(name) name = nullptr;
        ZANTOR_CURL_FUNCTIONS(ZANTOR_UNBIND_CURL)
#undef ZANTOR_UNBIND_CURL
        return;
    }
    m_loaded = true;
}

// A curl option number is its type base plus an index: CURLOPT_TIMEOUT, 13, has the long base 0,
// and CURLOPT_URL, 10002, has the object-pointer base 10000. Dividing by 10000 and multiplying
// back recovers the base.
bool CurlLibrary::acceptsOption(CURLoption option, Kind kind) {
    // Null passes for data and function options; blob options take a data pointer.
    const bool pointer = kind == Kind::Data || kind == Kind::Null;
    switch (option / 10000 * 10000) {
        case CURLOPTTYPE_LONG:
            return kind == Kind::Long;
        case CURLOPTTYPE_OBJECTPOINT:
        case CURLOPTTYPE_BLOB:
            return pointer;
        case CURLOPTTYPE_FUNCTIONPOINT:
            return kind == Kind::Function || kind == Kind::Null;
        case CURLOPTTYPE_OFF_T:
            // kindOf() maps long to Long before any OffT check, so on LP64 Long must pass here for
            // curl_off_t options.
            return kind == Kind::OffT || (kLongIsOffT && kind == Kind::Long);
        default:
            return false;
    }
}

bool CurlLibrary::acceptsInfo(CURLINFO info, InfoKind kind) {
    // CURLINFO_TYPEMASK isolates the bits of the info number that carry its type.
    switch (info & CURLINFO_TYPEMASK) {
        case CURLINFO_LONG:
            return kind == InfoKind::Long;
        case CURLINFO_DOUBLE:
            return kind == InfoKind::Double;
        case CURLINFO_OFF_T:
            return kind == InfoKind::OffT || (kLongIsOffT && kind == InfoKind::Long);
        case CURLINFO_STRING:
            return kind == InfoKind::Text;
        case CURLINFO_PTR:
            // Pointer infos also accept a char* destination.
            return kind == InfoKind::Pointer || kind == InfoKind::Text;
        case CURLINFO_SOCKET:
            return kind == InfoKind::Socket;
        default:
            return false;
    }
}
