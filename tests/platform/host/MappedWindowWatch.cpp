/*
 * Opens its own connection to an X display and asks for the root window's substructure events,
 * which report each mapping of a top-level window. waitForAWindow reads every queued event and
 * returns true at the first MapNotify; between reads it sleeps in poll on the connection's socket
 * until data or the deadline comes.
 */
#include "tests/platform/host/MappedWindowWatch.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

struct MappedWindowWatch::Connection {
    Display* display = nullptr;
};

MappedWindowWatch::MappedWindowWatch(const std::string& display)
    : m_connection(std::make_unique<Connection>()) {
    m_connection->display = XOpenDisplay(display.c_str());
    if (!m_connection->display)
        return;
    XSelectInput(m_connection->display, DefaultRootWindow(m_connection->display),
                 SubstructureNotifyMask);
    // Flushing sends the selection to the server now, so any window mapped after construction is
    // reported.
    XFlush(m_connection->display);
}

MappedWindowWatch::~MappedWindowWatch() {
    if (m_connection->display)
        XCloseDisplay(m_connection->display);
}

bool MappedWindowWatch::connected() const {
    return m_connection->display != nullptr;
}

bool MappedWindowWatch::waitForAWindow(double seconds) {
    Display* display = m_connection->display;
    if (!display)
        return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // poll only wakes the loop; XPending then reads whatever arrived, and other event types
        // are dropped.
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}
