#include "platform/net/ImageCache.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/foundation/Paths.h"
#include "platform/net/HttpRequestManager.h"

namespace ImageCache {

namespace {

constexpr double kDownloadTimeout = 15;

struct Entry {
    ImagePtr image;
    Bytes bytes;
};

// Downloads in flight by URL. The manager is alive while its request is; when it
// is gone without an answer (a dropped run loop), the entry is stale.
struct Pending {
    std::weak_ptr<HttpRequestManager> manager;
    std::vector<Completion> waiters;
};

enum class ButtonSlotKind { Image, Background };
using ButtonSlot = std::tuple<const Button*, ButtonSlotKind, ControlState>;

struct ButtonRecord {
    std::weak_ptr<Button> button;
    std::string url;
};

// Image loading runs on the main thread only.
struct State {
    std::map<std::string, Entry> memory;
    std::map<std::string, Pending> pending;
    std::map<ButtonSlot, ButtonRecord> buttonUrls;
};

State& state() {
    static State s;
    return s;
}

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

std::optional<Entry> readDisk(const std::string& url) {
    std::string contents;
    const std::string path = diskPath(url);
    if (!Paths::readFile(path, contents)) {
        return std::nullopt;
    }
    Bytes bytes(contents.begin(), contents.end());
    ImagePtr image = Image::fromBytes(bytes, scaleForUrl(url));
    if (!image) {
        Paths::removeFile(path);  // a damaged file would fail every time
        return std::nullopt;
    }
    return Entry{image, std::move(bytes)};
}

void writeDisk(const std::string& url, const Bytes& bytes) {
    Paths::makeDirectories(cacheDirectory());
    // Unwritten, the picture is still held in memory and downloaded again next launch.
    static_cast<void>(
        Paths::writeFileAtomically(diskPath(url), std::string(bytes.begin(), bytes.end())));
}

void finishDownload(const std::string& url, const Bytes& bytes) {
    ImagePtr image = Image::fromBytes(bytes, scaleForUrl(url));
    if (image) {
        state().memory[url] = Entry{image, bytes};
        writeDisk(url, bytes);
    }
    auto found = state().pending.find(url);
    if (found == state().pending.end()) {
        return;
    }
    std::vector<Completion> waiters = std::move(found->second.waiters);
    state().pending.erase(found);
    const Bytes delivered = image ? bytes : Bytes{};
    for (auto& waiter : waiters) {
        if (waiter) {
            waiter(image, delivered);
        }
    }
}

void startDownload(const std::string& url) {
    auto manager = HttpRequestManager::manager();
    manager->responseSerialization = ResponseSerialization::Raw;
    manager->acceptableContentTypes.clear();
    manager->timeoutInterval = kDownloadTimeout;
    state().pending[url].manager = manager;
    manager->GET(
        url, Value(), [url](const Value& answer) { finishDownload(url, answer.bytes()); },
        [url](const HttpError&) { finishDownload(url, {}); });
}

void rememberButtonUrl(const std::shared_ptr<Button>& button, ButtonSlotKind kind,
                       ControlState controlState, const std::string& url) {
    auto& urls = state().buttonUrls;
    std::erase_if(urls, [](const auto& item) { return item.second.button.expired(); });
    urls[{button.get(), kind, controlState}] = ButtonRecord{button, url};
}

bool buttonWants(const Button& button, ButtonSlotKind kind, ControlState controlState,
                 const std::string& url) {
    const auto& urls = state().buttonUrls;
    const auto found = urls.find({&button, kind, controlState});
    return found != urls.end() && found->second.button.lock().get() == &button &&
           found->second.url == url;
}

void setButtonSlot(const std::shared_ptr<Button>& button, const std::string& url,
                   ControlState controlState, ImagePtr placeholder, ButtonSlotKind kind) {
    if (!button) {
        return;
    }
    const auto apply = [kind, controlState](Button& target, ImagePtr image) {
        if (kind == ButtonSlotKind::Image) {
            target.setImage(std::move(image), controlState);
        } else {
            target.setBackgroundImage(std::move(image), controlState);
        }
    };
    apply(*button, std::move(placeholder));
    rememberButtonUrl(button, kind, controlState, url);
    std::weak_ptr<Button> weak = button;
    download(url, [weak, url, kind, controlState, apply](ImagePtr image, const Bytes&) {
        auto target = weak.lock();
        if (!target || !image || !buttonWants(*target, kind, controlState, url)) {
            return;
        }
        apply(*target, image);
    });
}

}  // namespace

void setImage(const std::shared_ptr<ImageView>& view, const std::string& url, ImagePtr placeholder,
              Completion completion) {
    if (!view) {
        return;
    }
    view->setImageUrl(url);
    view->setImage(std::move(placeholder));
    std::weak_ptr<ImageView> weak = view;
    download(url,
             [weak, url, completion = std::move(completion)](ImagePtr image, const Bytes& bytes) {
                 auto target = weak.lock();
                 if (!target || target->imageUrl() != url) {
                     return;  // the view is gone or shows another URL now
                 }
                 if (image) {
                     target->setImage(image);
                 }
                 if (completion) {
                     completion(image, bytes);
                 }
             });
}

void setButtonImage(const std::shared_ptr<Button>& button, const std::string& url,
                    ControlState controlState, ImagePtr placeholder) {
    setButtonSlot(button, url, controlState, std::move(placeholder), ButtonSlotKind::Image);
}

void setButtonBackgroundImage(const std::shared_ptr<Button>& button, const std::string& url,
                              ControlState controlState, ImagePtr placeholder) {
    setButtonSlot(button, url, controlState, std::move(placeholder), ButtonSlotKind::Background);
}

void download(const std::string& url, Completion completion) {
    if (!isFetchable(url)) {
        if (completion) {
            completion(nullptr, {});
        }
        return;
    }
    if (ImagePtr image = cachedImage(url)) {
        if (completion) {
            completion(image, state().memory[url].bytes);
        }
        return;
    }
    auto& pending = state().pending;
    if (auto found = pending.find(url); found != pending.end()) {
        if (!found->second.manager.expired()) {
            found->second.waiters.push_back(std::move(completion));
            return;
        }
        pending.erase(found);  // its answer was dropped with the run loop's tasks
    }
    pending[url].waiters.push_back(std::move(completion));
    startDownload(url);
}

ImagePtr cachedImage(const std::string& url) {
    auto& memory = state().memory;
    if (auto found = memory.find(url); found != memory.end()) {
        return found->second.image;
    }
    if (!isFetchable(url)) {
        return nullptr;
    }
    std::optional<Entry> entry = readDisk(url);
    if (!entry) {
        return nullptr;
    }
    memory[url] = *entry;
    return entry->image;
}

void clearMemory() {
    state().memory.clear();
}

void reset() {
    State dropped;
    std::swap(dropped, state());
}

void clearDisk() {
    std::error_code ignored;
    std::filesystem::remove_all(cacheDirectory(), ignored);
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
