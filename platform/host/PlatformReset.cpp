#include "platform/host/PlatformReset.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/CurlTransferQueue.h"
#include "platform/net/ImageCache.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/CameraSource.h"
#include "platform/services/ImClient.h"
#include "platform/services/ImKit.h"
#include "platform/services/LocationManager.h"
#include "platform/services/PushClient.h"
#include "platform/services/Reachability.h"
#include "platform/services/ShareClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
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
