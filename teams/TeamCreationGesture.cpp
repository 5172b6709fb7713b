/*
 * Keeps a stack's swipe-back gesture in step with its contents. On each appearance or
 * disappearance of a step, it rechecks the stack it last saw and turns the gesture off while any
 * badge or slogan step is in it.
 */
#include "teams/TeamCreationGesture.h"

#include "platform/ui/NavigationController.h"
#include "teams/CreatTeamIconViewController.h"
#include "teams/CreatTeamSloganViewController.h"

void TeamCreationGesture::stepWillAppear(ViewController& step) {
    // The stack is held weakly, so this object never keeps it alive. If the step has no stack, the
    // earlier reference is kept.
    if (auto* stack = step.navigationController())
        m_stack = stack->weak_from_this();
    follow();
}

void TeamCreationGesture::stepDidDisappear() {
    follow();
}

bool TeamCreationGesture::holdsCreationStep(const NavigationController& stack) {
    for (const auto& screen : stack.viewControllers()) {
        if (dynamic_cast<const CreatTeamIconViewController*>(screen.get()) ||
            dynamic_cast<const CreatTeamSloganViewController*>(screen.get())) {
            return true;
        }
    }
    return false;
}

void TeamCreationGesture::follow() {
    // m_stack holds a ViewController, so this cast recovers the NavigationController. A stack that
    // is already gone leaves nothing to change.
    auto stack = std::dynamic_pointer_cast<NavigationController>(m_stack.lock());
    if (stack)
        stack->interactivePopGestureEnabled = !holdsCreationStep(*stack);
}
