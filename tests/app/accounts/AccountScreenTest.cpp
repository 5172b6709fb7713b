#include "tests/app/accounts/AccountScreenTest.h"

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

namespace {

constexpr int kMeTab = 4;

ButtonPtr findButton(const ViewPtr& view, const std::string& title) {
    if (auto found = std::dynamic_pointer_cast<Button>(view);
        found && found->currentTitle() == title) {
        return found;
    }
    for (const auto& sub : view->subviews()) {
        if (auto found = findButton(sub, title)) {
            return found;
        }
    }
    return nullptr;
}

TextFieldPtr findField(const ViewPtr& view, const std::string& placeholder) {
    if (auto found = std::dynamic_pointer_cast<TextField>(view);
        found && found->placeholder() == placeholder) {
        return found;
    }
    for (const auto& sub : view->subviews()) {
        if (auto found = findField(sub, placeholder)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void AccountScreenTest::SetUp() {
    AppHarness::SetUp();
    launch();
    ASSERT_TRUE(tabs());
    tabs()->setSelectedIndex(kMeTab);
    settle();
}

NavigationController& AccountScreenTest::stack() {
    return static_cast<NavigationController&>(*tabs()->viewControllers().at(kMeTab));
}

void AccountScreenTest::signIn() {
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"cellPhone", "13800138000"},
        {"token", "tok-42"},
        {"passWord", "secret1"},
        {"memberId", "42"},
        {"isON", "ON"},
        {"name", "Bo"},
        {"realName", ""},
        {"cardId", ""},
    }));
}

void AccountScreenTest::typeInto(const std::string& placeholder, const std::string& text) {
    ASSERT_TRUE(focus(placeholder)) << placeholder << "\n" << dump();
    ASSERT_TRUE(type(text));
}

void AccountScreenTest::deleteBackward(int count) {
    for (int i = 0; i < count; ++i) {
        window()->deleteBackward();
    }
    runPending();
}

TextFieldPtr AccountScreenTest::field(const std::string& placeholder) const {
    auto screen = topScreen();
    return screen ? findField(screen->view(), placeholder) : nullptr;
}

ButtonPtr AccountScreenTest::button(const std::string& title) const {
    window()->layoutTree();  // a field's end views join it when it lays out
    auto screen = topScreen();
    if (!screen) {
        return nullptr;
    }
    if (auto found = findButton(screen->view(), title)) {
        return found;
    }
    for (const auto& item : screen->navigationItem().rightBarButtonItems()) {
        if (item->customView) {
            if (auto found = findButton(item->customView, title)) {
                return found;
            }
        }
    }
    return nullptr;
}

void AccountScreenTest::tapButton(const ButtonPtr& target) {
    ASSERT_TRUE(target);
    window()->layoutTree();
    const Rect frame = target->frameInWindow();
    tapAt(frame.midX(), frame.midY());
}

void AccountScreenTest::answerNow() {
    RunLoop::main().settle(0);
}

bool AccountScreenTest::spinnerShowing(const ViewPtr& view) {
    for (const auto& hud : ProgressHud::allHUDsForView(view)) {
        if (hud->isShown()) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> AccountScreenTest::alertMessages() const {
    std::vector<std::string> messages;
    for (const auto& alert : alerts()) {
        messages.push_back(alert->message());
    }
    return messages;
}

void AccountScreenTest::closeAlert() {
    auto shown = alerts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->title(), "提示");
    ASSERT_EQ(shown.back()->buttonTitles(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(tap("确定"));
}

std::size_t AccountScreenTest::requestCount(const std::string& path) {
    return service().requests("POST", path).size();
}

std::optional<RecordedRequest> AccountScreenTest::lastRequest(const std::string& path) {
    return service().lastRequest(path);
}

void AccountScreenTest::answerJson(const std::string& path, const Value& json) {
    service().answerJson("POST", path, json);
}
