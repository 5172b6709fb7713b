#include "profile/MineViewController.h"

#include "Utils/Tools/TabRootPlaceholder.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/WeakBinding.h"

namespace {
constexpr const char* kUserOfflineNotification = "kUserOfflineNoti";
constexpr double kReloadDelaySeconds = 1.0;
}  // namespace

MineViewController::~MineViewController() {
    if (m_offlineObserver != 0) {
        NotificationCenter::defaultCenter().removeObserver(m_offlineObserver);
    }
}

void MineViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("我的");
    showTabRootPlaceholder(*this, "我的");
}

void MineViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    observeOffline();
}

// Observed anew each time the tab shows; the previous registration is dropped so
// that one notice reloads the table once.
void MineViewController::observeOffline() {
    auto& center = NotificationCenter::defaultCenter();
    if (m_offlineObserver != 0) {
        center.removeObserver(m_offlineObserver);
    }
    std::weak_ptr<MineViewController> weakSelf = as<MineViewController>();
    m_offlineObserver =
        center.addObserver(kUserOfflineNotification, [weakSelf](const Notification&) {
            dispatchAfter(kReloadDelaySeconds,
                          bindWeak(weakSelf, &MineViewController::reloadTable));
        });
}

void MineViewController::reloadTable() {
    // The menu table comes with the full tab.
}
