#include "platform/ui/TextBlocks.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>

TextBlocks::TextBlocks(std::string_view text, const TextStyle& style) : m_style(style) {
    m_context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    TextLayout::prepareContext(m_context);
    // Laid out whole to measure; of a long text only the start keeps its layouts.
    std::size_t room = kKeptBytes;
    m_blocks = blocksOf(text, 0, text.size(), true, room);
    keep(0, m_blocks.size());
    restack(0);
}

TextBlocks::~TextBlocks() {
    m_blocks.clear();
    g_object_unref(m_context);
}

const TextLayout& TextBlocks::layoutOf(const Block& block) const {
    if (!block.layout) {
        block.layout =
            std::make_unique<TextLayout>(block.shown, m_style, TextLayout::Shared{m_context});
        m_kept += block.shown.size();
    }
    block.used = ++m_clock;
    return *block.layout;
}

void TextBlocks::letGo(const Block& block) const {
    if (!block.layout)
        return;
    block.layout.reset();
    m_kept -= block.shown.size();
}

void TextBlocks::keep(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
        const Block& block = m_blocks[i];
        block.used = ++m_clock;
        if (block.layout)
            m_kept += block.shown.size();
    }
    trim();
}

void TextBlocks::trim() const {
    if (m_kept <= kKeptBytes)
        return;
    std::vector<const Block*> kept;
    for (const Block& block : m_blocks) {
        if (block.layout)
            kept.push_back(&block);
    }
    std::sort(kept.begin(), kept.end(),
              [](const Block* a, const Block* b) { return a->used < b->used; });
    for (const Block* block : kept) {
        if (m_kept <= kKeptBytes)
            break;
        letGo(*block);
    }
}

TextBlocks::Block TextBlocks::makeBlock(std::string_view text, std::size_t start, std::size_t end,
                                        std::size_t& room) const {
    // A block's line end is where the next block starts, not a line of its own.
    std::size_t shown = end;
    if (shown > start && text[shown - 1] == '\n')
        --shown;
    if (shown > start && text[shown - 1] == '\r')
        --shown;
    Block block;
    block.start = start;
    block.length = end - start;
    block.shown = std::string(text.substr(start, shown - start));
    block.layout =
        std::make_unique<TextLayout>(block.shown, m_style, TextLayout::Shared{m_context});
    block.height = block.layout->size().height;
    if (block.shown.size() > room)
        block.layout.reset();
    else
        room -= block.shown.size();
    return block;
}

void TextBlocks::addParagraph(std::vector<Block>& blocks, std::string_view text, std::size_t start,
                              std::size_t end, std::size_t& room) const {
    // Measured whole: a short paragraph is a block, a long one shows where its lines start.
    std::size_t measured = static_cast<std::size_t>(-1);
    Block whole = makeBlock(text, start, end, measured);
    if (end - start <= kMostBlockBytes) {
        if (whole.shown.size() > room)
            whole.layout.reset();
        else
            room -= whole.shown.size();
        blocks.push_back(std::move(whole));
        return;
    }
    // Cut at starts of its wrapped lines, which a block starting there wraps the same.
    std::size_t from = start;
    for (const std::size_t lineStart : whole.layout->lineStarts()) {
        const std::size_t at = start + lineStart;
        if (at - from >= kMostBlockBytes / 2) {
            blocks.push_back(makeBlock(text, from, at, room));
            from = at;
        }
    }
    blocks.push_back(makeBlock(text, from, end, room));
}

std::vector<TextBlocks::Block> TextBlocks::blocksOf(std::string_view text, std::size_t start,
                                                    std::size_t end, bool last,
                                                    std::size_t& room) const {
    std::vector<Block> blocks;
    for (std::size_t at = start; at < end;) {
        const std::size_t paragraphEnd = std::min(endOfParagraph(text, at), end);
        addParagraph(blocks, text, at, paragraphEnd, room);
        at = paragraphEnd;
    }
    // The text's last line, empty after a line end or in an empty text, unless a
    // block after the part holds it.
    if (end == text.size() && last && (end == start || endsParagraph(text, end)))
        blocks.push_back(makeBlock(text, end, end, room));
    return blocks;
}

std::vector<std::size_t> TextBlocks::lineStartsOf(std::string_view text, std::size_t start,
                                                  std::size_t end) const {
    const TextLayout probe(std::string(text.substr(start, end - start)), m_style,
                           TextLayout::Shared{m_context});
    std::vector<std::size_t> starts = probe.lineStarts();
    // The last line is cut by `end`, and so may start elsewhere in the whole text.
    if (!starts.empty())
        starts.pop_back();
    for (std::size_t& at : starts)
        at += start;
    return starts;
}

