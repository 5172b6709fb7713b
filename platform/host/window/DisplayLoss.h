#pragma once

// Ends the process when the window's X display goes away (its server ended, the
// connection broke). Xlib learns it inside whatever call of the window was under way
// and, left to itself, calls exit() there: the exit handlers and the destructors of
// the app's views then run inside that call while the app's other threads go on.
// Instead the program's own end runs at once (what the app stored reaches the disk,
// then the process ends without exit handlers, as it does on SIGTERM).
class DisplayLoss {
public:
    // The process's exit status when its display went away.
    static constexpr int kExitStatus = 1;

    // While it lives, the loss of an X display the process opened (SDL's X11 video,
    // from its start) ends the process through `end`, told kExitStatus. Other video
    // drivers never call it.
    explicit DisplayLoss(void (*end)(int status));
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;
};
