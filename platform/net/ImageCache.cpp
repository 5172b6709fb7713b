#include "platform/net/ImageCache.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Paths.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/SerialWorker.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/net/HttpTransfer.h"

namespace ImageCache {

namespace {

constexpr double kDownloadTimeout = 15;

constexpr std::size_t kDefaultMemoryLimit = 50u << 20;
// A downloaded picture decodes from its bytes when drawn. Up to this size they stay
// in memory with it (a thumbnail's, as cheap as a file name); larger ones are read
// from the disk copy.
constexpr std::size_t kBytesKeptInMemory = 256u << 10;
constexpr std::uintmax_t kDefaultDiskLimit = 200u << 20;

// An image: what it keeps in memory of its file (a small one's bytes) and its
// entry. Its decoded pixels are the budget of decoded pictures', which lets go of
// them (DecodedPictureBudget): counting them here would keep no photo at all.
struct Entry {
    ImagePtr image;
    std::size_t cost = 0;
    std::list<std::string>::iterator recent;
};

// Downloads waiting for their turn, on the wire or answered (being tried and written),
// by URL. On the wire, the manager is alive while its request is; when it is gone
// without an answer (a dropped run loop), the entry is stale.
struct Pending {
    enum class Stage { Waiting, OnTheWire, Answered };
    std::weak_ptr<HttpRequestManager> manager;
    std::vector<Completion> waiters;
    Stage stage = Stage::Waiting;
    std::size_t counted = 0;  // of the bytes on their way

