#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// Where a caret may stand in a text and where its words begin and end, as pango
// finds them: a caret moves by whole characters (a CJK character, an emoji with its
// modifiers, a letter with its accents). Offsets are bytes of the UTF-8 text.
class TextBoundaries {
public:
    // Every code point a stop, for text shown as one dot a code point.
    enum class Stops { Characters, CodePoints };
    // How far from the offset asked about the text is read, either way (bytes): far
    // more than any character's cluster, so a key in a long text reads what is near it.
    static constexpr std::size_t kReach = 1024;

    // The boundaries of the part of `text` around `around`: from the start of its
    // paragraph or kReach before it, to the end of its paragraph or kReach after it.
    TextBoundaries(std::string_view text, std::size_t around, Stops stops = Stops::Characters);

    // The stop before the offset (0 at the start) and after it (the end at the end).
    std::size_t previousStop(std::size_t offset) const;
    std::size_t nextStop(std::size_t offset) const;
    // The nearest stop at or before the offset.
    std::size_t stopAtOrBefore(std::size_t offset) const;
    // The word the offset lies in or ends; else the character after it.
    std::pair<std::size_t, std::size_t> wordAt(std::size_t offset) const;

    // The bytes of text all boundaries have read, to check what a key costs.
    static std::size_t bytesRead();

private:
    struct Position {
        std::size_t offset;
        bool stop;
        bool wordStart;
        bool wordEnd;
    };
    // One position before each code point of the part read and one at its end.
    std::vector<Position> m_positions;
    // The index of the position at or before the offset.
    std::size_t indexOf(std::size_t offset) const;
};
