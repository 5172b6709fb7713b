#include "Utils/Tools/SignOut.h"

#include <initializer_list>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "platform/chat/ImKit.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace {

constexpr int kMeTab = 4;

// "isON" = "off" and each key emptied in one record write: a stop part way never
// leaves a signed-out record that still holds the member's tokens. The chat
// credential, when the record holds one, goes with every form: the kit is
// disconnected by then.
void writeSignedOut(std::initializer_list<const char*> emptiedKeys) {
    AccountRecord::Entries entries{{"isON", Value("off")}};
    for (const char* key : emptiedKeys) {
        entries.emplace_back(key, Value(""));
    }
    if (!AccountRecord::value("rcToken").isMissing()) {
        entries.emplace_back("rcToken", Value(""));
    }
    static_cast<void>(AccountRecord::update(entries));
}

// Nothing of the member stays reachable for the next person on the device.
void forgetMember() {
    ImKit::shared().disconnect();
    PushClient::shared().setAlias("", [](int, const std::string&) {});
    FriendListFile::remove();
}

std::shared_ptr<AlertView> showAlert(const char* message, const char* button) {
    auto alert = AlertView::create("提示", message, {button});
    alert->show();
    return alert;
}

std::shared_ptr<TabBarController> rootTabs() {
    auto delegate = Application::shared().delegate();
    auto window = delegate ? delegate->window() : Application::shared().keyWindow();
    if (!window) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<TabBarController>(window->rootViewController());
}

NavigationController* selectedStack(TabBarController& tabs) {
    return dynamic_cast<NavigationController*>(tabs.selectedViewController().get());
}

void showMeTabAtRoot() {
    auto tabs = rootTabs();
    if (!tabs) {
        return;
    }
    if (tabs->selectedIndex() == kMeTab) {
        if (auto* stack = selectedStack(*tabs)) {
            stack->popToRootViewController(true);
        }
        return;
    }
    if (auto* stack = selectedStack(*tabs)) {
        stack->popToRootViewController(false);
    }
    tabs->setSelectedIndex(kMeTab);
}

}  // namespace

void SignOut::local(ViewController& screen) {
    // The pop may release the screen; keep it until this call is done with it.
    auto keepAlive = screen.weak_from_this().lock();
    writeSignedOut(
        {"cellPhone", "passWord", "memberId", "token", "easemobPassword", "easemobUsername"});
    forgetMember();
    if (NavigationController* navigation = screen.navigationController()) {
        navigation->popToRootViewController(true);
    }
}

std::shared_ptr<AlertView> SignOut::otherDevice() {
    writeSignedOut({"cellPhone", "passWord", "easemobPassword", "easemobUsername"});
    forgetMember();
    return showAlert("您的账号在其他设备登录!!", "确定");
}

std::shared_ptr<AlertView> SignOut::statusSix() {
    auto alert = showAlert("您的帐号在别的设备上登录，您被迫下线！", "知道了");
    writeSignedOut({"cellPhone", "passWord", "memberId", "token"});
    forgetMember();
    showMeTabAtRoot();
    NotificationCenter::defaultCenter().post(kUserOfflineNotification);
    return alert;
}
