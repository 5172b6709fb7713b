#include "platform/ui/TextBoundaries.h"

#include <pango/pango.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/foundation/Utf8.h"

namespace {

std::atomic<std::size_t> g_bytesRead{0};

// Whether the code point before `pos` is a regional indicator (half a flag).
bool regionalIndicatorBefore(std::string_view text, std::size_t pos) {
    // U+1F1E6..U+1F1FF: F0 9F 87 A6..BF.
    return pos >= 4 && static_cast<unsigned char>(text[pos - 4]) == 0xF0 &&
           static_cast<unsigned char>(text[pos - 3]) == 0x9F &&
           static_cast<unsigned char>(text[pos - 2]) == 0x87 &&
           static_cast<unsigned char>(text[pos - 1]) >= 0xA6 &&
           static_cast<unsigned char>(text[pos - 1]) <= 0xBF;
}

// Where the part read around `at` starts: after the newline before the character
// before it, else kReach before it at a code point, moved back over flags, whose
// halves pair up from the start of their run.
std::size_t partStart(std::string_view text, std::size_t at) {
    const std::size_t floor = at > TextBoundaries::kReach ? at - TextBoundaries::kReach : 0;
    const std::size_t newline = at < 2 ? text.npos : text.rfind('\n', at - 2);
    if (newline != text.npos && newline + 1 >= floor)
        return newline + 1;
    std::size_t start = floor;
    while (start > 0 && Utf8::isContinuation(text[start]))
        --start;
    while (regionalIndicatorBefore(text, start))
        start -= 4;
    return start;
}

// Where it ends: after the newline at or after `at`, else kReach after it.
std::size_t partEnd(std::string_view text, std::size_t at) {
    const std::size_t ceiling = std::min(text.size(), at + TextBoundaries::kReach);
    const std::size_t newline = text.find('\n', at);
    if (newline != text.npos && newline < ceiling)
        return newline + 1;
    std::size_t end = ceiling;
    while (end < text.size() && Utf8::isContinuation(text[end]))
        ++end;
    return end;
}

}  // namespace

TextBoundaries::TextBoundaries(std::string_view whole, std::size_t around, Stops stops) {
    around = std::min(around, whole.size());
    const std::size_t base = partStart(whole, around);
    const std::string_view text = whole.substr(base, partEnd(whole, around) - base);
    g_bytesRead.fetch_add(text.size(), std::memory_order_relaxed);
    std::vector<std::size_t> offsets;
    for (std::size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        Utf8::next(text, pos);
    }
    offsets.push_back(text.size());
    // Pango reads valid UTF-8 only; a malformed byte stands for one character there.
    std::string valid;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        std::size_t pos = offsets[i];
        Utf8::append(valid, Utf8::next(text, pos));
    }
    std::vector<PangoLogAttr> attrs(offsets.size());
    pango_get_log_attrs(valid.data(), static_cast<int>(valid.size()), -1,
                        pango_language_get_default(), attrs.data(), static_cast<int>(attrs.size()));
    m_positions.reserve(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const bool edge = i == 0 || i + 1 == offsets.size();
        const bool stop = edge || stops == Stops::CodePoints || attrs[i].is_cursor_position;
        m_positions.push_back(
            {base + offsets[i], stop, attrs[i].is_word_start != 0, attrs[i].is_word_end != 0});
    }
}

std::size_t TextBoundaries::bytesRead() {
    return g_bytesRead.load(std::memory_order_relaxed);
}

std::size_t TextBoundaries::indexOf(std::size_t offset) const {
    const auto after = std::upper_bound(
        m_positions.begin(), m_positions.end(), offset,
        [](std::size_t value, const Position& position) { return value < position.offset; });
    return after == m_positions.begin() ? 0
                                        : static_cast<std::size_t>(after - m_positions.begin()) - 1;
}

std::size_t TextBoundaries::stopAtOrBefore(std::size_t offset) const {
    for (std::size_t i = indexOf(offset);; --i) {
        if (m_positions[i].stop || i == 0)
            return m_positions[i].offset;
    }
}

std::size_t TextBoundaries::previousStop(std::size_t offset) const {
    const std::size_t at = stopAtOrBefore(offset);
    if (at < offset)
        return at;
    std::size_t i = indexOf(at);
    while (i > 0 && !m_positions[--i].stop) {
    }
    return m_positions[i].offset;
}

std::size_t TextBoundaries::nextStop(std::size_t offset) const {
    std::size_t i = indexOf(offset);
    while (i + 1 < m_positions.size() && !m_positions[++i].stop) {
    }
    return m_positions[i].offset;
}

std::pair<std::size_t, std::size_t> TextBoundaries::wordAt(std::size_t offset) const {
    const std::size_t at = indexOf(offset);
    // The word around the offset: a start at or before it with no end between.
    std::size_t start = at;
    while (!m_positions[start].wordStart && start > 0 &&
           !(m_positions[start].wordEnd && start < at)) {
        --start;
    }
    if (m_positions[start].wordStart && start + 1 < m_positions.size()) {
        std::size_t end = start + 1;
        while (end + 1 < m_positions.size() && !m_positions[end].wordEnd)
            ++end;
        if (end >= at)
            return {m_positions[start].offset, m_positions[end].offset};
    }
    // Between words: the character after the offset, or before it at the end.
    const std::size_t from = stopAtOrBefore(offset);
    const std::size_t to = nextStop(from);
    if (to > from)
        return {from, to};
    return {previousStop(from), from};
}
