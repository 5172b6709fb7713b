#pragma once

#include <memory>

#include "platform/ui/NavigationController.h"
#include "profile/MineViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TabLauncher.h"

// The "我的" tab of an app launched on the home tab, one selection away.
class MeTab {
public:
    static constexpr int kIndex = 4;

    MeTab(RunningApp& app, TabLauncher& launcher) : m_app(app), m_launcher(launcher) {}

    // Launches (once) and selects the tab.
    void open();
    // Shows another tab and the me tab again.
    void reappear();
    NavigationController& stack() const { return m_launcher.stack(kIndex); }
    std::shared_ptr<MineViewController> root() const {
        return m_launcher.root<MineViewController>(kIndex);
    }

private:
    RunningApp& m_app;
    TabLauncher& m_launcher;
};
