#pragma once

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/ScreenStacks.h"

// Launches the app for the tests of a tab and reaches the tabs' stacks.
class TabLauncher {
public:
    static constexpr int kHomeTab = 0;

    explicit TabLauncher(RunningApp& app) : m_app(app) {}

    // In SetUp, before the launch: scripts the province the home tab asks the service
    // for and forgets a launch of an earlier SetUp.
    void prepare();
    // Sets the device's location mode ("off", "denied" or "LAT,LON") and whether the
    // guide pages were seen, launches and settles.
    void start(const std::string& location, bool guideSeen = true);
    enum class Notice { Dismiss, Keep };
    // Only the first call starts; the home tab's notice about location is dismissed
    // unless asked to keep it.
    void startOnce(const std::string& location, Notice notice = Notice::Dismiss);
    bool launched() const { return m_launched; }
    // Launches as the app is, then selects the tab and settles.
    void launchOn(int tab);

    NavigationController& stack(int tab) const;
    NavigationController& homeStack() const { return stack(kHomeTab); }
    // The tab's first screen.
    template <typename Screen>
    std::shared_ptr<Screen> root(int tab) const {
        return std::dynamic_pointer_cast<Screen>(stack(tab).viewControllers().front());
    }
    // Selects the tab and runs what the selection posted, without moving the clock.
    void select(int tab);
    // Launches once without a location, empties the service's log, pushes the screen
    // animated on the home stack and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> pushOnHome(std::shared_ptr<Screen> screen) {
        startOnce("off");
        m_app.service().clear();
        return pushAndSettle(m_app, homeStack(), std::move(screen), BottomBar::AsIs);
    }

private:
    RunningApp& m_app;
    bool m_launched = false;
};

// Dismisses every alert now shown.
void dismissAlerts(RunningApp& app);
