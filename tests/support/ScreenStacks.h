#pragma once

#include <memory>
#include <string>

#include "platform/ui/NavigationController.h"
#include "tests/support/AppHarness.h"

enum class BottomBar { AsIs, Hidden };

// Pushes the screen animated and settles: the push ends and the screen's loads land.
template <typename Screen>
std::shared_ptr<Screen> pushAndSettle(RunningApp& app, NavigationController& stack,
                                      std::shared_ptr<Screen> screen,
                                      BottomBar bar = BottomBar::Hidden) {
    if (bar == BottomBar::Hidden)
        screen->setHidesBottomBarWhenPushed(true);
    stack.pushViewController(screen, true);
    app.settle();
    return screen;
}

// The stack changes of an animated push or pop of the screen class.
NavigationController::StackChange pushed(const std::string& name);
NavigationController::StackChange popped(const std::string& name);
