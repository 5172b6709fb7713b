#include "platform/web/PageBudget.h"

// litehtml's element headers need its main header first.
// clang-format off
#include <litehtml/el_comment.h>
#include <litehtml/html_tag.h>
// clang-format on

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/foundation/Utf8.h"
#include "platform/web/CountedElement.h"

namespace {

using litehtml::element;

bool isOneOf(litehtml::style_display display, std::initializer_list<litehtml::style_display> all) {
    return std::find(all.begin(), all.end(), display) != all.end();
}

bool isTable(const element& el) {
    return isOneOf(el.get_display(), {litehtml::display_table, litehtml::display_inline_table});
}

bool isRowGroup(const element& el) {
    return isOneOf(el.get_display(),
                   {litehtml::display_table_row_group, litehtml::display_table_header_group,
                    litehtml::display_table_footer_group});
}

// The descendants of `from` that a table's grid takes as its rows (or a row's
// cells), looking inside row groups as the engine does.
void collect(const element::ptr& from, litehtml::style_display kind,
             std::vector<element::ptr>& out) {
    for (std::size_t i = 0; i < from->get_children_count(); ++i) {
        const element::ptr child = from->get_child(static_cast<int>(i));
        if (child->get_display() == kind)
            out.push_back(child);
        else if (isRowGroup(*child))
            collect(child, kind, out);
    }
}

// A span attribute within HTML's bounds (0 where HTML reads it so, for rowspan).
void clampSpan(element& cell, const char* name, int lowest, int highest) {
    const char* value = cell.get_attr(name);
    if (!value)
        return;
    const long read = std::strtol(value, nullptr, 10);
    const long clamped = std::clamp<long>(read, lowest, highest);
    if (clamped != read || std::to_string(clamped) != value)
        cell.set_attr(name, std::to_string(clamped).c_str());
}

int span(const element& cell, const char* name) {
    const char* value = cell.get_attr(name);
    return value ? std::atoi(value) : 1;
}

// Lays out the grid of one table as the engine will, row by row, and drops the
// rows past the cells left; returns the cells the kept rows take.
std::size_t keepRowsWithin(const element::ptr& table, std::size_t cellsLeft) {
    std::vector<element::ptr> rows;
    collect(table, litehtml::display_table_row, rows);
    // The rows still covered by a cell above, by column (the cell's first column).
    std::vector<int> coveredFor;
    std::size_t keptColumns = 0;
    std::size_t kept = 0;
    for (; kept < rows.size(); ++kept) {
        std::vector<element::ptr> cells;
        collect(rows[kept], litehtml::display_table_cell, cells);
        std::size_t column = 0;
        const auto skipCovered = [&] {
            while (column < coveredFor.size() && coveredFor[column] > 0)
                ++column;
        };
        std::vector<int> next(coveredFor.size());
        for (std::size_t c = 0; c < coveredFor.size(); ++c)
            next[c] = std::max(0, coveredFor[c] - 1);
        for (const auto& cell : cells) {
            clampSpan(*cell, "colspan", 1, PageBudget::kMaxColspan);
            clampSpan(*cell, "rowspan", 0, PageBudget::kMaxRowspan);
            skipCovered();
            const int rowspan = span(*cell, "rowspan");
            if (next.size() <= column)
                next.resize(column + 1);
            next[column] = std::max(next[column], rowspan - 1);
            column += static_cast<std::size_t>(std::max(1, span(*cell, "colspan")));
        }
        skipCovered();
        const std::size_t columns = std::max({keptColumns, column, coveredFor.size()});
        if ((kept + 1) * columns > cellsLeft)
            break;
        keptColumns = columns;
        coveredFor = std::move(next);
    }
    for (std::size_t i = kept; i < rows.size(); ++i) {
        if (const element::ptr parent = rows[i]->parent())
            parent->removeChild(rows[i]);
    }
    return kept * keptColumns;
}

// The root of a page: before the engine builds the tables' grids, it keeps each
// within the page's cells and drops tables nested too deep.
class BoundedRoot final : public CountedElement<litehtml::html_tag> {
public:
    using CountedElement::CountedElement;

    void init() override {
        std::size_t cellsLeft = PageBudget::kMaxTableCells;
        struct Visit {
            element::ptr el;
            int tables;  // tables around it, itself included
        };
        std::vector<Visit> stack{{shared_from_this(), 0}};
        while (!stack.empty()) {
            const Visit visit = stack.back();
            stack.pop_back();
            int tables = visit.tables;
            if (isTable(*visit.el)) {
                if (++tables > PageBudget::kMaxTableDepth) {
                    if (const element::ptr parent = visit.el->parent())
                        parent->removeChild(visit.el);
                    continue;
                }
                cellsLeft -= keepRowsWithin(visit.el, cellsLeft);
            }
            for (std::size_t i = visit.el->get_children_count(); i-- > 0;)
                stack.push_back({visit.el->get_child(static_cast<int>(i)), tables});
        }
        CountedElement::init();
    }
};

}  // namespace

litehtml::element::ptr PageBudget::element(const char* tag,
                                           const std::shared_ptr<litehtml::document>& doc) {
    if (m_elements++ == 0 && tag && std::string_view(tag) == "html")
        return std::make_shared<BoundedRoot>(doc, m_work);
    if (m_elements > kMaxElements)
        return std::make_shared<litehtml::el_comment>(doc);
    return countedElement(tag ? tag : "", doc, m_work);
}

bool PageBudget::admitsWord() {
    return m_elements++ < kMaxElements;
}

int PageBudget::fontSize(int size) {
    if (size <= kExactFontSizes)
        return std::max(size, 1);
    size = std::min(size, kMaxFontSize);
    const int step = size <= 2 * kExactFontSizes ? 4 : 8;
    return std::min((size + step / 2) / step * step, kMaxFontSize);
}

int PageBudget::fontWeight(int weight) {
    if (weight < 350)
        return 200;
    return weight < 550 ? 400 : 700;
}

namespace {

// The text's start of at most `bytes`, cut at a character boundary.
std::string cutAt(std::string text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && Utf8::isContinuation(text[end]))
        --end;
    text.resize(end);
    return text;
}

}  // namespace

std::string PageBudget::limitedBytes(std::string html) {
    return cutAt(std::move(html), kMaxPageBytes);
}

std::string PageBudget::styleSheetWithin(std::string css) {
    css = cutAt(std::move(css), kMaxStyleSheetBytes - m_styleSheetBytes);
    m_styleSheetBytes += css.size();
    return css;
}
