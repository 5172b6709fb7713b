/*
 * Parses driver scripts line by line into ScriptCommands. Each line loses its comment and outer
 * blanks. Its first word is looked up in a table that gives the command kind and the shape of its
 * arguments, and readArguments checks the rest of the line against that shape and fills the
 * command's fields. parse numbers lines from 1, skips blank and comment-only lines, and stops at
 * the first error, returning no commands at all.
 */
#include "platform/host/Script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/foundation/Value.h"
#include "platform/host/StrictNumber.h"

namespace {

using Kind = ScriptCommand::Kind;

// CR counts as blank, so the CR that getline leaves at the end of each CRLF line is trimmed away.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string withoutComment(const std::string& line) {
    // A '#' starts a comment only at the line start or after a blank, so in "expect a#1 #done"
    // only "#done" is dropped.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1])))
            return line.substr(0, i);
    }
    return line;
}

// Splits on any whitespace; a run of blanks gives no empty words.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// The shape of a command's arguments, chosen per command name in syntaxes().
enum class Arguments {
    None,
    Text,
    Json,
    Seconds,
    Point,
    Row,
    Status,
    Direction,
    TextAndSeconds,
    Orientation,
    Count
};

// The time limit wait-for uses when its line gives none.
constexpr double kDefaultWaitForSeconds = 10;

struct Syntax {
    Kind kind;
    Arguments arguments;
};

const std::map<std::string, Syntax>& syntaxes() {
    static const std::map<std::string, Syntax> table = {
        {"settle", {Kind::Settle, Arguments::None}},
        {"wait", {Kind::Wait, Arguments::Seconds}},
        {"tap", {Kind::Tap, Arguments::Text}},
        {"tap-at", {Kind::TapAt, Arguments::Point}},
        {"tap-row", {Kind::TapRow, Arguments::Row}},
        {"focus", {Kind::Focus, Arguments::Text}},
        {"type", {Kind::Type, Arguments::Text}},
        {"backspace", {Kind::Backspace, Arguments::Count}},
        {"return", {Kind::Return, Arguments::None}},
        {"back", {Kind::Back, Arguments::None}},
        {"pull", {Kind::Pull, Arguments::None}},
        {"pull-up", {Kind::PullUp, Arguments::None}},
        {"swipe", {Kind::Swipe, Arguments::Direction}},
        {"scroll", {Kind::Scroll, Arguments::Point}},
        {"swipe-row", {Kind::SwipeRow, Arguments::Row}},
        {"wait-for", {Kind::WaitFor, Arguments::TextAndSeconds}},
        {"push", {Kind::Push, Arguments::Json}},
        {"im-status", {Kind::ImStatus, Arguments::Status}},
        {"shot", {Kind::Shot, Arguments::Text}},
        {"frame", {Kind::Frame, Arguments::None}},
        {"dump", {Kind::Dump, Arguments::None}},
        {"expect", {Kind::Expect, Arguments::Text}},
        {"rotate", {Kind::Rotate, Arguments::Orientation}},
        {"sleep", {Kind::Sleep, Arguments::Seconds}},
    };
    return table;
}

