/*
 * Lays out the about screen in viewDidLoad: the app icon, the build version in a grey pill and the
 * ownership notice, each centred on the screen's width.
 */
#include "profile/SysAboutMeViewController.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

void SysAboutMeViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("关于我们");
    view()->setBackgroundColor(Color::white());
    creatUI();
}

void SysAboutMeViewController::creatUI() {
    const Size screen = Window::screenSize();
    auto icon = make<ImageView>(Rect{0, 0, 70, 70});
    // Placed by its centre, not its origin: the 70-point icon spans y 59 to 129.
    icon->setCenter({screen.width / 2, 94});
    icon->setImage(Image::named("icon60pt"));
    icon->setCornerRadius(10);
    icon->setClipsToBounds(true);
    view()->addSubview(icon);

    // The build's own version, not a fixed text.
    m_version = make<Label>();
    OVUtils::labelWithLabel(m_version, {0, 0, 40, 20}, Bundle::version(), Color::white(), 13,
                            view());
    m_version->setBackgroundColor(Color::lightGray());
    m_version->setTextAlignment(TextAlignment::Center);
    m_version->setCornerRadius(10);
    m_version->setClipsToBounds(true);
    // The 40 by 20 pill with radius 10 has round ends; it is centred at y 211, below the icon.
    m_version->setCenter({screen.width / 2, 211});

    auto notice = make<Label>();
    OVUtils::labelWithLabel(notice, {0, 0, screen.width, 15}, kOwnershipNotice, Color::lightGray(),
                            13, view());
    notice->setTextAlignment(TextAlignment::Center);
    // The notice's centre is 159 above the screen's bottom; e.g. a 667-high screen puts it at 508.
    notice->setCenter({screen.width / 2, screen.height - 95 - 64});
}
