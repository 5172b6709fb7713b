/*
 * Builds one sandboxed app run per test and tears it down. setUp() makes a temporary home and
 * resets the platform. It points paths and defaults at that home, pins the stored version and the
 * time zone, and starts a FakeWebService that the "service" setting names. launch() then starts
 * the app through Application. Each user action goes through UiDriver and then drains the main run
 * loop without moving the clock. Screen readers reach the window through the application's
 * delegate. m_active makes tearDown() run once, whether the fixture or the destructor calls it.
 */
#include "tests/support/AppHarness.h"

#include <cstdlib>
#include <filesystem>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Application.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr Size kScreen{375, 667};

// Runs at both ends of a run, so every test starts and ends with the same platform state and
// screen size.
void resetPlatform() {
    PlatformReset::resetAll();
    Window::setScreenSize(kScreen);
}

}  // namespace

RunningApp::~RunningApp() {
    tearDown();
}

void RunningApp::setUp() {
    m_home = TestFolder::make("app");
    if (m_home.empty()) {
        throw std::runtime_error("cannot make a temporary home folder");
    }
    // Set only once the home exists and before any platform change: a failed folder leaves
    // tearDown() with nothing to undo, and a later throw still gets cleaned up.
    m_active = true;
    resetPlatform();
    Paths::setHome(m_home);
    // Reloaded after the home moves so the defaults come from this run's folder, not the previous
    // one.
    UserDefaults::standard().reload();
    // A launch counts as one of a known build: no guide pages over the window. An
    // earlier run left it on disk.
    UserDefaults::standard().setObject("version", Value(Bundle::version()));
    UserDefaults::standard().flush();
    // A fixed zone makes formatted dates the same on every machine.
    DateFormat::setTimeZone("Asia/Shanghai");
    m_service = std::make_unique<FakeWebService>();
    // Needs m_service to exist already; the app reads this setting to find its server.
    Settings::set("service", m_service->baseUrl());
}

void RunningApp::tearDown() {
    // Both TearDown() and the destructor call this; the second call returns here.
    if (!m_active) {
        return;
    }
    m_active = false;
    for (const auto& alert : AlertView::visibleAlerts()) {
        alert->dismiss();
    }
    // Requests still out fail once the service is gone; their answers land while
    // the app is still here, not in the next one.
    if (m_service) {
        m_service->stop();
    }
    RunLoop::main().settle(0);
    Application::shared().terminate();
    resetPlatform();
    m_service.reset();
    // Re-read after the platform reset and before the home is deleted.
    UserDefaults::standard().reload();
    // Errors are dropped; a leftover folder does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_home, ignored);
}

void RunningApp::launch(const Value& options) {
    // The delegate class must be registered before launch() names it by kClassName.
    registerAppDelegate();
    Application::shared().launch(AppDelegate::kClassName, options);
    settle();
}

void RunningApp::settle() {
    m_driver.settle();
}

void RunningApp::advance(double seconds) {
    RunLoop::main().advance(seconds);
}

void RunningApp::runPending() {
    RunLoop::main().runUntilIdle();
}

// The pending work runs even when the driver found nothing to tap.
bool RunningApp::tap(const std::string& text) {
    const bool tapped = m_driver.tapText(text);
    runPending();
    return tapped;
}

ViewPtr RunningApp::tapAt(double x, double y) {
    auto view = m_driver.tapAt(x, y);
    runPending();
    return view;
}

bool RunningApp::tapRow(int row, int section) {
    const bool tapped = m_driver.tapRow(row, section);
    runPending();
    return tapped;
}

bool RunningApp::focus(const std::string& placeholder) {
    const bool focused = m_driver.focus(placeholder);
    runPending();
    return focused;
}

bool RunningApp::type(const std::string& text) {
    const bool typed = m_driver.type(text);
    runPending();
    return typed;
}

bool RunningApp::back() {
    const bool went = m_driver.back();
    runPending();
    return went;
}

ViewPtr RunningApp::findText(const std::string& text) const {
    return m_driver.findByText(text);
}

::testing::AssertionResult RunningApp::expectText(const std::string& text) const {
    if (m_driver.expectText(text)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << text << "\" is not on screen:\n"
                                         << m_driver.dump();
}

std::vector<std::string> RunningApp::visibleTexts() const {
    return m_driver.visibleTexts();
}

std::string RunningApp::dump() const {
    return m_driver.dump();
}

// Null before launch() or when the application has no delegate.
ViewControllerPtr RunningApp::topScreen() const {
    auto w = window();
    return w ? w->topScreen() : nullptr;
}

std::vector<AlertViewPtr> RunningApp::alerts() const {
    return AlertView::visibleAlerts();
}

std::vector<std::string> RunningApp::toasts() const {
    std::vector<std::string> texts;
    auto w = window();
    if (!w) {
        return texts;
    }
    // Only shown text-mode HUDs count, in the order allHUDsForView returns them; other HUD modes
    // are skipped.
    for (const auto& hud : ProgressHud::allHUDsForView(w)) {
        if (hud->mode() == ProgressHudMode::Text && hud->isShown()) {
            texts.push_back(hud->labelText());
        }
    }
    return texts;
}

std::shared_ptr<Window> RunningApp::window() const {
    auto delegate = Application::shared().delegate();
    return delegate ? delegate->window() : nullptr;
}

std::shared_ptr<AppDelegate> RunningApp::appDelegate() const {
    return AppDelegate::shared();
}

std::shared_ptr<MainViewController> RunningApp::tabs() const {
    auto w = window();
    // Null when there is no window or its root is not a MainViewController.
    return w ? std::dynamic_pointer_cast<MainViewController>(w->rootViewController()) : nullptr;
}

Value RunningApp::record() const {
    return AccountRecord::read();
}

// gtest finds this by the argument's type when it prints values in failed assertions.
void PrintTo(const NavigationController::StackChange& change, std::ostream* out) {
    *out << (change.kind == NavigationController::StackChange::Kind::Push ? "push " : "pop ")
         << change.topClassName << (change.animated ? " (animated)" : "");
}
