#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/TextLayout.h"

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

// A long text laid out a block at a time, so that an edit lays out again only the
// blocks it touched, and those after whose lines it moved (the lines break as in
// the text laid out anew), and painting costs the blocks that show: a block is a
// paragraph, and a paragraph longer than kMostBlockBytes is cut into blocks at
// starts of its wrapped lines. Each block keeps its height; the layouts of the
// blocks used last are kept, up to kKeptBytes of their text, and the others laid
// out again when next shown, so a text of any length holds its layouts within a
// budget. Offsets are bytes of the whole text; points are from the top-left of the
// whole block stack. An edit carries the moved lines into the blocks after it only
// so far (kCarryBytes); when they have not met the old lines by then, the rest of
// the paragraph is left pending and brought in step a slice at a time by
// continuePending(): the pending blocks show their old wrapping of the same text
// meanwhile, each a layout of its own, so points and offsets on them agree with what
// is drawn.
class TextBlocks {
public:
    // The most a block holds, in bytes, unless a line of it is longer.
    static constexpr std::size_t kMostBlockBytes = 4096;
    // The most text whose layouts are kept, in bytes.
    static constexpr std::size_t kKeptBytes = 256 * 1024;
    // How much text past an edit, and in a slice of pending work, the moved lines
    // are carried into at once: more than a screen.
    static constexpr std::size_t kCarryBytes = 8 * 1024;

    TextBlocks(std::string_view text, const TextStyle& style);
    ~TextBlocks();
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    // The bytes [start, start + removed) of the text laid out became
    // [start, start + inserted) of `text`.
    void replace(std::string_view text, std::size_t start, std::size_t removed,
                 std::size_t inserted);

    // Whether lines an edit moved are still to be carried on.
    bool hasPending() const { return !m_pending.empty(); }
    // Carries them on through about kCarryBytes more of `text`, the text laid out;
    // returns whether some are left.
    bool continuePending(std::string_view text);
    // Carries them on to the end.
    void finishPending(std::string_view text);

    // The height of all blocks; the width is the style's.
    Size size() const;
    // As TextLayout's, over the whole text.
    Rect caretAt(std::size_t index) const;
    std::size_t indexAt(Point point) const;
    // Those of the blocks that meet the band [top, bottom) of the stack only, when given.
    std::vector<Rect> rangeRects(std::size_t start, std::size_t end,
                                 double top = -std::numeric_limits<double>::infinity(),
                                 double bottom = std::numeric_limits<double>::infinity()) const;
    std::pair<std::size_t, std::size_t> lineAround(std::size_t index) const;
    std::optional<std::size_t> indexOnNextLine(std::size_t index, int direction) const;
    // Paints the blocks that meet the clip, the stack's top-left at origin.
    void draw(cairo_t* cr, Point origin) const;
    // The bytes of text whose layouts are kept now.
    std::size_t keptBytes() const { return m_kept; }

private:
    struct Block {
        // Where it starts in the text and the bytes it covers, its line end included.
        std::size_t start = 0;
        std::size_t length = 0;
        double top = 0;
        double height = 0;
        // The text laid out: the block without its line end.
        std::string shown;
        // Its layout, none once let go; and when it was last used.
        mutable std::unique_ptr<TextLayout> layout;
        mutable std::uint64_t used = 0;
    };
    // The blocks of the part [start, end) of the text, measured, the text's last
    // (empty) line with them when `last`; those that fit in `room` bytes of text
    // keep their layouts, taking it.
    std::vector<Block> blocksOf(std::string_view text, std::size_t start, std::size_t end,
                                bool last, std::size_t& room) const;
    // Appends the blocks of one paragraph (its line end included).
    void addParagraph(std::vector<Block>& blocks, std::string_view text, std::size_t start,
                      std::size_t end, std::size_t& room) const;
    // Where the lines of the text laid out from the line start `start` up to `end`
    // start, but the last, which `end` may cut.
    std::vector<std::size_t> lineStartsOf(std::string_view text, std::size_t start,
                                          std::size_t end) const;
    // Where the paragraph from `at` ends: after its line end, which is "\n", "\r\n" or
    // a lone "\r" (each breaks a pango layout's paragraphs), else at the text's end.
    static std::size_t endOfParagraph(std::string_view text, std::size_t at);
    // Whether the bytes before `at` end a paragraph (a "\r" there is never half a "\r\n").
    static bool endsParagraph(std::string_view text, std::size_t at);
    // The block ends inside its paragraph, the next block going on with it.
    static bool continuesParagraph(const Block& block);
    Block makeBlock(std::string_view text, std::size_t start, std::size_t end,
                    std::size_t& room) const;
    // The block's layout, laid out again when it was let go.
    const TextLayout& layoutOf(const Block& block) const;
    // Counts the kept layouts of the blocks [first, end), just made, as used now;
    // lets go of those used longest ago past the budget.
    void keep(std::size_t first, std::size_t end);
    void letGo(const Block& block) const;
    void trim() const;
    // The index of the block holding an offset, and the one at a height.
    std::size_t blockAt(std::size_t index) const;
    std::size_t blockAtY(double y) const;
    // Places the blocks from `first` on after those before.
    void restack(std::size_t first);

    TextStyle m_style;
    PangoContext* m_context = nullptr;
    std::vector<Block> m_blocks;
    // The target's scale and turn the context was last brought in step with.
    mutable std::optional<std::array<double, 4>> m_matched;
    mutable std::size_t m_kept = 0;
    mutable std::uint64_t m_clock = 0;
    // Offsets, ascending, from which the blocks of a paragraph may not break as
    // the text laid out anew; those before the first do.
    std::vector<std::size_t> m_pending;
};
