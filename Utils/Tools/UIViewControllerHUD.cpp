/*
 * Keeps one progress HUD per screen in a static table keyed by the screen's address. A weak
 * reference in each entry tells a live screen from a gone one, and every lookup or insert first
 * drops the dead entries. The hint forms pass straight to OVUtils.
 */
#include "Utils/Tools/UIViewControllerHUD.h"

#include <map>
#include <memory>

#include "Utils/Tools/OVUtils.h"

namespace {

struct ScreenHud {
    std::weak_ptr<const ViewController> screen;
    ProgressHudPtr hud;
};

// Keyed by address; an entry whose screen is gone counts as absent and is dropped,
// so a new screen at a reused address starts without a HUD.
std::map<const ViewController*, ScreenHud>& huds() {
    static std::map<const ViewController*, ScreenHud> table;
    return table;
}

void dropGoneScreens() {
    auto& table = huds();
    for (auto it = table.begin(); it != table.end();) {
        it = it->second.screen.expired() ? table.erase(it) : std::next(it);
    }
}

}  // namespace

ProgressHudPtr UIViewControllerHUD::showHudInView_hint(ViewController& screen, const ViewPtr& view,
                                                       const std::string& text) {
    dropGoneScreens();
    // With no view nothing is shown and the table is left as it is.
    if (!view) {
        return nullptr;
    }
    auto hud = std::make_shared<ProgressHud>(view->bounds());
    hud->setLabelText(text);
    view->addSubview(hud);
    hud->show(true);
    // A later HUD for the same screen replaces this entry; the earlier HUD is not hidden here.
    huds()[&screen] = ScreenHud{screen.weak_from_this(), hud};
    return hud;
}

ProgressHudPtr UIViewControllerHUD::showHint(const std::string& text) {
    return OVUtils::showHint(text);
}

ProgressHudPtr UIViewControllerHUD::showHint_yOffset(const std::string& text, double yOffset) {
    return OVUtils::showHint_yOffset(text, yOffset);
}

void UIViewControllerHUD::hideHud(ViewController& screen) {
    // The entry stays in the table after hiding, so HUD still returns it.
    if (auto hud = HUD(screen)) {
        hud->hide(true);
    }
}

ProgressHudPtr UIViewControllerHUD::HUD(const ViewController& screen) {
    dropGoneScreens();
    auto it = huds().find(&screen);
    return it == huds().end() ? nullptr : it->second.hud;
}
