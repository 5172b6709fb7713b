#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

class NavigationController;

// The swipe-back gesture of a stack stays off while the badge step or the slogan
// step of a new team is on it: the slogan step may only be left by "完成" or by
// abandoning the team. A step holds one and tells it when it comes and goes.
class TeamCreationGesture {
public:
    // The step is coming on top of its stack.
    void stepWillAppear(ViewController& step);
    // The step left the top (pushed over or taken off the stack).
    void stepDidDisappear();
    static bool holdsCreationStep(const NavigationController& stack);

private:
    void follow();
    std::weak_ptr<ViewController> m_stack;
};