// Fills the command's arguments from the rest of the line; false when they are bad.
bool readArguments(Arguments arguments, const std::string& rest, ScriptCommand& command) {
    // The number shapes read the words in parts; the text shapes take rest whole, with its inner
    // blanks kept.
    const auto parts = words(rest);
    switch (arguments) {
        case Arguments::None:
            // A command without arguments rejects any trailing text: "settle now" is a bad line.
            return rest.empty();
        case Arguments::Text:
            command.text = rest;
            return !rest.empty();
        case Arguments::Json:
            command.text = rest;
            // push must carry a JSON object; an array or a bare value is rejected.
            return Value::parseJson(rest).isDictionary();
        case Arguments::Seconds: {
            // Takes exactly one non-negative number: "wait 0.5" passes, while "wait -1" and "wait
            // 1 2" do not.
            const auto seconds = parts.size() == 1 ? StrictNumber::real(parts[0]) : std::nullopt;
            if (!seconds || *seconds < 0)
                return false;
            command.seconds = *seconds;
            return true;
        }
        case Arguments::Point: {
            if (parts.size() != 2)
                return false;
            const auto x = StrictNumber::real(parts[0]), y = StrictNumber::real(parts[1]);
            if (!x || !y)
                return false;
            command.x = *x;
            command.y = *y;
            return true;
        }
        case Arguments::Row: {
            if (parts.empty() || parts.size() > 2)
                return false;
            const auto row = StrictNumber::integer(parts[0]);
            // Section defaults to 0: "tap-row 3" is row 3 of section 0.
            const auto section =
                parts.size() == 2 ? StrictNumber::integer(parts[1]) : std::optional<int>(0);
            if (!row || !section || *row < 0 || *section < 0)
                return false;
            command.row = *row;
            command.section = *section;
            return true;
        }
        case Arguments::Direction:
            command.text = rest;
            return rest == "left" || rest == "right" || rest == "up" || rest == "down";
        case Arguments::TextAndSeconds: {
            // A last word that is a number is the time limit; the rest is the text.
            command.text = rest;
            command.seconds = kDefaultWaitForSeconds;
            // For example, "Done 5" gives the text Done with 5 seconds, and "Done now" keeps the
            // whole text with 10 seconds. A single word such as "5" has no blank, so it is the
            // text, with 10 seconds.
            const auto blank = rest.find_last_of(" \t");
            if (blank == std::string::npos)
                return !rest.empty();
            const auto seconds = StrictNumber::real(rest.substr(blank + 1));
            // A last word that is not a non-negative number stays in the text, and the line still
            // parses.
            if (!seconds || *seconds < 0)
                return true;
            command.text = trim(rest.substr(0, blank));
            command.seconds = *seconds;
            return true;
        }
        case Arguments::Orientation:
            command.text = rest;
            return rest == "left" || rest == "right" || rest == "portrait";
        case Arguments::Count: {
            // One press unless a count is given.
            if (parts.size() > 1)
                return false;
            const auto count =
                parts.empty() ? std::optional<int>(1) : StrictNumber::integer(parts[0]);
            // "backspace" alone is one press; "backspace 0" and "backspace 2 3" are bad.
            if (!count || *count < 1)
                return false;
            command.count = *count;
            return true;
        }
        case Arguments::Status: {
            const auto status = parts.size() == 1 ? StrictNumber::integer(parts[0]) : std::nullopt;
            if (!status)
                return false;
            command.status = *status;
            return true;
        }
    }
    // Only reached for a value outside the enum.
    return false;
}

}  // namespace

// The command name runs up to the first blank; rest is trimmed again, so extra blanks between the
// name and its arguments do not count.
Script::LineResult Script::parseLine(const std::string& line) {
    const std::string content = trim(withoutComment(line));
    // A blank or comment-only line gives neither a command nor an error.
    if (content.empty())
        return {};
    std::size_t split = 0;
    while (split < content.size() && !isBlank(content[split]))
        ++split;
    const std::string name = content.substr(0, split);
    const std::string rest = trim(content.substr(split));

    const auto found = syntaxes().find(name);
    if (found == syntaxes().end())
        return {std::nullopt, "unknown command: " + name};
    ScriptCommand command;
    command.kind = found->second.kind;
    if (!readArguments(found->second.arguments, rest, command)) {
        return {std::nullopt, "bad arguments: " + content};
    }
    return {command, {}};
}

std::optional<std::vector<ScriptCommand>> Script::parse(std::istream& in, std::string& error) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        LineResult result = parseLine(line);
        // parseLine sets at most one of command and error; when it sets neither, the line is
        // skipped.
        if (!result.error.empty()) {
            error = "line " + std::to_string(number) + ": " + result.error;
            return std::nullopt;
        }
        if (!result.command)
            continue;
        // line is the 1-based line number in the input, skipped lines included: a command after
        // two comment lines gets 3.
        result.command->line = number;
        commands.push_back(*result.command);
    }
    return commands;
}
