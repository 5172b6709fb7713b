/*
 * Runs a parsed driver script against the UiDriver one command at a time. After each command the
 * main run loop runs until idle, so the work that command set off is done before the next one
 * starts. The whole script is parsed before anything runs, so one bad line means no command runs.
 * The first failing check writes its message to the error stream and stops the script with that
 * exit code. The frame command draws into the FrameBuffer, which prepareFrames can start making
 * ahead of time at the same pixel size.
 */
#include "platform/host/HeadlessDriver.h"

#include <cairo.h>

#include <cmath>
#include <ostream>
#include <sstream>

#include "platform/foundation/RunLoop.h"
#include "platform/host/StatusBar.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Shots and frames are both drawn at two pixels a point.
constexpr double kShotScale = 2;

// Only gets names the parser accepted (left, right, up, down), so anything that is not left or
// right is told apart as up or down.
UiDriver::Direction direction(const std::string& name) {
    if (name == "left")
        return UiDriver::Direction::Left;
    if (name == "right")
        return UiDriver::Direction::Right;
    return name == "up" ? UiDriver::Direction::Up : UiDriver::Direction::Down;
}

// Row, then section: "tap-row 3 1" fails with "not found: 3 1".
std::string rowText(const ScriptCommand& command) {
    return std::to_string(command.row) + " " + std::to_string(command.section);
}

// Rounds up so a fractional size keeps its last pixel: 187.6 points gives 375.2, which becomes 376
// pixels.
int framePixels(double points) {
    return static_cast<int>(std::ceil(points * kShotScale));
}

}  // namespace