    bool stale() const { return stage == Stage::OnTheWire && manager.expired(); }
};

// Image loading runs on the main thread only.
struct State {
    std::unordered_map<std::string, Entry> memory;
    std::list<std::string> recentFirst;  // URLs in memory, most recently used first
    std::size_t memoryBytes = 0;
    std::size_t memoryLimit = kDefaultMemoryLimit;
    std::uintmax_t diskLimit = kDefaultDiskLimit;
    std::optional<std::uintmax_t> diskBytes;  // counted at the first write
    std::string diskCountedIn;                // the directory counted (homes change in tests)
    std::map<std::string, Pending> pending;
    // The bytes of pictures on their way, and the downloads waiting for their turn
    // (oldest first).
    std::size_t onTheirWayLimit = kDefaultBytesOnTheirWay;
    std::size_t onTheirWay = 0;
    std::deque<std::string> waitingTurn;
    // Images whose disk copy was found gone, by URL, waiting for it to be fetched again.
    std::map<std::string, std::vector<std::weak_ptr<const Image>>> lost;
    std::function<void()> whenFetchedAgain;
};

State& state() {
    static State s;
    return s;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { reset(); }};

bool isFetchable(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::uint64_t fnv1a64(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string cacheDirectory() {
    return Paths::caches() + "/ImageCache";
}

double scaleForUrl(const std::string& url) {
    if (url.find("@3x.") != std::string::npos) {
        return 3;
    }
    return url.find("@2x.") != std::string::npos ? 2 : 1;
}

std::size_t costOf(const Image& image) {
    return image.keptBytes() + kEntryBytes;
}

void evictOverLimit() {
    auto& st = state();
    while (st.memoryBytes > st.memoryLimit && !st.recentFirst.empty()) {
        auto found = st.memory.find(st.recentFirst.back());
        st.memoryBytes -= found->second.cost;
        st.memory.erase(found);
        st.recentFirst.pop_back();
    }
}

void remember(const std::string& url, ImagePtr image) {
    auto& st = state();
    if (auto found = st.memory.find(url); found != st.memory.end()) {
        st.memoryBytes -= found->second.cost;
        st.recentFirst.erase(found->second.recent);
        st.memory.erase(found);
    }
    st.recentFirst.push_front(url);
    const std::size_t cost = costOf(*image);
    st.memory.emplace(url, Entry{std::move(image), cost, st.recentFirst.begin()});
    st.memoryBytes += cost;
    evictOverLimit();
}

ImagePtr memoryHit(const std::string& url) {
    auto& st = state();
    auto found = st.memory.find(url);
    if (found == st.memory.end()) {
        return nullptr;
    }
    st.recentFirst.splice(st.recentFirst.begin(), st.recentFirst, found->second.recent);
    return found->second.image;
}

void startDownload(const std::string& url);

// What a download answers at most: a picture's, the transport's own limit. It is
// counted before the download starts, as nothing tells a picture's size before.
constexpr std::size_t kMostAnswerBytes = HttpWireRequest::kMaxResponseBytes;

// The download counts `bytes` of those on their way instead of what it counted.
void count(Pending& download, std::size_t bytes) {
    auto& st = state();
    st.onTheirWay = st.onTheirWay - download.counted + bytes;
    download.counted = bytes;
}

// A picture read from its disk copy that finds the copy gone (the disk cap trimmed
// it, or it was removed) is fetched again and read from the new copy.
void fetchAgainWhenFileGone(const std::string& url, const ImagePtr& image) {
    std::weak_ptr<const Image> weak = image;
    image->setWhenFileGone([url, weak] {
        dispatchMain([url, weak] {
            if (weak.expired())
                return;
            auto& st = state();
            st.lost[url].push_back(weak);
            if (!st.pending.contains(url)) {
                st.pending[url];
                startDownload(url);
            }
        });
    });
}

// The picture's pixels are read when it is first drawn.
ImagePtr readDisk(const std::string& url) {
    const std::string path = diskPath(url);
    if (!Paths::exists(path)) {
        return nullptr;
    }
    ImagePtr image = Image::fromFileWhenDrawn(path, scaleForUrl(url));
    if (!image) {
        Paths::removeFile(path);  // a damaged file would fail every time
        return nullptr;
    }
    std::error_code ignored;  // read order decides what the disk cap removes first
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ignored);
    fetchAgainWhenFileGone(url, image);
    return image;
}

// The file bytes of a cached image: the disk copy, or the pixels again as PNG when
// the disk copy could not be written.
Bytes cachedBytes(const std::string& url, const Image& image) {
    std::string contents;
    if (Paths::readFile(diskPath(url), contents)) {
        return Bytes(contents.begin(), contents.end());
    }
    return image.pngBytes();
}

std::uintmax_t countDiskBytes() {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(cacheDirectory(), error)) {
        std::error_code sizeError;
        const auto size = file.file_size(sizeError);
        total += sizeError ? 0 : size;
    }
    return total;
}

// Removes the least recently used files until the cache is back under 90% of its cap.
void trimDisk() {
    auto& st = state();
    struct File {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<File> files;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(cacheDirectory(), error)) {
        std::error_code fileError;
        const auto size = file.file_size(fileError);
        const auto used = file.last_write_time(fileError);
        if (!fileError) {
            files.push_back({file.path(), used, size});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.used < b.used; });
    std::uintmax_t total = 0;
    for (const auto& file : files) {
        total += file.size;
    }
    const std::uintmax_t target = st.diskLimit / 10 * 9;
    for (const auto& file : files) {
        if (total <= target) {
            break;
        }
        std::error_code ignored;
        if (std::filesystem::remove(file.path, ignored)) {
            total -= file.size;
        }
    }
    st.diskBytes = total;
}

// Whether the bytes are on disk now.
bool writeDisk(const std::string& url, const Bytes& bytes) {
    auto& st = state();
    const std::string directory = cacheDirectory();
    Paths::makeDirectories(directory);
    if (!st.diskBytes || st.diskCountedIn != directory) {
        st.diskBytes = countDiskBytes();
        st.diskCountedIn = directory;
    }
    // Unwritten, the picture is still held in memory and downloaded again next launch.
    // Written on the main thread: no wait for the disk, a lost file is fetched again.
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!Paths::writeFileAtomically(diskPath(url), contents, Paths::kOwnerOnlyFile,
                                    Paths::Durability::Unsynced)) {
        return false;
    }
    *st.diskBytes += bytes.size();
    if (*st.diskBytes > st.diskLimit) {
        trimDisk();
    }
    return true;
}

// The images whose disk copy was gone read the new one (none when it failed).
void findLost(const std::string& url, bool written) {
    auto& st = state();
    const auto lost = st.lost.find(url);
    if (lost == st.lost.end())
        return;
    const auto images = std::move(lost->second);
    st.lost.erase(lost);
    if (!written)
        return;
    for (const auto& weak : images) {
        if (const auto image = weak.lock())
            image->decodeFromFile(diskPath(url));
    }
    if (st.whenFetchedAgain)
        st.whenFetchedAgain();
}

void startWaiting();

void finishDownload(const std::string& url, const Bytes& bytes, ImagePtr image) {
    const bool written = image && writeDisk(url, bytes);
    if (image) {
        if (written && bytes.size() > kBytesKeptInMemory) {
            image->decodeFromFile(diskPath(url));  // the bytes in memory go
            fetchAgainWhenFileGone(url, image);
        }
        remember(url, image);
    }
    findLost(url, written);
    auto found = state().pending.find(url);
    if (found == state().pending.end()) {
        return;
    }
    // Its bytes are on disk, kept with the picture (the memory cache counts them) or
    // let go once the waiters have them: the next download may start.
    count(found->second, 0);
    std::vector<Completion> waiters = std::move(found->second.waiters);
    state().pending.erase(found);
    static const Bytes kNone;
    const Bytes& delivered = image ? bytes : kNone;
    for (auto& waiter : waiters) {
        if (waiter) {
            waiter(image, delivered);
        }
    }
    startWaiting();
}

// Downloaded pictures are tried (their size, turn and damage; their pixels are
// decoded when drawn) off the main thread, on a few threads of their own, each
// picture on the one with the fewest waiting: a slow picture holds up no other
// while another thread is free. The picture lands through the run loop (settle()
// waits for it).
constexpr std::size_t kDecoders = 3;

struct Decoders {
    std::array<SerialWorker, kDecoders> workers;
    std::array<std::size_t, kDecoders> waiting{};  // main thread only
};

Decoders& decoders() {
    static Decoders pool;
    return pool;
}

// The picture shares its bytes with the download until they are on disk.
void decodeThenFinish(const std::string& url, std::shared_ptr<const Bytes> bytes) {
    Decoders& pool = decoders();
    const std::size_t chosen = static_cast<std::size_t>(
        std::min_element(pool.waiting.begin(), pool.waiting.end()) - pool.waiting.begin());
    ++pool.waiting[chosen];
    pool.workers[chosen].post([url, chosen, bytes = std::move(bytes)]() mutable {
        ImagePtr image = Image::fromBytesWhenDrawn(bytes, scaleForUrl(url));
        dispatchMain([url, chosen, bytes = std::move(bytes), image = std::move(image)] {
            --decoders().waiting[chosen];
            finishDownload(url, *bytes, image);
        });
    });
}

void begin(const std::string& url, Pending& download) {
    auto manager = HttpRequestManager::manager();
    manager->responseSerialization = ResponseSerialization::Raw;
    manager->acceptableContentTypes.clear();
    manager->timeoutInterval = kDownloadTimeout;
    manager->maximumAnswerBytes = kMostAnswerBytes;
    download.manager = manager;
    download.stage = Pending::Stage::OnTheWire;
    count(download, kMostAnswerBytes);
    manager->GET(
        url, Value(),
        [url](const Value& answer) {
            auto bytes = std::make_shared<const Bytes>(answer.bytes());
            // In, it holds what came: another download may fit beside it.
            if (auto found = state().pending.find(url); found != state().pending.end()) {
                found->second.stage = Pending::Stage::Answered;
                count(found->second, bytes->size());
            }
            decodeThenFinish(url, std::move(bytes));
            startWaiting();
        },
        [url](const HttpError&) { finishDownload(url, {}, nullptr); });
}

// Forgets the downloads whose answers were dropped, and what they counted; false when
// there were none.
bool dropStale() {
    auto& pending = state().pending;
    const std::size_t before = pending.size();
    for (auto it = pending.begin(); it != pending.end();) {
        if (!it->second.stale()) {
            ++it;
            continue;
        }
        count(it->second, 0);
        it = pending.erase(it);
    }
    return pending.size() != before;
}

// Starts the downloads waiting, in order, while the next one fits beside those on
// their way; one that never fits fails.
void startWaiting() {
    auto& st = state();
    while (!st.waitingTurn.empty()) {
        const std::string url = st.waitingTurn.front();
        const auto found = st.pending.find(url);
        if (found == st.pending.end() || found->second.stage != Pending::Stage::Waiting) {
            st.waitingTurn.pop_front();
            continue;
        }
        if (kMostAnswerBytes > st.onTheirWayLimit) {
            st.waitingTurn.pop_front();
            finishDownload(url, {}, nullptr);
            continue;
        }
        if (st.onTheirWay + kMostAnswerBytes > st.onTheirWayLimit) {
            if (dropStale())
                continue;
            return;
        }
        st.waitingTurn.pop_front();
        begin(url, found->second);
    }
}

// The download (its entry made) takes its turn behind those waiting.
void startDownload(const std::string& url) {
    state().waitingTurn.push_back(url);
    startWaiting();
}

}  // namespace

