#include "platform/ui/TextBlocks.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>

TextBlocks::TextBlocks(std::string_view text, const TextStyle& style) : m_style(style) {
    m_context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    TextLayout::prepareContext(m_context);
    m_blocks = blocksOf(text, 0, text.size());
    restack(0);
}

TextBlocks::~TextBlocks() {
    m_blocks.clear();
    g_object_unref(m_context);
}

TextBlocks::Block TextBlocks::makeBlock(std::string_view text, std::size_t start,
                                        std::size_t end) const {
    // A block's line end is where the next block starts, not a line of its own.
    std::size_t shown = end;
    if (shown > start && text[shown - 1] == '\n') {
        --shown;
        if (shown > start && text[shown - 1] == '\r')
            --shown;
    }
    Block block;
    block.start = start;
    block.length = end - start;
    block.layout = std::make_unique<TextLayout>(std::string(text.substr(start, shown - start)),
                                                m_style, TextLayout::Shared{m_context});
    block.height = block.layout->size().height;
    return block;
}

void TextBlocks::addParagraph(std::vector<Block>& blocks, std::string_view text, std::size_t start,
                              std::size_t end) const {
    Block whole = makeBlock(text, start, end);
    if (end - start <= kMostBlockBytes) {
        blocks.push_back(std::move(whole));
        return;
    }
    // Cut at starts of its wrapped lines, which a block starting there wraps the same.
    std::size_t from = start;
    for (const std::size_t lineStart : whole.layout->lineStarts()) {
        const std::size_t at = start + lineStart;
        if (at - from >= kMostBlockBytes / 2) {
            blocks.push_back(makeBlock(text, from, at));
            from = at;
        }
    }
    blocks.push_back(makeBlock(text, from, end));
}

std::vector<TextBlocks::Block> TextBlocks::blocksOf(std::string_view text, std::size_t start,
                                                    std::size_t end) const {
    std::vector<Block> blocks;
    for (std::size_t at = start; at < end;) {
        const std::size_t newline = text.find('\n', at);
        const std::size_t paragraphEnd = newline == text.npos || newline >= end ? end : newline + 1;
        addParagraph(blocks, text, at, paragraphEnd);
        at = paragraphEnd;
    }
    // The text's last line, empty after a line end or in an empty text.
    if (end == text.size() && (end == start || text[end - 1] == '\n'))
        blocks.push_back(makeBlock(text, end, end));
    return blocks;
}

void TextBlocks::replace(std::string_view text, std::size_t start, std::size_t removed,
                         std::size_t inserted) {
    const std::size_t first = blockAt(start);
    const std::size_t last = blockAt(start + removed);
    const std::size_t from = m_blocks[first].start;
    const std::size_t oldEnd = m_blocks[last].start + m_blocks[last].length;
    const std::size_t newEnd = oldEnd - removed + inserted;
    std::vector<Block> fresh = blocksOf(text, from, std::min(newEnd, text.size()));
    const auto begin = m_blocks.begin() + static_cast<std::ptrdiff_t>(first);
    m_blocks.erase(begin, begin + static_cast<std::ptrdiff_t>(last - first + 1));
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(first),
                    std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    for (std::size_t i = first + fresh.size(); i < m_blocks.size(); ++i)
        m_blocks[i].start = m_blocks[i].start - removed + inserted;
    restack(first);
}

void TextBlocks::restack(std::size_t first) {
    for (std::size_t i = first; i < m_blocks.size(); ++i)
        m_blocks[i].top = i == 0 ? 0 : m_blocks[i - 1].top + m_blocks[i - 1].height;
}

std::size_t TextBlocks::blockAt(std::size_t index) const {
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), index,
                         [](std::size_t value, const Block& block) { return value < block.start; });
    return after == m_blocks.begin() ? 0 : static_cast<std::size_t>(after - m_blocks.begin()) - 1;
}

std::size_t TextBlocks::blockAtY(double y) const {
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), y,
                         [](double value, const Block& block) { return value < block.top; });
    return after == m_blocks.begin() ? 0 : static_cast<std::size_t>(after - m_blocks.begin()) - 1;
}

Size TextBlocks::size() const {
    const Block& last = m_blocks.back();
    return {m_style.width, last.top + last.height};
}

Rect TextBlocks::caretAt(std::size_t index) const {
    const Block& block = m_blocks[blockAt(index)];
    return block.layout->caretAt(index - block.start).offsetBy(0, block.top);
}

std::size_t TextBlocks::indexAt(Point point) const {
    const Block& block = m_blocks[blockAtY(point.y)];
    return block.start + block.layout->indexAt({point.x, point.y - block.top});
}

std::vector<Rect> TextBlocks::rangeRects(std::size_t start, std::size_t end) const {
    std::vector<Rect> rects;
    if (end <= start)
        return rects;
    for (std::size_t i = blockAt(start); i < m_blocks.size() && m_blocks[i].start <= end; ++i) {
        const Block& block = m_blocks[i];
        const std::size_t from = std::max(start, block.start) - block.start;
        const std::size_t to = std::min(end, block.start + block.length) - block.start;
        for (const Rect& r : block.layout->rangeRects(from, to))
            rects.push_back(r.offsetBy(0, block.top));
    }
    return rects;
}

std::pair<std::size_t, std::size_t> TextBlocks::lineAround(std::size_t index) const {
    const Block& block = m_blocks[blockAt(index)];
    const auto line = block.layout->lineAround(index - block.start);
    return {block.start + line.first, block.start + line.second};
}

std::optional<std::size_t> TextBlocks::indexOnNextLine(std::size_t index, int direction) const {
    const std::size_t at = blockAt(index);
    const Block& block = m_blocks[at];
    if (const auto inBlock = block.layout->indexOnNextLine(index - block.start, direction))
        return block.start + *inBlock;
    // On to the nearest line of the block above or below.
    if ((direction < 0 && at == 0) || (direction > 0 && at + 1 == m_blocks.size()))
        return std::nullopt;
    const Block& next = m_blocks[direction < 0 ? at - 1 : at + 1];
    const double x = caretAt(index).x();
    return next.start +
           next.layout->indexOnLine(direction < 0 ? next.layout->lineCount() - 1 : 0, x);
}

void TextBlocks::draw(cairo_t* cr, Point origin) const {
    // The blocks share a context: in step with the target's scale and turn once.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const std::array<double, 4> linear{matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    if (linear != m_matched) {
        m_matched = linear;
        pango_cairo_update_context(cr, m_context);
    }
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    // A line's ink may stand out of its block by about a line.
    const double margin = TextMeasure::lineHeight(m_style.font);
    for (std::size_t i = blockAtY(clipTop - origin.y - margin); i < m_blocks.size(); ++i) {
        const Block& block = m_blocks[i];
        if (origin.y + block.top > clipBottom + margin)
            break;
        block.layout->draw(cr, {origin.x, origin.y + block.top});
    }
}