HeadlessDriver::HeadlessDriver(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

// Uses the same rounding as the frame command, so the prepared buffer has exactly the size take()
// later asks for and is reused rather than remade.
void HeadlessDriver::prepareFrames(const Size& windowSize) {
    m_frames.prepare(framePixels(windowSize.width), framePixels(windowSize.height));
}

int HeadlessDriver::run(const std::string& script) {
    std::istringstream in(script);
    return run(in);
}

int HeadlessDriver::run(std::istream& script) {
    return runCommands(script, std::nullopt);
}

int HeadlessDriver::runAfterLaunch(std::istream& script, double launchSeconds) {
    return runCommands(script, launchSeconds);
}

int HeadlessDriver::runCommands(std::istream& script, std::optional<double> launchSeconds) {
    std::string error;
    const auto commands = Script::parse(script, error);
    if (!commands) {
        m_err << error << "\n";
        return kBadScript;
    }
    // A leading wait-for replaces the launch settle: it waits only until its text shows, not for
    // the whole launch to settle.
    const bool waitsForItsText =
        !commands->empty() && commands->front().kind == ScriptCommand::Kind::WaitFor;
    if (launchSeconds && !waitsForItsText)
        RunLoop::main().settle(*launchSeconds);
    for (const auto& command : *commands) {
        const int code = execute(command);
        if (code != kOk)
            return code;
    }
    return kOk;
}

int HeadlessDriver::fail(const std::string& message) {
    // A newline is added only when the message lacks one, so a message that already ends in one
    // gets no second.
    m_err << message;
    if (message.empty() || message.back() != '\n')
        m_err << "\n";
    return kCheckFailed;
}

int HeadlessDriver::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    RunLoop& loop = RunLoop::main();
    int code = kOk;
    switch (command.kind) {
        case Kind::Settle:
            m_ui.settle();
            break;
        case Kind::Wait:
            m_ui.wait(command.seconds);
            break;
        case Kind::Sleep:
            m_ui.sleep(command.seconds);
            break;
        case Kind::Tap:
            if (!m_ui.tapText(command.text))
                code = fail("tap: not found: " + command.text);
            break;
        case Kind::TapAt:
            // During a screen transition the app takes no tap, as a phone would not.
            if (!m_ui.tapAt(command.x, command.y) && !screenTransitionUnderWay())
                code = fail("tap-at: no view there");
            break;
        case Kind::TapRow:
            if (!m_ui.tapRow(command.row, command.section)) {
                code = fail("tap-row: not found: " + rowText(command));
            }
            break;
        case Kind::Focus:
            if (!m_ui.focus(command.text)) {
                // The message names the transition when one is under way, so the script's author
                // knows to wait rather than look for the field.
                code =
                    fail(screenTransitionUnderWay()
                             ? "focus: the screen is still changing (wait first): " + command.text
                             : "focus: not found: " + command.text);
            }
            break;
        // Keys reach nothing during a screen transition, as taps do: said, since the
        // script would go on as if they had.
        case Kind::Type:
            if (screenTransitionUnderWay())
                code = fail("type: the screen is still changing (wait first)");
            else if (!m_ui.type(command.text))
                code = fail("type: no focused field");
            break;
        case Kind::Backspace:
            if (screenTransitionUnderWay())
                code = fail("backspace: the screen is still changing (wait first)");
            else if (!m_ui.backspace(command.count))
                code = fail("backspace: no focused field");
            break;
        case Kind::Return:
            if (screenTransitionUnderWay())
                code = fail("return: the screen is still changing (wait first)");
            else if (!m_ui.type("\n"))
                code = fail("return: no focused field");
            break;
        case Kind::Back:
            if (!m_ui.back())
                code = fail("back: nowhere to go back to");
            break;
        case Kind::Pull:
            if (!m_ui.pull())
                code = fail("pull: no scroll view");
            break;
        case Kind::PullUp:
            if (!m_ui.pullUp())
                code = fail("pull-up: no scroll view");
            break;
        case Kind::Swipe:
            if (!m_ui.swipe(direction(command.text)))
                code = fail("swipe: no scroll view under the centre");
            break;
        case Kind::Scroll:
            if (!m_ui.scroll(command.x, command.y))
                code = fail("scroll: nothing scrolls there");
            break;
        case Kind::SwipeRow:
            if (!m_ui.swipeRow(command.row, command.section)) {
                code = fail("swipe-row: no swipe actions: " + rowText(command));
            }
            break;
        case Kind::WaitFor:
            if (!m_ui.waitFor(command.text, command.seconds)) {
                code = fail("wait-for: never shown: " + command.text + "\n" + m_ui.dump());
            }
            break;
        case Kind::Push:
            m_ui.push(command.text);
            break;
        case Kind::ImStatus:
            m_ui.imStatus(command.status);
            break;
        case Kind::Shot:
        case Kind::Frame: {
            Window* window = UiDriver::window();
            const std::string name = command.kind == Kind::Shot ? "shot" : "frame";
            if (!window) {
                code = fail(name + ": no window");
                break;
            }
            // Lays out the window before drawing, so the picture shows the current view tree.
            window->layoutTree();
            if (command.kind == Kind::Frame) {
                // As a window frame is drawn, to nowhere.
                const Size size = window->frame().size;
                // The frame is drawn into the reused buffer and kept nowhere; only shot writes a
                // PNG file.
                StatusBar::paintFrame(
                    m_frames.take(framePixels(size.width), framePixels(size.height)), *window,
                    kShotScale);
            } else if (!StatusBar::writePng(*window, command.text, kShotScale)) {
                code = fail("shot: cannot write " + command.text);
            }
            break;
        }
        case Kind::Rotate:
            m_ui.rotate(command.text);
            break;
        case Kind::Dump:
            m_out << m_ui.dump() << std::flush;
            break;
        case Kind::Expect:
            if (!m_ui.expectText(command.text)) {
                code = fail("expect failed: " + command.text + "\n" + m_ui.dump());
            }
            break;
    }
    // Runs after every command, failed or not, so what the command set off has finished before its
    // code is returned.
    loop.runUntilIdle();
    return code;
}