std::size_t TextBlocks::endOfParagraph(std::string_view text, std::size_t at) {
    const std::size_t lineEnd = text.find_first_of("\r\n", at);
    if (lineEnd == text.npos)
        return text.size();
    const bool crlf =
        text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n';
    return lineEnd + (crlf ? 2 : 1);
}

bool TextBlocks::endsParagraph(std::string_view text, std::size_t at) {
    return at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r');
}

bool TextBlocks::continuesParagraph(const Block& block) {
    return block.shown.size() == block.length;
}

void TextBlocks::replace(std::string_view text, std::size_t start, std::size_t removed,
                         std::size_t inserted) {
    std::size_t first = blockAt(start);
    const std::size_t last = blockAt(start + removed);
    // A "\r" ending the block before and a "\n" the edit put after it are one line end.
    if (first > 0 && m_blocks[first].start == start && start < text.size() && text[start] == '\n' &&
        text[start - 1] == '\r')
        --first;
    const auto moved = [&](std::size_t offset) { return offset + inserted - removed; };
    for (std::size_t& at : m_pending)
        at = at >= start + removed ? moved(at) : std::min(at, start);
    std::size_t next = last + 1;
    const std::size_t end =
        std::min(moved(m_blocks[last].start + m_blocks[last].length), text.size());
    // The blocks an edit made keep their layouts: the caret is among them.
    std::size_t room = static_cast<std::size_t>(-1);
    std::vector<Block> fresh;
    for (;;) {
        const std::size_t from = m_blocks[first].start;
        fresh = blocksOf(text, from, end, next == m_blocks.size(), room);
        // An edit in a block's first line may take words onto the line above, in the
        // block before: that one is laid out too unless its last line still ends here.
        const std::vector<std::size_t> lines = fresh.front().layout->lineStarts();
        const bool firstLine = lines.size() < 2 || start < from + lines[1];
        if (first == 0 || !firstLine || !continuesParagraph(m_blocks[first - 1]))
            break;
        const Block& before = m_blocks[first - 1];
        const std::size_t above = before.start + layoutOf(before).lineStarts().back();
        const std::size_t reach = lines.size() > 2 ? lines[2] : fresh.front().shown.size();
        const std::vector<std::size_t> starts = lineStartsOf(text, above, from + reach);
        if (std::find(starts.begin(), starts.end(), from) != starts.end())
            break;
        --first;
    }
    // The next block of the paragraph starts where the edited ones ended before:
    // lay out on, block by block, until a new line starts where an old one did, as
    // from there on the lines are the same.
    std::size_t laidEnd = end;
    // Where new lines are known to start from the last block made on, to cut at.
    std::vector<std::size_t> known;
    // Where the carried lines stopped short of meeting the old ones.
    std::optional<std::size_t> stopped;
    if (continuesParagraph(fresh.back())) {
        const std::vector<std::size_t> tailLines = fresh.back().layout->lineStarts();
        // The last line may be a piece of a word cut by the block's end: from the one before.
        for (std::size_t i = 0; i + 1 < std::max<std::size_t>(tailLines.size(), 2); ++i)
            known.push_back(fresh.back().start + tailLines[i]);
        std::size_t at = known.back();
        while (laidEnd < text.size() && !endsParagraph(text, laidEnd) && next < m_blocks.size()) {
            // A key costs the same in a paragraph of any length: the rest waits.
            if (laidEnd - end >= kCarryBytes) {
                stopped = laidEnd;
                break;
            }
            const Block& old = m_blocks[next];
            const std::vector<std::size_t> oldLines = layoutOf(old).lineStarts();
            // A short look at its first lines first, which mostly settles it; then all of it.
            const std::size_t near = oldLines.size() > 2 ? oldLines[2] : old.shown.size();
            std::optional<std::size_t> met;
            for (std::size_t reach = near;; reach = old.shown.size()) {
                const std::vector<std::size_t> starts = lineStartsOf(text, at, laidEnd + reach);
                for (const std::size_t line : starts) {
                    if (line >= laidEnd &&
                        std::binary_search(oldLines.begin(), oldLines.end(), line - laidEnd)) {
                        met = line;
                        break;
                    }
                }
                for (const std::size_t line : starts) {
                    if (line > known.back())
                        known.push_back(line);
                }
                at = known.back();
                if (met || reach == old.shown.size())
                    break;
            }
            if (met && *met == laidEnd)
                break;
            if (met) {
                // From there on the old lines hold.
                for (const std::size_t line : oldLines) {
                    if (laidEnd + line > known.back())
                        known.push_back(laidEnd + line);
                }
            }
            laidEnd += old.length;
            ++next;
            if (met)
                break;
        }
    }
    if (laidEnd != end) {
        // The blocks from the last one made on, cut at lines known to start there as
        // a paragraph laid out whole is.
        std::size_t from = fresh.back().start;
        fresh.pop_back();
        for (const std::size_t line : known) {
            if (line < laidEnd && line - from >= kMostBlockBytes / 2) {
                fresh.push_back(makeBlock(text, from, line, room));
                from = line;
            }
        }
        fresh.push_back(makeBlock(text, from, laidEnd, room));
    }
    const std::size_t count = fresh.size();
    for (std::size_t i = first; i < next; ++i)
        letGo(m_blocks[i]);
    const auto begin = m_blocks.begin() + static_cast<std::ptrdiff_t>(first);
    m_blocks.erase(begin, begin + static_cast<std::ptrdiff_t>(next - first));
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(first),
                    std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    for (std::size_t i = first + count; i < m_blocks.size(); ++i)
        m_blocks[i].start = moved(m_blocks[i].start);
    restack(first);
    keep(first, first + count);
    if (stopped) {
        m_pending.insert(std::upper_bound(m_pending.begin(), m_pending.end(), *stopped), *stopped);
        m_pending.erase(std::unique(m_pending.begin(), m_pending.end()), m_pending.end());
    }
}

