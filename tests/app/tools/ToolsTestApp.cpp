/*
 * Base fixture for the toolbox tests: each test gets a fresh home folder, a reset platform,
 * reloaded defaults, a fixed time zone and a launched app whose delegate opens a key window the
 * size of the screen. TearDown dismisses leftover alerts, resets the platform and deletes the
 * folder. Helpers expose that window, its HUDs and text toasts, and the signed-in record
 * SignOutTest writes and compares against.
 */
#include "tests/app/tools/ToolsTestApp.h"

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/AlertView.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr const char* kDelegateClass = "ToolsTestDelegate";

// Registers the factory under kDelegateClass before launching by that name;
// relaunchWithScreenHeight calls this again.
void launch() {
    Application::registerDelegateClass(kDelegateClass,
                                       [] { return std::make_shared<ToolsTestDelegate>(); });
    Application::shared().launch(kDelegateClass);
}

}  // namespace

bool ToolsTestDelegate::application_didFinishLaunchingWithOptions(const Value& options) {
    (void)options;
    const Size screen = Window::screenSize();
    m_window = std::make_shared<Window>(Rect{0, 0, screen.width, screen.height});
    m_window->makeKeyAndVisible();
    return true;
}

void ToolsTestApp::SetUp() {
    m_home = TestFolder::make("tools");
    // A failed folder stops SetUp here, before any path is pointed at it.
    ASSERT_FALSE(m_home.empty());
    Paths::setHome(m_home);
    PlatformReset::resetAll();
    UserDefaults::standard().reload();
    // A fixed zone keeps date output the same on every machine the tests run on.
    DateFormat::setTimeZone("Asia/Shanghai");
    launch();
}

void ToolsTestApp::TearDown() {
    for (const auto& alert : AlertView::visibleAlerts()) {
        alert->dismiss();
    }
    PlatformReset::resetAll();
    std::error_code ignored;
    // The error_code overload keeps a failed delete from throwing out of TearDown.
    std::filesystem::remove_all(m_home, ignored);
}

// The delegate sizes its window from Window::screenSize at launch, so the new size must be set
// between terminate and launch; the width is always 375.
void ToolsTestApp::relaunchWithScreenHeight(double height) {
    Application::shared().terminate();
    Window::setScreenSize({375, height});
    launch();
}

std::shared_ptr<Window> ToolsTestApp::window() const {
    return Application::shared().delegate()->window();
}

std::vector<ProgressHudPtr> ToolsTestApp::windowHuds() const {
    return ProgressHud::allHUDsForView(window());
}

std::vector<std::string> ToolsTestApp::toastTexts() const {
    std::vector<std::string> texts;
    for (const auto& hud : windowHuds()) {
        // Only text-mode HUDs count as toasts; spinners are skipped and order is kept.
        if (hud->mode() == ProgressHudMode::Text) {
            texts.push_back(hud->labelText());
        }
    }
    return texts;
}

// A vector of pairs keeps key order, which SignOutTest checks; memberId "42" and rcToken "rc-1"
// match the alias and chat token it sets up.
std::vector<std::pair<std::string, Value>> ToolsTestApp::signedInRecord() {
    return {{"avatar", "http://img.example/a.png"},
            {"my_face", Value::data({1, 2, 3})},
            {"cellPhone", "13812345678"},
            {"token", "tok-1"},
            {"passWord", "abc123"},
            {"memberId", "42"},
            {"isON", "ON"},
            {"name", "Ace"},
            {"rcToken", "rc-1"},
            {"lon", ""},
            {"lat", ""},
            {"authState", 1}};
}
