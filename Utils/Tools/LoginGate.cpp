/*
 * Guards member-only screens: check passes when AccountRecord reports a sign-in and otherwise
 * shows the prompt from makeAlert, whose second button pushes a screen made by the factory that
 * setSignInScreen stored. The factory lives in one function-local static, so a later
 * setSignInScreen replaces it for every prompt answered afterwards.
 */
#include "Utils/Tools/LoginGate.h"

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"

namespace {

constexpr int kSignInButton = 1;

LoginGate::SignInScreenFactory& signInScreen() {
    static LoginGate::SignInScreenFactory factory;
    return factory;
}

}  // namespace

void LoginGate::setSignInScreen(SignInScreenFactory factory) {
    signInScreen() = std::move(factory);
}

bool LoginGate::check(ViewController& screen) {
    if (AccountRecord::isSignedIn()) {
        return true;
    }
    show(screen);
    return false;
}

std::shared_ptr<AlertView> LoginGate::show(ViewController& screen) {
    auto alert = makeAlert();
    alert->handler =
        whileAlive(screen.weak_from_this(), [](ViewController& asking, int buttonIndex) {
            if (buttonIndex != kSignInButton) {
                return;
            }
            NavigationController* navigation = asking.navigationController();
            // Nothing is pushed when the asking screen sits in no navigation stack, no factory was
            // set, or the factory returns no screen.
            if (!navigation || !signInScreen()) {
                return;
            }
            auto login = signInScreen()();
            if (!login) {
                return;
            }
            login->setHidesBottomBarWhenPushed(true);
            navigation->pushViewController(login, true);
        });
    alert->show();
    return alert;
}

std::shared_ptr<AlertView> LoginGate::makeAlert() {
    return AlertView::create("提示", "您的账号还未登录!", {"取消", "去登录"});
}
