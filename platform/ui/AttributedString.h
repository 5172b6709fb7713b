#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"

// How the lines of a paragraph are set. Zero minimum and maximum line heights leave
// the font's own line height.
struct ParagraphStyle {
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    TextAlignment alignment = TextAlignment::Left;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    bool operator==(const ParagraphStyle&) const = default;
};
using ParagraphStylePtr = std::shared_ptr<ParagraphStyle>;

// The attributes of a range of text; unset ones fall back to the label's own.
// The paragraph style is shared, so a change to it shows in every holder.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<double> kern;
    std::optional<int> underlineStyle;  // 0 none, 1 single, 2 thick, 9 double
    std::optional<Color> underlineColor;
    std::optional<double> obliqueness;
    ParagraphStylePtr paragraphStyle;

    // Sets every attribute that `other` sets.
    void merge(const TextAttributes& other);
};

// A piece of the text with one set of attributes.
struct AttributedRun {
    std::string text;
    TextAttributes attributes;
};

// Text with attributes over ranges counted in UTF-16 units, as the platform counts.
class AttributedString {
public:
    explicit AttributedString(std::string text = {}, const TextAttributes& attributes = {});

    const std::string& string() const { return m_text; }
    std::size_t length() const;
    // Ranges past the end are clipped.
    void addAttributes(const TextAttributes& attributes, std::size_t location, std::size_t length);
    TextAttributes attributesAt(std::size_t utf16Index) const;

    // The text cut where its attributes change, and the paragraph style of its first
    // character (one style for the whole block).
    std::vector<AttributedRun> runs() const;
    ParagraphStyle paragraphStyle() const;

    // Laid out for `width` (0: unbounded) with unbounded height.
    Size boundingSize(double width) const;

private:
    struct Span {
        std::size_t begin;  // UTF-8 bytes
        std::size_t end;
        TextAttributes attributes;
    };
    void splitAt(std::size_t byte);

    std::string m_text;
    std::vector<Span> m_spans;
};
