#pragma once

#include <memory>
#include <string>

// Hears, as a window manager does, when a window is shown on an X display: a test
// knows that a program it started has its window up without looking at the clock.
// It touches no window, and must go before the display's server does.
class MappedWindowWatch {
public:
    explicit MappedWindowWatch(const std::string& display);
    ~MappedWindowWatch();
    MappedWindowWatch(const MappedWindowWatch&) = delete;
    MappedWindowWatch& operator=(const MappedWindowWatch&) = delete;

    bool connected() const;
    // Waits up to `seconds` for a window to be shown since the watch began; false
    // when none was.
    bool waitForAWindow(double seconds);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
