/*
 * Stores UTF-8 text with attributes over ordered byte spans, while public positions are UTF-16
 * units. byteOffset and utf16Length convert between the two by walking UTF-8 lead bytes. Adding
 * attributes splits spans at the range ends so that whole spans fall inside, then merges into
 * them. runs, paragraphStyle and boundingSize read the spans back for layout.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

#include "platform/ui/TextLayout.h"

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    // Lead bytes from 0xF8 up, like continuation bytes 0x80 to 0xBF, count as single stray bytes.
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Byte offset of a UTF-16 position; a position inside a surrogate pair rounds up.
std::size_t byteOffset(const std::string& text, std::size_t utf16) {
    std::size_t byte = 0;
    std::size_t units = 0;
    while (byte < text.size() && units < utf16) {
        const std::size_t n =
            std::min(sequenceLength(static_cast<unsigned char>(text[byte])), text.size() - byte);
        // A four-byte sequence is two UTF-16 units, others one. Example: in "a", a four-byte
        // character, then "b", positions 2 and 3 both map to byte 5.
        units += n == 4 ? 2 : 1;
        byte += n;
    }
    return byte;
}

std::size_t utf16Length(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t byte = 0; byte < text.size();) {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(text[byte]));
        units += n == 4 ? 2 : 1;
        byte += n;
    }
    return units;
}

template <typename T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

}  // namespace

void TextAttributes::merge(const TextAttributes& other) {
    take(font, other.font);
    take(foregroundColor, other.foregroundColor);
    take(backgroundColor, other.backgroundColor);
    take(kern, other.kern);
    take(underlineStyle, other.underlineStyle);
    take(underlineColor, other.underlineColor);
    take(obliqueness, other.obliqueness);
    if (other.paragraphStyle)
        paragraphStyle = other.paragraphStyle;
}

AttributedString::AttributedString(std::string text, const TextAttributes& attributes)
    : m_text(std::move(text)) {
    // Empty text has no spans, so attributesAt returns empty attributes and paragraphStyle the
    // default style.
    if (!m_text.empty())
        m_spans.push_back({0, m_text.size(), attributes});
}

std::size_t AttributedString::length() const {
    return utf16Length(m_text);
}

void AttributedString::splitAt(std::size_t byte) {
    for (std::size_t i = 0; i < m_spans.size(); ++i) {
        Span& span = m_spans[i];
        // Only a span strictly containing the byte is split; a cut at an existing boundary changes
        // nothing, so spans stay contiguous and ordered.
        if (byte <= span.begin || byte >= span.end)
            continue;
        Span tail{byte, span.end, span.attributes};
        span.end = byte;
        m_spans.insert(m_spans.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
        return;
    }
}

void AttributedString::addAttributes(const TextAttributes& attributes, std::size_t location,
                                     std::size_t length) {
    const std::size_t begin = byteOffset(m_text, location);
    // The length is capped at the whole UTF-16 length and byteOffset stops at the text end, so a
    // range past the end is clipped; an empty range returns.
    const std::size_t end = byteOffset(m_text, location + std::min(length, this->length()));
    if (begin >= end)
        return;
    splitAt(begin);
    splitAt(end);
    // After the two splits, every span lies wholly inside or wholly outside [begin, end).
    for (Span& span : m_spans) {
        if (span.begin >= begin && span.end <= end)
            span.attributes.merge(attributes);
    }
}

TextAttributes AttributedString::attributesAt(std::size_t utf16Index) const {
    const std::size_t byte = byteOffset(m_text, utf16Index);
    for (const Span& span : m_spans) {
        if (byte >= span.begin && byte < span.end)
            return span.attributes;
    }
    return {};
}

std::vector<AttributedRun> AttributedString::runs() const {
    std::vector<AttributedRun> runs;
    runs.reserve(m_spans.size());
    for (const Span& span : m_spans)
        runs.push_back({m_text.substr(span.begin, span.end - span.begin), span.attributes});
    return runs;
}

ParagraphStyle AttributedString::paragraphStyle() const {
    if (m_spans.empty() || !m_spans.front().attributes.paragraphStyle)
        return {};
    return *m_spans.front().attributes.paragraphStyle;
}

Size AttributedString::boundingSize(double width) const {
    if (m_text.empty())
        return {};
    TextStyle style;
    // Only the first span's font sets the base font of the measurement.
    if (!m_spans.empty() && m_spans.front().attributes.font)
        style.font = *m_spans.front().attributes.font;
    style.width = width;
    return TextLayout(*this, style).size();
}
