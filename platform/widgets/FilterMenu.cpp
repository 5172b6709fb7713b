/*
 * Draws a bar of equal-width title buttons, one per column, and opens a column by adding a
 * translucent backdrop and a scrollable list of that column's entries to the menu's superview,
 * just below the bar. setColumns resets the chosen rows and rebuilds the buttons. toggleColumn
 * always closes before it opens, so only one list and backdrop are up at a time. m_selected holds
 * one row per column, or -1 while a fixed title shows. m_openColumn sets the title colour and the
 * arrow direction that drawContent paints. Every tap handler holds the menu weakly, so a tap that
 * arrives after the menu is gone does nothing.
 */
#include "platform/widgets/FilterMenu.h"

#include <cairo.h>

#include <algorithm>

namespace {

constexpr double kTitleFontSize = 14;
constexpr double kEntryFontSize = 14;
// Left inset of each entry's title inside its row.
constexpr double kEntryInset = 15;
// Gap between a title's text and its arrow.
constexpr double kArrowGap = 5;
constexpr double kArrowWidth = 8;
constexpr double kArrowHeight = 5;
// Top and bottom inset of the separators between columns.
constexpr double kSeparatorInset = 8;
const Color kTextColor = Color::hex(0x333333);
const Color kLineColor = Color::hex(0xE5E5E5);
// Black at 30% alpha over the content below an open list.
const Color kBackdropColor = Color{0, 0, 0, 0.3};

// The open list, named so that dumps tell it from the content's own scroll views.
class FilterMenuList : public ScrollView {
public:
    using ScrollView::ScrollView;
    std::string className() const override { return "FilterMenuList"; }
};

// Fills a triangle kArrowWidth wide and kArrowHeight tall, starting at left and centred on midY.
// pointsUp puts the base at the bottom and the tip at the top; otherwise the triangle is flipped.
// With midY 20, an up arrow has its base at y 22.5 and its tip at 17.5.
void fillArrow(cairo_t* cr, double left, double midY, bool pointsUp, const Color& color) {
    const double top = midY - kArrowHeight / 2;
    const double bottom = midY + kArrowHeight / 2;
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_move_to(cr, left, pointsUp ? bottom : top);
    cairo_line_to(cr, left + kArrowWidth, pointsUp ? bottom : top);
    cairo_line_to(cr, left + kArrowWidth / 2, pointsUp ? top : bottom);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Strokes a 0.5-wide line in kLineColor; used for the bar's bottom edge and the column separators.
void strokeLine(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_set_source_rgba(cr, kLineColor.r, kLineColor.g, kLineColor.b, kLineColor.a);
    cairo_set_line_width(cr, 0.5);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

}  // namespace

FilterMenu::FilterMenu(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white());
}

// Closes first so an open list never refers to a column index from the old set. A titled column
// starts at -1 so its title shows; an untitled one starts on its first entry. An untitled column
// with no entries also gets -1, and its title is then empty.
void FilterMenu::setColumns(std::vector<Column> columns) {
    close();
    m_columns = std::move(columns);
    m_selected.clear();
    for (const auto& column : m_columns)
        m_selected.push_back(column.title || column.entries.empty() ? -1 : 0);
    rebuildTitles();
}

// Gives the chosen entry's text, or the fixed title while the row is -1. It gives an empty string
// for an out-of-range column and for an untitled column with no choice.
std::string FilterMenu::titleOfColumn(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    const Column& c = m_columns[static_cast<std::size_t>(column)];
    const int row = m_selected[static_cast<std::size_t>(column)];
    if (row >= 0)
        return c.entries[static_cast<std::size_t>(row)];
    return c.title.value_or(std::string());
}

int FilterMenu::selectedRow(int column) const {
    if (column < 0 || column >= columnCount())
        return -1;
    return m_selected[static_cast<std::size_t>(column)];
}

// An unchanged colour returns early and skips the title refresh and the redraw.
void FilterMenu::setSelectedColor(const Color& color) {
    if (color == m_selectedColor)
        return;
    m_selectedColor = color;
    for (int column = 0; column < columnCount(); ++column)
        refreshTitle(column);
    setNeedsDisplay();
}

// Splits the width evenly; max(1, …) avoids a division by zero with no columns. With a width of
// 300 and 3 columns, column 2 is x 200, width 100.
Rect FilterMenu::columnFrame(int column) const {
    const double width = bounds().width() / std::max(1, columnCount());
    return {width * column, 0, width, bounds().height()};
}

// Every old button leaves the view before the new ones are made, so button index always matches
// column index, which refreshTitle and drawContent rely on. Each handler captures its column by
// value.
void FilterMenu::rebuildTitles() {
    for (const auto& button : m_titleButtons)
        button->removeFromSuperview();
    m_titleButtons.clear();
    std::weak_ptr<View> weak = weak_from_this();
    for (int column = 0; column < columnCount(); ++column) {
        auto button = std::make_shared<Button>(columnFrame(column));
        button->setTitleFont(Font::system(kTitleFontSize));
        button->addTarget(ControlEvent::TouchUpInside, [weak, column] {
            // The cast relies on weak_from_this referring to this FilterMenu.
            if (auto self = std::static_pointer_cast<FilterMenu>(weak.lock()))
                self->toggleColumn(column);
        });
        addSubview(button);
        m_titleButtons.push_back(button);
        refreshTitle(column);
    }
    setNeedsDisplay();
}

// Checks against the buttons rather than the columns, so a call with -1 (nothing was open) does
// nothing.
void FilterMenu::refreshTitle(int column) {
    if (column < 0 || column >= static_cast<int>(m_titleButtons.size()))
        return;
    Button& button = *m_titleButtons[static_cast<std::size_t>(column)];
    button.setTitle(titleOfColumn(column));
    button.setTitleColor(column == m_openColumn ? m_selectedColor : kTextColor);
}

// Only the title buttons are repositioned; an open list keeps the frame it got when it opened.
void FilterMenu::layoutSubviews() {
    for (int column = 0; column < static_cast<int>(m_titleButtons.size()); ++column)
        m_titleButtons[static_cast<std::size_t>(column)]->setFrame(columnFrame(column));
}

// Tapping the open column only closes it; tapping another column closes the current one first,
// then opens the new one.
void FilterMenu::toggleColumn(int column) {
    if (column < 0 || column >= columnCount())
        return;
    if (column == m_openColumn) {
        close();
        return;
    }
    close();
    open(column);
}

// Does nothing when the menu has no superview or the column has no entries; m_openColumn then
// stays -1. The backdrop is only as wide as the bar and closes the menu when tapped. The list is
// added to the parent after the backdrop, so it lies on top of it.
void FilterMenu::open(int column) {
    View* parent = superview();
    const Column& c = m_columns[static_cast<std::size_t>(column)];
    if (!parent || c.entries.empty())
        return;
    const Rect bar = frame();
    // Room in the parent below the bar, clamped at zero when the bar reaches the bottom.
    const double below = std::max(0.0, parent->bounds().height() - bar.maxY());

    m_backdrop = std::make_shared<View>(Rect{bar.minX(), bar.maxY(), bar.width(), below});
    m_backdrop->setBackgroundColor(kBackdropColor);
    std::weak_ptr<View> weak = weak_from_this();
    m_backdrop->addTapHandler([weak] {
        if (auto self = std::static_pointer_cast<FilterMenu>(weak.lock()))
            self->close();
    });
    parent->addSubview(m_backdrop);

    const auto rows = static_cast<int>(c.entries.size());
    // The list is as tall as its rows, but at most kMaxVisibleRows rows and never taller than the
    // room below. With 12 entries and 500 below, it is 8 × 40 = 320 tall, and the 480-high content
    // scrolls.
    const double listHeight = std::min({rows * kRowHeight, kMaxVisibleRows * kRowHeight, below});
    m_list =
        std::make_shared<FilterMenuList>(Rect{bar.minX(), bar.maxY(), bar.width(), listHeight});
    m_list->setBackgroundColor(Color::white());
    m_list->setClipsToBounds(true);
    m_list->setContentSize({bar.width(), rows * kRowHeight});
    const int selected = m_selected[static_cast<std::size_t>(column)];
    for (int row = 0; row < rows; ++row) {
        auto entry = std::make_shared<Button>(Rect{0, row * kRowHeight, bar.width(), kRowHeight});
        entry->setTitle(c.entries[static_cast<std::size_t>(row)]);
        entry->setTitleFont(Font::system(kEntryFontSize));
        entry->setTitleColor(row == selected ? m_selectedColor : kTextColor);
        entry->setContentHorizontalAlignment(TextAlignment::Left);
        entry->setTitleEdgeInsets({0, kEntryInset, 0, 0});
        // A 0.5-high divider along the bottom edge of each entry.
        auto line = std::make_shared<View>(Rect{0, kRowHeight - 0.5, bar.width(), 0.5});
        line->setBackgroundColor(kLineColor);
        entry->addSubview(line);
        entry->addTarget(ControlEvent::TouchUpInside, [weak, column, row] {
            if (auto self = std::static_pointer_cast<FilterMenu>(weak.lock()))
                self->selectRow(column, row);
        });
        m_list->addSubview(entry);
    }
    // The open list scrolls to its chosen entry.
    if (selected > 0)
        m_list->setContentOffset(m_list->clampedOffset({0, selected * kRowHeight}));
    parent->addSubview(m_list);

    // Set only once the list is up, so refreshTitle gives this column's title the selected colour.
    m_openColumn = column;
    refreshTitle(column);
    setNeedsDisplay();
}

// Works with nothing open: the pointers are already null and refreshTitle ignores -1. m_openColumn
// is cleared before the refresh so the old column's title goes back to kTextColor.
void FilterMenu::close() {
    if (m_backdrop)
        m_backdrop->removeFromSuperview();
    if (m_list)
        m_list->removeFromSuperview();
    m_backdrop.reset();
    m_list.reset();
    const int wasOpen = m_openColumn;
    m_openColumn = -1;
    refreshTitle(wasOpen);
    setNeedsDisplay();
}

// Ignores an out-of-range column or row, and does not require the column to be open. The row is
// stored before closing, so the title already shows the choice when the delegate hears of it.
void FilterMenu::selectRow(int column, int row) {
    if (column < 0 || column >= columnCount())
        return;
    const Column& c = m_columns[static_cast<std::size_t>(column)];
    if (row < 0 || row >= static_cast<int>(c.entries.size()))
        return;
    m_selected[static_cast<std::size_t>(column)] = row;
    close();
    refreshTitle(column);
    if (auto target = delegate.lock())
        target->onFilterMenuSelect(column, row);
}

// Draws the bottom hairline at height − 0.25 so the 0.5-wide stroke stays inside the bounds. It
// then draws a separator at the left edge of every column after the first. After each title it
// draws an arrow: pointing up in the selected colour for the open column, pointing down in light
// gray otherwise. cell.minX is added to title.maxX because titleRect is taken relative to the
// button.
void FilterMenu::drawContent(cairo_t* cr) {
    const Rect area = bounds();
    strokeLine(cr, 0, area.height() - 0.25, area.width(), area.height() - 0.25);
    for (int column = 0; column < static_cast<int>(m_titleButtons.size()); ++column) {
        const Rect cell = columnFrame(column);
        if (column > 0)
            strokeLine(cr, cell.minX(), kSeparatorInset, cell.minX(),
                       area.height() - kSeparatorInset);
        const Button& button = *m_titleButtons[static_cast<std::size_t>(column)];
        const Rect title = button.titleRect();
        const bool isOpen = column == m_openColumn;
        fillArrow(cr, cell.minX() + title.maxX() + kArrowGap, cell.midY(), isOpen,
                  isOpen ? m_selectedColor : Color::lightGray());
    }
}
