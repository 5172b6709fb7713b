#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/host/FrameBuffer.h"
#include "platform/host/Script.h"
#include "platform/host/UiDriver.h"

// Runs a driver script against the launched app on the manual clock. Exit codes:
// 0 the script ran, 1 a check failed (an expect, or a tap whose text is not on
// screen; the script stops there), 2 a bad script (nothing runs).
class HeadlessDriver {
public:
    static constexpr int kOk = 0;
    static constexpr int kCheckFailed = 1;
    static constexpr int kBadScript = 2;

    HeadlessDriver(std::ostream& out, std::ostream& err);

    int run(std::istream& script);
    int run(const std::string& script);
    // A script right after the app launched: what the launch set off settles first
    // (within launchSeconds of clock time), unless the script begins with wait-for,
    // which then stops as soon as its text shows, answers still on their way or not.
    int runAfterLaunch(std::istream& script, double launchSeconds);
    // One command, then what it set off runs; returns an exit code.
    int execute(const ScriptCommand& command);
    // Starts making the buffer `frame` draws into, for a window of this size.
    void prepareFrames(const Size& windowSize);

    UiDriver& ui() { return m_ui; }

private:
    // Without launchSeconds the script runs at once.
    int runCommands(std::istream& script, std::optional<double> launchSeconds);
    int fail(const std::string& message);
    UiDriver m_ui;
    FrameBuffer m_frames;
    std::ostream& m_out;
    std::ostream& m_err;
};
