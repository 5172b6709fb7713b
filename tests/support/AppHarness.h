#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/host/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeWebService.h"

class MainViewController;

// How a failed comparison of stack changes prints them: "push ClubViewController
// (animated)".
void PrintTo(const NavigationController::StackChange& change, std::ostream* out);

// A fresh app for one test or benchmark: its own home folder, the manual clock, a
// fake web service on loopback as the service, every outside client reset. setUp()
// prepares; launch() starts the app through AppDelegate (files may be prepared in
// between); tearDown() (or the destructor) ends the app and removes the home.
class RunningApp {
public:
    RunningApp() = default;
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    void setUp();
    void tearDown();
    // Launches the app with these launch options and lets it settle.
    void launch(const Value& options = Value());

    // Time. settle() runs until no request, timer or animation is due within 10
    // seconds; advance() moves the clock and runs what falls due.
    void settle();
    void advance(double seconds);
    // Runs what is posted now, without moving the clock.
    void runPending();

    // Acting as the user. Each runs what the action posted at once (no clock
    // movement); call settle() to let requests and timers go.
    bool tap(const std::string& text);
    ViewPtr tapAt(double x, double y);
    bool tapRow(int row, int section = 0);
    bool focus(const std::string& placeholder);
    bool type(const std::string& text);
    bool back();

    // Reading the screen.
    ViewPtr findText(const std::string& text) const;
    // Success when a visible view shows the text; the failure carries the screen dump.
    ::testing::AssertionResult expectText(const std::string& text) const;
    std::vector<std::string> visibleTexts() const;
    std::string dump() const;
    ViewControllerPtr topScreen() const;
    template <typename T>
    std::shared_ptr<T> topScreenAs() const {
        return std::dynamic_pointer_cast<T>(topScreen());
    }
    std::vector<AlertViewPtr> alerts() const;
    // Texts of the text-only HUDs (toasts) now shown on the window, oldest first.
    std::vector<std::string> toasts() const;

    // The app.
    std::shared_ptr<Window> window() const;
    std::shared_ptr<AppDelegate> appDelegate() const;
    std::shared_ptr<MainViewController> tabs() const;
    // The member record as the file holds it now (missing when there is none).
    Value record() const;
    FakeWebService& service() { return *m_service; }
    const std::string& home() const { return m_home; }
    UiDriver& driver() { return m_driver; }

private:
    std::string m_home;
    std::unique_ptr<FakeWebService> m_service;
    UiDriver m_driver;
    bool m_active = false;
};

// The gtest fixture over RunningApp.
class AppHarness : public ::testing::Test, public RunningApp {
protected:
    void SetUp() override { setUp(); }
    void TearDown() override { tearDown(); }
};
