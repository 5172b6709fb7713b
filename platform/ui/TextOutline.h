#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Font.h"

// The glyph outlines of a text as straight lines (curves flattened), in drawing
// order, for drawing the text stroke by stroke.
class TextOutline {
public:
    struct Line {
        Point from;
        Point to;
    };

    TextOutline() = default;
    // The outline of one line of text in the font, its ink centred in the box.
    static TextOutline centred(const std::string& text, const Font& font, Size box);

    const std::vector<Line>& lines() const { return m_lines; }
    bool empty() const { return m_lines.empty(); }
    // The lengths of all lines added up.
    double length() const { return m_length; }

private:
    std::vector<Line> m_lines;
    double m_length = 0;
};
