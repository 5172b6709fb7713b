#pragma once

#include "platform/ui/ViewController.h"

// Who counts as a member on the event screens: a record holding a non-empty
// "memberId", whatever "isON" says (one signed out elsewhere keeps his id).
class EventMember {
public:
    static bool isMember();
    // True for a member; otherwise pushes the sign-in screen at once, without a
    // prompt (bottom bar hidden, animated), and returns false.
    static bool checkOrSignIn(ViewController& screen);
};
