/*
 * Brings the app up at launch: the window, sharing, the chat kit, push and analytics, then the
 * main screen as root. The account record gets its first empty form, or, when it marks a signed-in
 * member, chat is reconnected. A remote notification goes to the push client and, when its kind is
 * one the app routes, is kept in the shared state and posted again through the notification
 * centre. It also serves the chat kit as connection observer and user-info source, and the share
 * client as handler of incoming requests.
 */
#include "app/AppDelegate.h"

#include <algorithm>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ChatUserInfo.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/SignOut.h"
#include "accounts/LoginViewController.h"
#include "app/MainViewController.h"
#include "platform/chat/ImClient.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/WeakBinding.h"

namespace {

// Badge, sound and alert.
constexpr unsigned kNotificationKinds = 7;

// The keys of a fresh record, in the order they are written.
constexpr const char* kBootstrapKeys[] = {
    "my_face", "cellPhone", "token",         "passWord", "memberId", "isON",
    "name",    "sex",       "place",         "sign",     "realName", "cardId",
    "qq",      "ease",      "lastAttenDate", "lon",      "lat"};

// Push kinds the app routes, in the order they are compared.
constexpr const char* kPushKinds[] = {"sysmsg", "promo", "teamJoinReqest", "friendRequest",
                                      "teamInvitation"};

// The platform's printed form of the bytes, "<0a1b2c3d 4e5f>", without brackets and blanks.
std::string deviceTokenText(const Bytes& token) {
    std::string text = describe(Value::data(token));
    // Erasing every '<', '>' and blank turns the printed form into one unbroken hex run, e.g.
    // 0a1b2c3d4e5f, which is what the chat client is given.
    std::erase_if(text, [](char c) { return c == '<' || c == '>' || c == ' '; });
    return text;
}

std::string showMessageText(const ShareMediaMessage& message) {
    // The thumbnail is shown only as its size in bytes.
    return "标题：" + message.title + " \n内容：" + message.description + " \n附带信息：" +
           message.extInfo + " \n缩略图:" + std::to_string(message.thumbData.size()) + " bytes\n\n";
}

}  // namespace

AppDelegate::~AppDelegate() {
    // An id of 0 means launch never added the observer, so there is nothing to remove.
    if (m_pushMessageObserver != 0) {
        NotificationCenter::defaultCenter().removeObserver(m_pushMessageObserver);
    }
}

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    return Application::shared().delegateAs<AppDelegate>();
}

bool AppDelegate::application_didFinishLaunchingWithOptions(const Value& options) {
    // The state is made current before anything else runs, so the later steps and handlers see it.
    AppState::makeCurrent(m_state);
    // Interrupted writes are cleared before the record is first read in loginCount.
    AccountRecord::removeInterruptedWrites();
    const Size screen = Window::screenSize();
    m_window = make<Window>(Rect{0, 0, screen.width, screen.height});
    ShareClient::shared().registerApp(AppConfig::shareAppId());
    m_window->makeKeyAndVisible();
    LoginGate::setSignInScreen([] { return makeScreen<LoginViewController>(); });

    auto& kit = ImKit::shared();
    kit.start(AppConfig::imAppKey());
    // The kit gets weak references, so it does not keep the delegate alive.
    kit.setConnectionStatusObserver(weak_from_this());
    kit.setAttachSenderInfo(true);
    kit.setUserInfoSource(weak_from_this());
    m_storeFullToast = std::make_unique<ImStoreFullToast>();
    m_discussionEndedToast = std::make_unique<ImDiscussionEndedToast>();
    m_textLimitToast = std::make_unique<TextLimitToast>();
    // Runs after the kit is started, since loginIm connects through it.
    loginCount();

    PushClient::shared().registerForRemoteNotificationTypes(kNotificationKinds);
    PushClient::shared().setup(options);
    registerForRemoteNotifications();

    m_pushMessageObserver = NotificationCenter::defaultCenter().addObserver(
        PushClient::kNetworkDidReceiveMessageNotification,
        whileAlive(weak_from_this(), &AppDelegate::networkDidReceiveMessage));

    m_window->setRootViewController(makeScreen<MainViewController>());
    AnalyticsClient::shared().start(AppConfig::analyticsKey());
    Application::shared().uncaughtExceptionHandler = [] {};
    return true;
}

void AppDelegate::registerForRemoteNotifications() {
    Application& app = Application::shared();
    // Where the newer call exists, it registers and sets the notification settings; otherwise the
    // older type registration is used.
    if (app.supportsRegisterForRemoteNotifications) {
        app.registerForRemoteNotifications();
        app.registerUserNotificationSettings(kNotificationKinds);
        return;
    }
    app.registerForRemoteNotificationTypes(kNotificationKinds);
}

void AppDelegate::loginCount() {
    const Value record = AccountRecord::read();
    // A record without "isON" counts as absent: each of the 17 keys is written as an empty string,
    // and since "" is not "ON", a first launch never connects chat.
    if (!record.contains("isON")) {
        AccountRecord::Entries entries;
        for (const char* key : kBootstrapKeys) {
            entries.emplace_back(key, Value(""));
        }
        // Unwritten, the record stays absent and the next launch tries again.
        static_cast<void>(AccountRecord::writeWhole(entries));
        return;
    }
    if (record["isON"] == Value("ON")) {
        loginIm();
    }
}

