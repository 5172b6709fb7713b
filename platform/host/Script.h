#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

// One command of a driver script.
struct ScriptCommand {
    enum class Kind {
        Settle,
        Wait,
        Tap,
        TapAt,
        TapRow,
        Focus,
        Type,
        Backspace,
        Return,
        Back,
        Pull,
        PullUp,
        Swipe,
        Scroll,
        SwipeRow,
        WaitFor,
        Push,
        ImStatus,
        Shot,
        Frame,
        Dump,
        Expect,
        Rotate,
        Sleep
    };
    Kind kind = Kind::Settle;
    std::string text;    // tap, focus, type, push, shot, expect, wait-for; swipe's direction;
                         // rotate: left, right or portrait
    double seconds = 0;  // wait, wait-for, sleep
    double x = 0;        // tap-at; scroll's DX DY
    double y = 0;
    int row = 0;  // tap-row, swipe-row
    int section = 0;
    int status = 0;  // im-status
    int count = 1;   // backspace
    int line = 0;
};

// A driver script: one command a line; "#" starts a comment at the start of a
// line or after a blank; blank lines are skipped.
class Script {
public:
    // The commands, or the first error as "line N: ..." in `error`.
    static std::optional<std::vector<ScriptCommand>> parse(std::istream& in, std::string& error);
    // One line: a command, nothing for a blank or comment line, or an error message.
    struct LineResult {
        std::optional<ScriptCommand> command;
        std::string error;
    };
    static LineResult parseLine(const std::string& line);
};
