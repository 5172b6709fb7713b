/*
 * Treats only a non-empty stored "memberId" as membership, and sends a non-member to the login
 * screen through the given screen's navigation stack.
 */
#include "events/EventMember.h"

#include "Utils/Tools/AccountRecord.h"
#include "accounts/LoginViewController.h"
#include "platform/ui/NavigationController.h"

bool EventMember::isMember() {
    return !AccountRecord::text("memberId").empty();
}

bool EventMember::checkOrSignIn(ViewController& screen) {
    if (isMember())
        return true;
    // A screen outside a navigation stack shows no login screen, but the answer is still false.
    if (auto* navigation = screen.navigationController()) {
        auto login = makeScreen<LoginViewController>();
        login->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(login, true);
    }
    return false;
}
