#pragma once

#include <memory>

#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

// The three ways a member is signed out. Each sets "isON" to "off" and empties
// the record keys of its kind in one write, "rcToken" last, then leaves nothing of the member
// on the device: the chat kit is disconnected, the push alias cleared and the
// friend list file removed.
class SignOut {
public:
    // The settings' sign-out and the end of a phone or password change: also
    // empties "memberId", "token" and the chat login keys; pops the screen's
    // stack to its root, animated.
    static void local(ViewController& screen);
    // An upload or team creation answered "-2": "memberId" and "token" stay; the
    // alert "您的账号在其他设备登录!!" follows.
    static std::shared_ptr<AlertView> otherDevice();
    // The chat service reported the account signed in elsewhere (status 6): alert,
    // record writes, the selected tab back to its root and the me tab selected,
    // then "kUserOfflineNoti".
    static std::shared_ptr<AlertView> statusSix();

    static constexpr const char* kUserOfflineNotification = "kUserOfflineNoti";
};
