/*
 * Bounds how much of a text is laid out: an overestimate of characters per line, a walk that cuts
 * after what some lines could show, and a plain byte cap, each cut on a code point boundary.
 */
#include "platform/ui/TextBudget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Utf8.h"

namespace TextBudget {

int charactersPerLine(double width, double fontSize) {
    const double narrowest = std::max(fontSize, 1.0) * kNarrowestCharacter;
    // Dividing by a width narrower than any glyph overestimates, and the extra one covers a partly
    // shown character: width 100 at size 10 gives ceil(100 / 1.5) + 1 = 68.
    const double count = std::ceil(std::max(width, 0.0) / narrowest) + 1;
    return static_cast<int>(std::min(count, static_cast<double>(std::numeric_limits<int>::max())));
}

std::string shownPart(std::string_view text, int perLine, int lines, bool wraps) {
    perLine = std::max(perLine, 1);
    lines = std::max(lines, 1);
    // No more bytes than the characters that could show: nothing to count.
    if (text.size() <= static_cast<std::size_t>(perLine) && text.find('\n') == text.npos)
        return std::string(text);
    int line = 0;
    int column = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Utf8::isContinuation(text[i]))
            continue;
        bool ends = false;
        if (text[i] == '\n') {
            column = 0;
            // The last line's newline ends the text when more follows it.
            ends = ++line == lines && i + 1 < text.size();
        } else if (++column > perLine) {
            ends = !wraps || ++line == lines;
            column = 1;
        }
        if (ends) {
            return std::string(text.substr(0, i)) + kEllipsis;
        }
    }
    return std::string(text);
}

std::string withinBytes(std::string_view text) {
    if (text.size() <= kMaxTextBytes)
        return std::string(text);
    std::size_t end = kMaxTextBytes;
    // text[end] is the first byte dropped; backing up past continuation bytes keeps a code point
    // from being split.
    while (end > 0 && Utf8::isContinuation(text[end]))
        --end;
    return std::string(text.substr(0, end)) + kEllipsis;
}

}  // namespace TextBudget
