#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainViewController.h"
#include "events/EventViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/teams/TeamPageHarness.h"

// The app on the "赛事" tab; event screens are pushed on its stack.
class EventsHarness : public TeamPageHarness {
protected:
    static constexpr int kEventTab = 3;

    // Launches (once) and selects the event tab; its first load lands.
    void openTab() {
        if (!launched) {
            start("off");
            for (const auto& alert : alerts())
                alert->dismiss();
            launched = true;
        }
        tabs()->setSelectedIndex(kEventTab);
        settle();
    }
    NavigationController& eventStack() {
        return static_cast<NavigationController&>(*tabs()->viewControllers().at(kEventTab));
    }
    std::shared_ptr<EventViewController> tab() {
        return std::dynamic_pointer_cast<EventViewController>(
            eventStack().viewControllers().front());
    }
    // Pushes the screen on the event stack (animated) and lets its loads land.
    template <typename Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        openTab();
        eventStack().pushViewController(screen, true);
        settle();
        return screen;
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
    static NavigationController::StackChange pushed(const std::string& name) {
        return {NavigationController::StackChange::Kind::Push, name, true};
    }
    RecordedRequest last(const std::string& method, const std::string& path) {
        auto requests = service().requests(method, path);
        return requests.empty() ? RecordedRequest{} : requests.back();
    }
    static Value envelope(const Value& data) {
        return Value::dictionary({{"code", "1"}, {"msg", ""}, {"data", data}});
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
};
