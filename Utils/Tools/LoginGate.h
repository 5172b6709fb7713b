#pragma once

#include <functional>
#include <memory>

#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

// The sign-in prompt of every screen that needs a member.
class LoginGate {
public:
    using SignInScreenFactory = std::function<ViewControllerPtr()>;
    // The app names its sign-in screen at launch; without one "去登录" only closes.
    static void setSignInScreen(SignInScreenFactory factory);

    // True when the member is signed in ("isON" is "ON"); otherwise shows the prompt.
    static bool check(ViewController& screen);
    // The prompt: "取消" closes it, "去登录" pushes the sign-in screen on the
    // asking screen's navigation stack (bottom bar hidden, animated).
    static std::shared_ptr<AlertView> show(ViewController& screen);
    // The alert "提示" / "您的账号还未登录!" with "取消" (0) and "去登录" (1), not shown.
    static std::shared_ptr<AlertView> makeAlert();
};
