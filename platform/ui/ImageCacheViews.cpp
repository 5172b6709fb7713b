/*
 * Loads pictures from URLs into image views and button slots through the image cache: the
 * placeholder shows at once, and the downloaded image is applied only if its target still wants
 * that URL. An image view keeps its own last URL, compared in the download callback. Buttons have
 * one slot per kind and control state, so the URL each slot waits for lives in a shared map keyed
 * by the button's address, kind and state. forgetButtons empties that map, and the reset registry
 * calls it at the clients-and-state stage.
 */
#include "platform/ui/ImageCacheViews.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/foundation/ResetRegistry.h"
#include "platform/ui/Window.h"

namespace ImageCache {

namespace {

enum class ButtonSlotKind { Image, Background };
using ButtonSlot = std::tuple<const Button*, ButtonSlotKind, ControlState>;

// The weak pointer stops a new button at a freed button's address from matching: the old record's
// pointer has expired, so it locks to nothing.
struct ButtonRecord {
    std::weak_ptr<Button> button;
    std::string url;
};

// The URL each button slot waits for; main thread only.
struct ButtonUrls {
    std::map<ButtonSlot, ButtonRecord> records;
    // Records of gone buttons are swept when the map has doubled since the last
    // sweep, so remembering stays constant time on average.
    std::size_t sweepAt = 64;
};

ButtonUrls& buttonUrls() {
    static ButtonUrls shared;
    return shared;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { forgetButtons(); }};

void rememberButtonUrl(const std::shared_ptr<Button>& button, ButtonSlotKind kind,
                       ControlState controlState, const std::string& url) {
    auto& urls = buttonUrls().records;
    // With the mark at 64 and 64 records, a sweep leaving 40 live ones moves the mark to 80;
    // leaving 10 keeps it at the floor of 64.
    if (urls.size() >= buttonUrls().sweepAt) {
        std::erase_if(urls, [](const auto& item) { return item.second.button.expired(); });
        buttonUrls().sweepAt = std::max<std::size_t>(64, urls.size() * 2);
    }
    // Overwrites the slot's earlier URL, so only the last request set on a slot can still apply.
    urls[{button.get(), kind, controlState}] = ButtonRecord{button, url};
}

bool buttonWants(const Button& button, ButtonSlotKind kind, ControlState controlState,
                 const std::string& url) {
    const auto& urls = buttonUrls().records;
    const auto found = urls.find({&button, kind, controlState});
    // True only for a live record of this very button whose URL is the one just downloaded.
    return found != urls.end() && found->second.button.lock().get() == &button &&
           found->second.url == url;
}

// A picture fetched again after its disk copy was gone shows at the next frame.
void repaintWhenFetchedAgain() {
    setWhenFetchedAgain([] {
        if (Window* window = Window::keyWindow())
            window->setNeedsDisplayFlag(true);
    });
}

void setButtonSlot(const std::shared_ptr<Button>& button, const std::string& url,
                   ControlState controlState, ImagePtr placeholder, ButtonSlotKind kind) {
    if (!button) {
        return;
    }
    repaintWhenFetchedAgain();
    const auto apply = [kind, controlState](Button& target, ImagePtr image) {
        if (kind == ButtonSlotKind::Image) {
            target.setImage(std::move(image), controlState);
        } else {
            target.setBackgroundImage(std::move(image), controlState);
        }
    };
    // The placeholder goes in first; a download that fails leaves it showing.
    apply(*button, std::move(placeholder));
    rememberButtonUrl(button, kind, controlState, url);
    std::weak_ptr<Button> weak = button;
    // Holding the button weakly lets it go while the download is pending; a gone button, a failed
    // download or a slot set to another URL since then drops the result.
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
    repaintWhenFetchedAgain();
    // The URL is set before the download starts, so the callback sees it; setting another URL
    // later makes this callback skip both the image and the completion.
    view->setImageUrl(url);
    view->setImage(std::move(placeholder));
    std::weak_ptr<ImageView> weak = view;
    download(url,
             [weak, url, completion = std::move(completion)](ImagePtr image, const Bytes& bytes) {
                 auto target = weak.lock();
                 if (!target || target->imageUrl() != url) {
                     return;  // the view is gone or shows another URL now
                 }
                 // A failed download keeps the placeholder, but the completion still runs, with no
                 // image.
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

void forgetButtons() {
    buttonUrls() = ButtonUrls{};
}

}  // namespace ImageCache
