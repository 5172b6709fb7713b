#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainViewController.h"
#include "events/EventViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/MemberRecords.h"
#include "tests/support/ScreenStacks.h"
#include "tests/support/ServiceAnswers.h"
#include "tests/support/TabLauncher.h"
#include "tests/support/ViewTree.h"

// The app on the "赛事" tab; event screens are pushed on its stack.
class EventsHarness : public AppHarness {
protected:
    static constexpr int kEventTab = 3;

    void SetUp() override {
        AppHarness::SetUp();
        launcher.prepare();
    }

    // Launches (once) and selects the event tab; its first load lands.
    void openTab() {
        launcher.startOnce("off");
        tabs()->setSelectedIndex(kEventTab);
        settle();
    }
    NavigationController& eventStack() { return launcher.stack(kEventTab); }
    std::shared_ptr<EventViewController> tab() {
        return launcher.root<EventViewController>(kEventTab);
    }
    // Pushes the screen on the event stack (animated) and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        openTab();
        return pushAndSettle(*this, eventStack(), screen, BottomBar::AsIs);
    }
    std::vector<std::string> stackNames() {
        std::vector<std::string> names;
        for (const auto& screen : eventStack().viewControllers())
            names.push_back(screen->className());
        return names;
    }
    std::optional<NavigationController::StackChange> lastMove() {
        return eventStack().lastChange();
    }
    RecordedRequest last(const std::string& method, const std::string& path) {
        return lastRequest(service(), method, path);
    }
    // Taps the first alert or sheet button with the title.
    bool tapAlertButton(const std::string& title) {
        for (const auto& alert : alerts()) {
            const auto& buttons = alert->buttonTitles();
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                if (buttons[i] == title) {
                    alert->dismissWithClickedButtonIndex(static_cast<int>(i));
                    runPending();
                    return true;
                }
            }
        }
        return false;
    }

    TabLauncher launcher{*this};
};