void download(const std::string& url, Completion completion) {
    if (!isFetchable(url)) {
        if (completion) {
            completion(nullptr, {});
        }
        return;
    }
    if (ImagePtr image = cachedImage(url)) {
        if (completion) {
            completion(image, cachedBytes(url, *image));
        }
        return;
    }
    auto& pending = state().pending;
    if (auto found = pending.find(url); found != pending.end()) {
        if (!found->second.stale()) {
            found->second.waiters.push_back(std::move(completion));
            return;
        }
        count(found->second, 0);
        pending.erase(found);  // its answer was dropped with the run loop's tasks
    }
    pending[url].waiters.push_back(std::move(completion));
    startDownload(url);
}

ImagePtr cachedImage(const std::string& url) {
    if (ImagePtr image = memoryHit(url)) {
        return image;
    }
    if (!isFetchable(url)) {
        return nullptr;
    }
    ImagePtr image = readDisk(url);
    if (image) {
        remember(url, image);
    }
    return image;
}

void clearMemory() {
    auto& st = state();
    st.memory.clear();
    st.recentFirst.clear();
    st.memoryBytes = 0;
}

void setMemoryLimit(std::size_t bytes) {
    state().memoryLimit = bytes;
    evictOverLimit();
}

std::size_t memoryLimit() {
    return state().memoryLimit;
}