bool TextBlocks::continuePending(std::string_view text) {
    if (m_pending.empty())
        return false;
    const std::size_t at = m_pending.front();
    m_pending.erase(m_pending.begin());
    // Laid out again from there as after an edit there, which takes in the block
    // before when its lines do not run up to it.
    replace(text, at, 0, 0);
    return !m_pending.empty();
}

void TextBlocks::finishPending(std::string_view text) {
    while (continuePending(text)) {
    }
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
    return layoutOf(block).caretAt(index - block.start).offsetBy(0, block.top);
}

std::size_t TextBlocks::indexAt(Point point) const {
    const Block& block = m_blocks[blockAtY(point.y)];
    return block.start + layoutOf(block).indexAt({point.x, point.y - block.top});
}

std::vector<Rect> TextBlocks::rangeRects(std::size_t start, std::size_t end, double top,
                                         double bottom) const {
    std::vector<Rect> rects;
    if (end <= start)
        return rects;
    // A selection of the whole text lays out the blocks that show, not all it covers.
    std::size_t i = blockAt(start);
    if (top > m_blocks[i].top)
        i = std::max(i, blockAtY(top));
    for (; i < m_blocks.size() && m_blocks[i].start <= end && m_blocks[i].top < bottom; ++i) {
        const Block& block = m_blocks[i];
        const std::size_t from = std::max(start, block.start) - block.start;
        const std::size_t to = std::min(end, block.start + block.length) - block.start;
        for (const Rect& r : layoutOf(block).rangeRects(from, to))
            rects.push_back(r.offsetBy(0, block.top));
    }
    return rects;
}

std::pair<std::size_t, std::size_t> TextBlocks::lineAround(std::size_t index) const {
    const Block& block = m_blocks[blockAt(index)];
    const auto line = layoutOf(block).lineAround(index - block.start);
    return {block.start + line.first, block.start + line.second};
}

std::optional<std::size_t> TextBlocks::indexOnNextLine(std::size_t index, int direction) const {
    const std::size_t at = blockAt(index);
    const Block& block = m_blocks[at];
    if (const auto inBlock = layoutOf(block).indexOnNextLine(index - block.start, direction))
        return block.start + *inBlock;
    // On to the nearest line of the block above or below.
    if ((direction < 0 && at == 0) || (direction > 0 && at + 1 == m_blocks.size()))
        return std::nullopt;
    const Block& next = m_blocks[direction < 0 ? at - 1 : at + 1];
    const double x = caretAt(index).x();
    const TextLayout& layout = layoutOf(next);
    return next.start + layout.indexOnLine(direction < 0 ? layout.lineCount() - 1 : 0, x);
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
        layoutOf(block).draw(cr, {origin.x, origin.y + block.top});
    }
    trim();
}