void AppDelegate::loginIm() {
    std::optional<std::string> token;
    // With no "rcToken" in the record the connect call gets an empty optional.
    if (!AccountRecord::value("rcToken").isNone()) {
        token = AccountRecord::text("rcToken");
    }
    ImKit::shared().connect(
        token,
        whileAlive(weak_from_this(),
                   [](AppDelegate& self, const std::string&) {
                       // After a connect the user-info source is set again, and the current user
                       // is built from the record on the main thread.
                       ImKit::shared().setUserInfoSource(self.weak_from_this());
                       dispatchMain(whileAlive(self.weak_from_this(), [](AppDelegate&) {
                           ImKit::shared().setCurrentUser({AccountRecord::text("memberId"),
                                                           AccountRecord::text("name"),
                                                           AccountRecord::text("avatar")});
                       }));
                   }),
        [](ImConnectError) {});
}

void AppDelegate::application_didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) {
    PushClient::shared().registerDeviceToken(token);
    ImClient::shared().setDeviceToken(deviceTokenText(token));
}

void AppDelegate::application_didReceiveRemoteNotification_fetchCompletionHandler(
    const Value& payload, std::function<void(int)> completion) {
    // The alert, badge and sound under "aps" are the push client's to show.
    const Value kind = payload["type"];
    PushClient::shared().handleRemoteNotification(payload);
    // The fetch completion is called with 0 before the kind is routed.
    if (completion) {
        completion(0);
    }
    // A "type" of "promo" sets the kind to "promo" and the cell notice to "red"; a type outside
    // the list changes neither.
    for (const char* known : kPushKinds) {
        if (kind.isString() && kind.string() == known) {
            m_state->pushKind.kind = known;
            m_state->cellNotice = "red";
            break;
        }
    }
    // Checked after the list, so an "rc" key wins over any type.
    if (payload.contains("rc")) {
        m_state->pushKind.kind = "rc";
        m_state->cellNotice = "red";
    }
    Value userInfo = Value::dictionary();
    // The kind is kept from earlier notifications, so an unrouted one still posts the last kind;
    // with none ever set, an empty dictionary is posted.
    if (m_state->pushKind.kind) {
        userInfo.set("type", *m_state->pushKind.kind);
    }
    NotificationCenter::defaultCenter().post(PendingPushKind::kNotification, userInfo);
}

void AppDelegate::application_didReceiveRemoteNotification(const Value& payload) {
    PushClient::shared().handleRemoteNotification(payload);
}

void AppDelegate::applicationDidBecomeActive() {
    // Both the app icon badge and the push client's badge are reset to 0.
    Application::shared().setApplicationIconBadgeNumber(0);
    PushClient::shared().setBadge(0);
}

bool AppDelegate::application_handleOpenURL(const std::string& url) {
    return ShareClient::shared().handleOpenURL(url, this);
}

bool AppDelegate::application_openURL_sourceApplication_annotation(const std::string& url,
                                                                   const std::string&,
                                                                   const Value&) {
    return ShareClient::shared().handleOpenURL(url, this);
}

void AppDelegate::onShareRequest(const ShareRequest& request) {
    // A content request only shows a tagged alert.
    if (request.kind == ShareRequest::Kind::GetMessage) {
        auto alert = AlertView::create("微信请求App提供内容", "应用需要回复一条内容给微信", {"OK"});
        alert->setTag(kContentRequestAlertTag);
        alert->show();
        return;
    }
    if (request.kind != ShareRequest::Kind::ShowMessage) {
        return;
    }
    // The cast checks that a ShowMessage request really carries a message before it is shown.
    if (const auto* show = dynamic_cast<const ShowMessageRequest*>(&request)) {
        AlertView::create("微信请求App显示内容", showMessageText(show->message), {"OK"})->show();
    }
}

void AppDelegate::onImConnectionStatusChanged(int status) {
    // Only the kicked-offline status acts; the sign-out runs on the main thread, and only while
    // the delegate is alive.
    if (status != kImStatusKickedOffline) {
        return;
    }
    dispatchMain(whileAlive(weak_from_this(), [](AppDelegate&) { SignOut::statusSix(); }));
}

// Answered as the conversation list answers, so that names are right before it
// first opens.
void AppDelegate::getUserInfoWithUserId(const std::string& userId,
                                        std::function<void(std::optional<ImUserInfo>)> completion) {
    ChatUserInfo::shared()->getUserInfoWithUserId(userId, std::move(completion));
}

void AppDelegate::networkDidReceiveMessage(const Notification& notification) {
    // Custom messages carry nothing the app acts on.
    (void)notification.userInfo;
}

// Registers a factory that makes a fresh delegate under its class name.
void registerAppDelegate() {
    Application::registerDelegateClass(AppDelegate::kClassName,
                                       [] { return std::make_shared<AppDelegate>(); });
}
