#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What of a text can show in a bounded number of lines: a text is laid out only up
// to that, so that laying out and painting it costs what it shows, not what it was
// given (a 4 MB name takes no more than a short one).
namespace TextBudget {

// The most of a text a layout without a limit of lines or height takes, in bytes:
// text people read and edit (a chat text, a pasted signature) shows whole, every
// line of it; only a text past any of theirs is cut.
constexpr std::size_t kMaxTextBytes = 128 * 1024;
// The widest a line without a width of its own shows on any screen (points).
constexpr double kMaxLineWidth = 4096;
// The narrowest a character is drawn, in parts of its font's size: narrower than
// any letter, digit, space or CJK character of the platform's faces.
constexpr double kNarrowestCharacter = 0.15;

// What ends a text cut short.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// The most characters a line this wide holds in a font of this size.
int charactersPerLine(double width, double fontSize);

// The start of `text` that `lines` lines of at most `perLine` characters each can
// hold: a newline ends a line; a longer line wraps where `wraps`, else it ends the
// text. Cut at a character boundary and ended with an ellipsis; a text that fits
// whole comes back as it is.
std::string shownPart(std::string_view text, int perLine, int lines, bool wraps);

// The start of `text` of at most kMaxTextBytes, cut at a character boundary and
// ended with an ellipsis; a text within comes back as it is.
std::string withinBytes(std::string_view text);

}  // namespace TextBudget
