#pragma once

#include <litehtml/litehtml.h>

#include <cstddef>
#include <memory>
#include <string>

#include "platform/web/PageWork.h"

// What one page may take of the layout engine, so that a small hostile page cannot
// take the memory and the time: its elements (tags and words), its tables' grids
// and their nesting, the size of its fonts, the work of styling and laying it out.
// A page past a budget of size shows what fits: elements past the count are left
// out, rows past a page's table cells and tables nested too deep are dropped. A page
// past its work is not shown (PageWork). The page's container asks it for each element.
class PageBudget {
public:
    // The page's work measured on this processor clock (the thread's unless given).
    explicit PageBudget(PageWork::Clock clock = {})
        : m_work(std::make_shared<PageWork>(std::move(clock))) {}

    // Tags and words (each word and space of a text is an element of its own).
    static constexpr std::size_t kMaxElements = 20000;
    // Grid cells (rows by columns) of all the page's tables.
    static constexpr std::size_t kMaxTableCells = 100000;
    // Tables inside tables: each level lays its cells out again.
    static constexpr int kMaxTableDepth = 4;
    // As HTML clamps a cell's spans.
    static constexpr int kMaxColspan = 1000;
    static constexpr int kMaxRowspan = 65534;
    // Pixels; larger text is drawn at this size.
    static constexpr int kMaxFontSize = 200;
    // Sizes up to this many pixels are drawn as asked; larger ones in steps, so that
    // a page of thousands of sizes loads a few dozen fonts.
    static constexpr int kExactFontSizes = 32;
    // Bytes of HTML a page is read from; the rest is left out.
    static constexpr std::size_t kMaxPageBytes = 1u << 20;
    // Bytes of the style sheets a page links and imports, all together (each is
    // parsed whole before any is applied); the rest is left out.
    static constexpr std::size_t kMaxStyleSheetBytes = 1u << 20;

    // The element litehtml makes for a tag, one that holds the budget: its own kind
    // counting its work, the root (which also keeps the tables within theirs before
    // they are built), an empty element that takes no children once the count is
    // spent, or null for litehtml's own (text-only elements).
    litehtml::element::ptr element(const char* tag, const std::shared_ptr<litehtml::document>& doc);
    // Whether one more word or space of text fits.
    bool admitsWord();
    bool isSpent() const { return m_elements >= kMaxElements; }
    PageWork& work() { return *m_work; }
    const PageWork& work() const { return *m_work; }

    // The size and weight a font is drawn at: exact for the sizes of text, in steps
    // above; the weights the platform's faces have (light, regular, bold).
    static int fontSize(int size);
    static int fontWeight(int weight);
    // The start of a page's HTML within kMaxPageBytes, cut at a character boundary.
    static std::string limitedBytes(std::string html);
    // The start of a sheet the page links or imports within what is left of
    // kMaxStyleSheetBytes, cut at a character boundary.
    std::string styleSheetWithin(std::string css);

private:
    std::size_t m_elements = 0;
    std::size_t m_styleSheetBytes = 0;
    // Shared with the page's elements, which count their work in it.
    std::shared_ptr<PageWork> m_work;
};
