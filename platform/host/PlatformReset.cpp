#include "platform/host/PlatformReset.h"

#include "platform/chat/ImClient.h"
#include "platform/chat/ImKit.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/device/LocationManager.h"
#include "platform/device/Reachability.h"
#include "platform/foundation/CameraSource.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/CurlTransferQueue.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace PlatformReset {

namespace {

constexpr Size kDefaultScreen{375, 667};
constexpr double kDefaultScale = 2;

}  // namespace

void resetAll() {
    CurlTransferQueue::shared().abortAll();

    AlertView::dismissAllSilently();
    Application::shared().terminate();

    ImKit::shared().reset();
    ImClient::shared().reset();
    PushClient::shared().reset();
    ShareClient::shared().reset();
    AnalyticsClient::shared().reset();
    Reachability::reset();
    LocationManager::reset();
    CameraSource::reset();
    NotificationCenter::defaultCenter().reset();
    ImageCache::reset();
    ImageCache::forgetButtons();
    Settings::clearAll();
    NavigationBarAppearance::global() = NavigationBarAppearance();
    TabBarAppearance::global() = TabBarAppearance();
    BarButtonItemAppearance::global() = BarButtonItemAppearance();
    Window::setScreenSize(kDefaultScreen);
    Window::setScreenScale(kDefaultScale);

    RunLoop& loop = RunLoop::main();
    loop.reset();
    loop.setMainThreadToCurrent();
    loop.useManualClock();
    Animator::reset();
}

}  // namespace PlatformReset
