/*
 * Wraps a running app for tab tests. prepare() scripts the province answer and resets the launched
 * flag, and start() simulates a location, sets the guide flag, launches and settles. startOnce()
 * keeps later calls in the same fixture from relaunching, and the stack helpers then reach each
 * tab's navigation stack.
 */
#include "tests/support/TabLauncher.h"

#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

void TabLauncher::prepare() {
    m_launched = false;
    m_app.service().answerJson("POST", "/v2/province",
                               Value::dictionary({{"province", "江苏省"}, {"city", "南京市"}}));
}

void TabLauncher::start(const std::string& location, bool guideSeen) {
    ASSERT_TRUE(LocationManager::simulate(location));
    if (guideSeen) {
        // Storing the current bundle version marks the guide pages as seen; removing it makes them
        // show on launch.
        OVUtils::setObject(Bundle::version(), "version");
    } else {
        UserDefaults::standard().removeObject("version");
    }
    m_app.launch();
    m_app.settle();
}

void TabLauncher::startOnce(const std::string& location, Notice notice) {
    if (m_launched)
        return;
    // An assertion failing inside start() returns only from start().
    start(location);
    if (notice == Notice::Dismiss)
        dismissAlerts(m_app);
    m_launched = true;
}

void TabLauncher::launchOn(int tab) {
    m_app.launch();
    ASSERT_TRUE(m_app.tabs());
    m_app.tabs()->setSelectedIndex(tab);
    m_app.settle();
}

NavigationController& TabLauncher::stack(int tab) const {
    // Each tab's controller must be a NavigationController, since the cast is unchecked; at()
    // throws for a tab index out of range.
    return static_cast<NavigationController&>(*m_app.tabs()->viewControllers().at(tab));
}

void TabLauncher::select(int tab) {
    m_app.tabs()->setSelectedIndex(tab);
    // runPending runs queued work without the timed settling that settle() does.
    m_app.runPending();
}

void dismissAlerts(RunningApp& app) {
    for (const auto& alert : app.alerts())
        alert->dismiss();
}
