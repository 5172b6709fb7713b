/*
 * Helpers for sign-in tests on the team tab. SetUp sets the simulated location, launches the app,
 * selects tab 1 and closes any startup alerts. openLogin pushes a sign-in screen and keeps it in
 * m_login, and field() searches that screen's views by placeholder. Typing focuses the field and
 * sends one UTF-8 character per type() call. scriptSignIn answers the sign-in, footprints and
 * friends paths, and should be called before signIn taps the sign-in button.
 */
#include "tests/app/accounts/LoginScreenHarness.h"

#include "app/MainViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// The tab whose navigation stack hosts the sign-in screen.
constexpr int kTeamTab = 1;

// Depth-first: the view itself goes in first if it is a text field, then its subviews, so fields
// come in tree order.
void collectFields(const ViewPtr& view, std::vector<TextFieldPtr>& fields) {
    if (auto field = std::dynamic_pointer_cast<TextField>(view)) {
        fields.push_back(field);
    }
    for (const auto& child : view->subviews()) {
        collectFields(child, fields);
    }
}

}  // namespace

void LoginScreenHarness::SetUp() {
    AppHarness::SetUp();
    // Set before launch, so anything reading the location at startup sees kPlace.
    LocationManager::simulate(kPlace);
    launch();
    tabs()->setSelectedIndex(kTeamTab);
    settle();
    // Closes alerts left by the launch so tests start with none shown.
    closeAlerts();
}

void LoginScreenHarness::TearDown() {
    // Drops the held screen before the base teardown.
    m_login.reset();
    AppHarness::TearDown();
}

std::shared_ptr<LoginViewController> LoginScreenHarness::openLogin() {
    m_login = makeScreen<LoginViewController>();
    m_login->setHidesBottomBarWhenPushed(true);
    stack().pushViewController(m_login, true);
    settle();
    return m_login;
}

NavigationController& LoginScreenHarness::stack() {
    // static_cast assumes the tab's controller is a NavigationController; at() throws if the tab
    // does not exist.
    return static_cast<NavigationController&>(*tabs()->viewControllers().at(kTeamTab));
}

TextFieldPtr LoginScreenHarness::field(const std::string& placeholder) const {
    std::vector<TextFieldPtr> fields;
    // Only the loaded view of the sign-in screen is searched; with no screen or no view, the
    // result is null.
    if (m_login && m_login->isViewLoaded()) {
        collectFields(m_login->view(), fields);
    }
    // When placeholders repeat, the first in tree order wins.
    for (const auto& candidate : fields) {
        if (candidate->placeholder() == placeholder) {
            return candidate;
        }
    }
    return nullptr;
}

void LoginScreenHarness::typeInto(const std::string& placeholder, const std::string& text) {
    ASSERT_TRUE(focus(placeholder)) << placeholder << "\n" << dump();
    // One UTF-8 character at a time.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        // UTF-8 continuation bytes look like 10xxxxxx, so the loop takes bytes while their top two
        // bits are 10; a three-byte character such as "北" is sent as one string.
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        ASSERT_TRUE(type(text.substr(i, length)));
        i += length;
    }
}

void LoginScreenHarness::deleteBackward(int count) {
    for (int i = 0; i < count; ++i) {
        // runPending after each deletion lets change handlers run before the next one.
        window()->deleteBackward();
        runPending();
    }
}

std::vector<std::string> LoginScreenHarness::alertMessages() const {
    std::vector<std::string> messages;
    for (const auto& alert : alerts()) {
        messages.push_back(alert->message());
    }
    return messages;
}

void LoginScreenHarness::closeAlerts() {
    for (const auto& alert : alerts()) {
        // Closes each alert with button index 0.
        alert->dismissWithClickedButtonIndex(0);
    }
    runPending();
}

void LoginScreenHarness::receiveAnswers() {
    RunLoop::main().settle(0);
}

Value LoginScreenHarness::successAnswer(const Value& member) {
    return Value::dictionary({{"code", "1"}, {"msg", "登录成功"}, {"member", member}});
}

Value LoginScreenHarness::sampleMember(const std::string& avatar) {
    return Value::dictionary({{"accessToken", "tok-1"},
                              {"memberId", 1001},
                              {"nickname", "北极星"},
                              {"cellphone", "13800138000"},
                              {"qq", "20160315"},
                              {"gender", "m"},
                              {"province", "广东"},
                              {"city", "深圳"},
                              {"district", "南山区"},
                              {"cert_no", "110101199003070011"},
                              {"description", "周末开黑"},
                              {"avatar", avatar},
                              {"fullname", "张三"},
                              {"rcToken", "rc-1"},
                              {"lastAttenDate", "2016-03-14"},
                              {"birthday", "1995-06-18"},
                              {"authState", 1}});
}

void LoginScreenHarness::scriptSignIn(const Value& member, const Value& friends) {
    // All three answers must be scripted before the sign-in is tapped; the friends answer is a GET
    // carrying the given list under "data".
    service().answerJson("POST", "/v2/login", successAnswer(member));
    service().answerJson("POST", "/v2/footprints/store",
                         Value::dictionary({{"code", "1"}, {"msg", "ok"}}));
    service().answerJson("GET", "/v2/me/friends",
                         Value::dictionary({{"code", "1"}, {"msg", "ok"}, {"data", friends}}));
}

void LoginScreenHarness::signIn(const std::string& account, const std::string& password) {
    openLogin();
    // Closes any alerts raised on opening the screen so the typing reaches the fields.
    closeAlerts();
    typeInto(kAccountPlaceholder, account);
    typeInto(kPasswordPlaceholder, password);
    ASSERT_TRUE(tap("登录"));
    settle();
}

std::string LoginScreenHarness::pngBytes() {
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
        0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x78,
        0x1f, 0xec, 0x02, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x2d, 0x62, 0x06, 0x19, 0x97, 0xe7, 0xc9,
        0xe8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // sizeof takes the whole table length, so zero bytes inside it stay in the string.
    return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}
