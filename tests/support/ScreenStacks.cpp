/*
 * Builds the stack-change records expected from an animated push or pop of a named screen.
 */
#include "tests/support/ScreenStacks.h"

NavigationController::StackChange pushed(const std::string& name) {
    return {NavigationController::StackChange::Kind::Push, name, true};
}

NavigationController::StackChange popped(const std::string& name) {
    return {NavigationController::StackChange::Kind::Pop, name, true};
}
