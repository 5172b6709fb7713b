/*
 * Fills a tab's root screen with a grey background and a centred grey label holding the tab's
 * name.
 */
#include "Utils/Tools/TabRootPlaceholder.h"

#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {
// The area between the navigation bar (64) and the tab bar (49).
constexpr double kNavigationBarHeight = 64;
constexpr double kTabBarHeight = 49;
}  // namespace

void showTabRootPlaceholder(ViewController& screen, const std::string& name) {
    auto view = screen.view();
    view->setBackgroundColor(Color::hex(0xF0F0F0));
    const Size screenSize = Window::screenSize();
    const double height = screenSize.height - kNavigationBarHeight - kTabBarHeight;
    // A label 30 high, centred in the visible area: on a 667-high screen, 667 − 64 − 49 = 554, so
    // y = 277 − 15 = 262.
    auto label = make<Label>(Rect{0, height / 2 - 15, screenSize.width, 30});
    label->setText(name);
    label->setTextAlignment(TextAlignment::Center);
    label->setTextColor(Color::hex(0x999999));
    label->setFont(Font::system(20));
    view->addSubview(label);
}
