/*
 * Swaps in an Xlib I/O error handler that reports the loss and ends through a stored callback. The
 * destructor puts back the previous handler.
 */
#include "platform/host/window/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace {

void (*g_end)(int status) = nullptr;
XIOErrorHandler g_before = nullptr;

// Xlib ends the process itself if this returns: it never does.
int displayGone(Display*) {
    constexpr const char* kMessage = "the display is gone\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, std::strlen(kMessage));
    if (g_end)
        g_end(DisplayLoss::kExitStatus);
    // This runs when no callback was set or if the callback returns.
    _exit(DisplayLoss::kExitStatus);
}

}  // namespace

DisplayLoss::DisplayLoss(void (*end)(int status)) {
    g_end = end;
    g_before = XSetIOErrorHandler(displayGone);
}

DisplayLoss::~DisplayLoss() {
    XSetIOErrorHandler(g_before);
    g_before = nullptr;
    g_end = nullptr;
}
