/*
 * Table tests of the host's script parser. Script::parseLine turns one line into a command with
 * its kind and arguments, into nothing for blank and comment lines, or into an error.
 * Script::parse reads a whole stream, numbering each command by its line and failing at the first
 * bad one.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/host/Script.h"

namespace {

using Kind = ScriptCommand::Kind;

// The defaults match what a command that does not set a field carries: zero numbers and a count of
// 1. Fields follow the order of aggregate initialisation, so "backspace 3" spells out six zeros to
// reach count.
struct LineCase {
    std::string line;
    Kind kind;
    std::string text;
    double seconds = 0;
    double x = 0;
    double y = 0;
    int row = 0;
    int section = 0;
    int status = 0;
    int count = 1;
};

TEST(ScriptTest, ParsesEveryCommandWithItsArguments) {
    // A text argument is trimmed at both ends but keeps inner spaces, and "#" starts a comment
    // only after a space, so "A#B" stays whole. wait-for has a 10-second default and takes its
    // last word as the timeout only when that word is a non-negative number, so "Page 2" waits 2
    // seconds for "Page" while "Page -2" is all text. scroll puts its two numbers in x and y, and
    // a leading tab and trailing carriage return are dropped.
    const std::vector<LineCase> cases = {
        {"settle", Kind::Settle, ""},
        {"wait 2.5", Kind::Wait, "", 2.5},
        {"tap 登录", Kind::Tap, "登录"},
        {"tap   Sign in  now  ", Kind::Tap, "Sign in  now"},
        {"tap A#B", Kind::Tap, "A#B"},
        {"tap chat@2x # the chat button", Kind::Tap, "chat@2x"},
        {"tap-at 10 20.5", Kind::TapAt, "", 0, 10, 20.5},
        {"tap-row 3", Kind::TapRow, "", 0, 0, 0, 3, 0},
        {"tap-row 3 1", Kind::TapRow, "", 0, 0, 0, 3, 1},
        {"focus 请输入手机号", Kind::Focus, "请输入手机号"},
        {"type 13800138000", Kind::Type, "13800138000"},
        {"backspace", Kind::Backspace, ""},
        {"backspace 3", Kind::Backspace, "", 0, 0, 0, 0, 0, 0, 3},
        {"return", Kind::Return, ""},
        {"back", Kind::Back, ""},
        {"pull", Kind::Pull, ""},
        {"pull-up", Kind::PullUp, ""},
        {"swipe left", Kind::Swipe, "left"},
        {"swipe down", Kind::Swipe, "down"},
        {"scroll 0 -120.5", Kind::Scroll, "", 0, 0, -120.5},
        {"swipe-row 2 1", Kind::SwipeRow, "", 0, 0, 0, 2, 1},
        {"sleep 0.25", Kind::Sleep, "", 0.25},
        {"wait-for 登录成功", Kind::WaitFor, "登录成功", 10},
        {"wait-for 点击加载更多... 3.5", Kind::WaitFor, "点击加载更多...", 3.5},
        {"wait-for Page 2", Kind::WaitFor, "Page", 2},
        {"wait-for Page -2", Kind::WaitFor, "Page -2", 10},
        {R"(push {"type": 1, "id": "7"})", Kind::Push, R"({"type": 1, "id": "7"})"},
        {"im-status 6", Kind::ImStatus, "", 0, 0, 0, 0, 0, 6},
        {"shot out/home.png", Kind::Shot, "out/home.png"},
        {"dump", Kind::Dump, ""},
        {"frame", Kind::Frame, ""},
        {"expect 俱乐部", Kind::Expect, "俱乐部"},
        {"rotate left", Kind::Rotate, "left"},
        {"rotate right", Kind::Rotate, "right"},
        {"rotate portrait", Kind::Rotate, "portrait"},
        {"  \tsettle\r", Kind::Settle, ""},
    };
    // SCOPED_TRACE names the line in any failure; the ASSERT ends the test at the first line that
    // fails to parse, printing its error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = Script::parseLine(c.line);
        ASSERT_TRUE(result.command.has_value()) << result.error;
        EXPECT_EQ(result.command->kind, c.kind);
        EXPECT_EQ(result.command->text, c.text);
        EXPECT_DOUBLE_EQ(result.command->seconds, c.seconds);
        EXPECT_DOUBLE_EQ(result.command->x, c.x);
        EXPECT_DOUBLE_EQ(result.command->y, c.y);
        EXPECT_EQ(result.command->row, c.row);
        EXPECT_EQ(result.command->section, c.section);
        EXPECT_EQ(result.command->status, c.status);
        EXPECT_EQ(result.command->count, c.count);
    }
}

TEST(ScriptTest, SkipsBlankAndCommentLines) {
    // Blank and comment lines give neither a command nor an error; "\r" alone counts as blank.
    for (const std::string line : {"", "   ", "# a comment", "   # indented comment", "\r"}) {
        SCOPED_TRACE(line);
        const auto result = Script::parseLine(line);
        EXPECT_FALSE(result.command.has_value());
        EXPECT_TRUE(result.error.empty());
    }
}

TEST(ScriptTest, RejectsUnknownCommandsAndBadArguments) {
    // Commands match case-sensitively ("Tap"), and a comment leaves "tap" with no text. backspace
    // needs a whole count of at least 1, push takes only a JSON object, and extra words after a
    // complete command are rejected.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"tapp Go", "unknown command: tapp"},
        {"Tap Go", "unknown command: Tap"},
        {"tap", "bad arguments"},
        {"tap # nothing left", "bad arguments"},
        {"settle now", "bad arguments"},
        {"wait", "bad arguments"},
        {"wait soon", "bad arguments"},
        {"wait -1", "bad arguments"},
        {"wait 1 2", "bad arguments"},
        {"wait nan", "bad arguments"},
        {"tap-at 10", "bad arguments"},
        {"tap-at 10 y", "bad arguments"},
        {"tap-row", "bad arguments"},
        {"tap-row -1", "bad arguments"},
        {"tap-row 1.5", "bad arguments"},
        {"tap-row 1 2 3", "bad arguments"},
        {"push not json", "bad arguments"},
        {"push [1]", "bad arguments"},
        {"im-status", "bad arguments"},
        {"im-status six", "bad arguments"},
        {"focus", "bad arguments"},
        {"type", "bad arguments"},
        {"shot", "bad arguments"},
        {"expect", "bad arguments"},
        {"back now", "bad arguments"},
        {"dump all", "bad arguments"},
        {"frame 2", "bad arguments"},
        {"swipe", "bad arguments"},
        {"swipe sideways", "bad arguments"},
        {"scroll 10", "bad arguments"},
        {"swipe-row", "bad arguments"},
        {"pull-up now", "bad arguments"},
        {"wait-for", "bad arguments"},
        {"rotate", "bad arguments"},
        {"rotate upside-down", "bad arguments"},
        {"rotate left right", "bad arguments"},
        {"backspace 0", "bad arguments"},
        {"backspace -1", "bad arguments"},
        {"backspace 1.5", "bad arguments"},
        {"backspace all", "bad arguments"},
        {"backspace 1 2", "bad arguments"},
        {"sleep", "bad arguments"},
        {"sleep -1", "bad arguments"},
        {"sleep soon", "bad arguments"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const auto result = Script::parseLine(line);
        EXPECT_FALSE(result.command.has_value());
        // rfind(message, 0) == 0 only checks that the error starts with the message, so details
        // may follow it.
        EXPECT_EQ(result.error.rfind(message, 0), 0u) << result.error;
    }
}

TEST(ScriptTest, ParseNumbersCommandsByLineAndNamesTheBadLine) {
    std::istringstream good("# login\n\nfocus Phone\ntype 138 # digits\n\nexpect 138\n");
    std::string error;
    const auto commands = Script::parse(good, error);
    ASSERT_TRUE(commands.has_value()) << error;
    ASSERT_EQ(commands->size(), 3u);
    EXPECT_EQ((*commands)[0].line, 3);
    EXPECT_EQ((*commands)[1].line, 4);
    EXPECT_EQ((*commands)[1].text, "138");
    EXPECT_EQ((*commands)[2].line, 6);

    // One bad line fails the whole parse, and the error puts its line number before the parser's
    // message.
    std::istringstream bad("settle\n# fine\nwiat 2\nsettle\n");
    EXPECT_FALSE(Script::parse(bad, error).has_value());
    EXPECT_EQ(error, "line 3: unknown command: wiat");
}

}  // namespace