std::size_t memoryBytes() {
    return state().memoryBytes;
}

void setWhenFetchedAgain(std::function<void()> repaint) {
    state().whenFetchedAgain = std::move(repaint);
}

void setBytesOnTheirWayLimit(std::size_t bytes) {
    state().onTheirWayLimit = bytes;
    startWaiting();
}

std::size_t bytesOnTheirWayLimit() {
    return state().onTheirWayLimit;
}

std::size_t bytesOnTheirWay() {
    return state().onTheirWay;
}

std::size_t downloadsWaiting() {
    auto& st = state();
    return static_cast<std::size_t>(std::count_if(
        st.pending.begin(), st.pending.end(),
        [](const auto& entry) { return entry.second.stage == Pending::Stage::Waiting; }));
}

void setDiskLimit(std::uintmax_t bytes) {
    state().diskLimit = bytes;
    state().diskBytes.reset();
}

void reset() {
    State dropped;
    std::swap(dropped, state());
}

void clearDisk() {
    std::error_code ignored;
    std::filesystem::remove_all(cacheDirectory(), ignored);
    state().diskBytes.reset();
}

std::string diskPath(const std::string& url) {
    static const char* hex = "0123456789abcdef";
    std::uint64_t hash = fnv1a64(url);
    std::string name(16, '0');
    for (int i = 15; i >= 0; --i) {
        name[i] = hex[hash & 0xF];
        hash >>= 4;
    }
    return cacheDirectory() + "/" + name;
}

}  // namespace ImageCache
