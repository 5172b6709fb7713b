/*
 * Lays out a scrolling table of sectioned rows on top of m_rows, which holds the row frames, the
 * reuse queues and the cells on screen. relayout asks the data source and delegate for counts and
 * heights and stacks everything in one column: the header view, then per section a header, its
 * rows and a footer, then the footer view. Rows given an estimated height are marked guessed. They
 * are measured later, only when they come into view or a scroll target needs them, and each
 * measurement shifts whatever lies below. layoutVisibleRows then has m_rows show cells for the
 * visible band. Selection and the swipe-action strip sit on top of these rows.
 */
#include "platform/ui/TableView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"

namespace {

constexpr double kTitleHeaderHeight = 28;
constexpr double kSwipeActionPadding = 15;
const Font kSwipeActionFont = Font::system(15);
const Color kPlainBackground = Color::white();
const Color kGroupedBackground = Color::rgb(239, 239, 244);
const Color kHeaderTitleColor = Color::rgb(109, 109, 114);

// The label is tagged 1 so placeSectionViews can find it and size it to the header. Only plain
// tables give the header a fill.
std::shared_ptr<View> titleHeaderView(const std::string& title, TableViewStyle style) {
    auto header = View::create();
    if (style == TableViewStyle::Plain)
        header->setBackgroundColor(Color::rgb(247, 247, 247));
    auto label = make<Label>(Rect{15, 0, 0, 0});
    label->setText(title);
    label->setFont(Font::system(14));
    label->setTextColor(kHeaderTitleColor);
    label->setTag(1);
    header->addSubview(label);
    return header;
}

}  // namespace

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), m_style(style) {
    setBackgroundColor(style == TableViewStyle::Plain ? kPlainBackground : kGroupedBackground);
    setClipsToBounds(true);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (view == m_header)
        return;
    // The old header is removed only if it is still this table's subview, since the caller may
    // have moved it elsewhere.
    if (m_header && m_header->superview() == this)
        m_header->removeFromSuperview();
    m_header = std::move(view);
    if (m_header)
        addSubview(m_header);
    // relayout shifts every row by the header's height; layoutVisibleRows then shows cells at
    // their new places.
    relayout();
    layoutVisibleRows();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (view == m_footer)
        return;
    if (m_footer && m_footer->superview() == this)
        m_footer->removeFromSuperview();
    m_footer = std::move(view);
    if (m_footer)
        addSubview(m_footer);
    relayout();
    layoutVisibleRows();
}

void TableView::registerCellFactory(const std::string& identifier,
                                    std::function<TableViewCellPtr()> factory) {
    m_rows.registerFactory(identifier, std::move(factory));
}

TableViewCellPtr TableView::dequeueReusableCell(const std::string& identifier) {
    return m_rows.dequeue(identifier);
}

// A real change marks the geometry stale, and layoutSubviews rebuilds the frames at the next
// layout. An equal value does nothing.
void TableView::setGeometryValue(double& field, double value) {
    if (value == field)
        return;
    field = value;
    m_geometryStale = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    setGeometryValue(m_rowHeight, height);
}

void TableView::setSectionHeaderHeight(double height) {
    setGeometryValue(m_sectionHeaderHeight, height);
}

void TableView::setSectionFooterHeight(double height) {
    setGeometryValue(m_sectionFooterHeight, height);
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    if (style == m_separatorStyle)
        return;
    m_separatorStyle = style;
    setNeedsLayout();  // the rows take it at the next layout
}

void TableView::setSeparatorColor(const Color& color) {
    if (color == m_separatorColor)
        return;
    m_separatorColor = color;
    setNeedsLayout();
}

void TableView::reloadData() {
    // When m_rows.beginReload() returns false, only a layout is requested, and layoutSubviews
    // tries the reload again.
    if (!m_rows.beginReload()) {
        setNeedsLayout();
        return;
    }
    // The selection and any open swipe strip are dropped, since their index paths came from the
    // old data.
    m_selected.reset();
    hideSwipeActions();
    relayout();
    layoutVisibleRows();
}

int TableView::numberOfSections() const {
    // Uses the cached count unless a reload is pending; then the data source is asked directly. A
    // negative answer counts as 0, and no source means 0.
    if (!m_rows.needsReload())
        return m_rows.sectionCount();
    auto source = dataSource.lock();
    // The data source takes a non-const table, hence the cast.
    return source ? std::max(0, source->numberOfSections(const_cast<TableView&>(*this))) : 0;
}

int TableView::numberOfRows(int section) const {
    if (!m_rows.needsReload())
        return m_rows.countIn(section);
    auto source = dataSource.lock();
    return source ? std::max(0, source->numberOfRows(const_cast<TableView&>(*this), section)) : 0;
}

void TableView::relayout() {
    auto source = dataSource.lock();
    auto observer = delegate.lock();
    const double width = bounds().width();
    double y = 0;
    if (m_header) {
        m_header->setFrame({0, 0, width, m_header->frame().height()});
        y += m_header->frame().height();
    }
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    ListCells<TableViewCell>::Frames rowFrames(sections);
    m_guessed.assign(sections, {});
    m_guessedCount = 0;
    m_sectionHeaders.assign(sections, {0, 0});
    m_sectionFooters.assign(sections, {0, 0});
    for (int section = 0; section < sections; ++section) {
        // A negative height from the delegate means "not given" and falls back to the table's
        // default. If that is still zero or less and the section has a title, the header becomes
        // 28 high. With no delegate, a default of 0 and the title "A", the header is 28.
        double header = observer ? observer->heightForHeader(*this, section) : -1;
        if (header < 0)
            header = m_sectionHeaderHeight;
        if (header <= 0 && !source->titleForHeader(*this, section).empty()) {
            header = kTitleHeaderHeight;
        }
        m_sectionHeaders[section] = {y, header};
        y += header;
        const int rows = std::max(0, source->numberOfRows(*this, section));
        auto& frames = rowFrames[section];
        frames.reserve(rows);
        auto& guessed = m_guessed[section];
        guessed.assign(rows, false);
        for (int row = 0; row < rows; ++row) {
            // An estimate of 0 or more wins and marks the row guessed, and heightForRow is not
            // asked yet. An estimate of 44 stands as the row's height until the row is measured.
            double height = observer ? observer->estimatedHeightForRow(*this, {section, row}) : -1;
            if (height >= 0) {
                guessed[row] = true;
                ++m_guessedCount;
            } else {
                height = observer ? observer->heightForRow(*this, {section, row}) : -1;
            }
            // Any height still negative takes m_rowHeight.
            if (height < 0)
                height = m_rowHeight;
            frames.push_back({0, y, width, height});
            y += height;
        }
        double footer = observer ? observer->heightForFooter(*this, section) : -1;
        if (footer < 0)
            footer = m_sectionFooterHeight;
        m_sectionFooters[section] = {y, footer};
        y += footer;
    }
    if (m_footer) {
        m_footer->setFrame({0, y, width, m_footer->frame().height()});
        y += m_footer->frame().height();
    }
    // The total column height, kept so measureGuessedRow can adjust it without another full pass.
    m_contentHeight = y;
    m_rows.setFrames(std::move(rowFrames), width, true);
    m_geometryStale = false;
    setContentSize({width, y});
    // Section views are placed from the offsets just recorded, so they must come after them.
    placeSectionViews();
}

void TableView::placeSectionViews() {
    // All section views are discarded and rebuilt each time. Delegate views win, and a title
    // header is made only for a header with positive height.
    for (const auto& view : m_sectionViews)
        view->removeFromSuperview();
    m_sectionViews.clear();
    auto source = dataSource.lock();
    auto observer = delegate.lock();
    const double width = bounds().width();
    for (int section = 0; section < m_rows.sectionCount(); ++section) {
        const auto [headerY, headerHeight] = m_sectionHeaders[section];
        std::shared_ptr<View> header = observer ? observer->viewForHeader(*this, section) : nullptr;
        if (!header && headerHeight > 0 && source) {
            const std::string title = source->titleForHeader(*this, section);
            if (!title.empty()) {
                header = titleHeaderView(title, m_style);
                // The title label is inset 15 on each side and spans the header's full height.
                header->viewWithTag(1)->setFrame({15, 0, width - 30, headerHeight});
            }
        }
        if (header) {
            header->setFrame({0, headerY, width, headerHeight});
            m_sectionViews.push_back(header);
        }
        const auto [footerY, footerHeight] = m_sectionFooters[section];
        // Footers come only from the delegate; section titles make no footer views.
        if (auto footer = observer ? observer->viewForFooter(*this, section) : nullptr) {
            footer->setFrame({0, footerY, width, footerHeight});
            m_sectionViews.push_back(footer);
        }
    }
    // Views are added only after all have been built and placed.
    for (const auto& view : m_sectionViews)
        addSubview(view);
}

bool TableView::isGuessed(const IndexPath& path) const {
    // A zero count skips the lookup entirely. contains() keeps the index into m_guessed in range.
    return m_guessedCount > 0 && m_rows.contains(path) && m_guessed[path.section][path.row];
}

// Returns the change in height. Example: a row estimated at 44 that measures 60 gives a delta of
// 16.
double TableView::measureGuessedRow(const IndexPath& path, TableViewDelegate& observer) {
    if (!isGuessed(path))
        return 0;
    // The mark is cleared before asking the delegate, so each row is measured once even if its
    // height stays the same.
    m_guessed[path.section][path.row] = false;
    --m_guessedCount;
    double height = observer.heightForRow(*this, path);
    if (height < 0)
        height = m_rowHeight;
    const double delta = m_rows.setHeightAt(path, height);
    if (delta == 0)
        return 0;
    // In the row's own section only the footer moves; every later section moves both header and
    // footer. Example: a delta of 16 in section 1 moves section 1's footer and all of sections 2
    // onward by 16.
    for (int section = path.section; section < m_rows.sectionCount(); ++section) {
        if (section > path.section)
            m_sectionHeaders[section].first += delta;
        m_sectionFooters[section].first += delta;
    }
    if (m_footer)
        m_footer->setFrame(m_footer->frame().offsetBy(0, delta));
    // The content size follows the new total at once, so scroll clamping sees the new height.
    m_contentHeight += delta;
    setContentSize({bounds().width(), m_contentHeight});
    return delta;
}

void TableView::measureGuessedRowsInView() {
    auto observer = delegate.lock();
    // m_measuring makes nested calls return at once, and layoutVisibleRows also returns while it
    // is set.
    if (m_guessedCount == 0 || m_measuring || !observer)
        return;
    // Delegate callbacks may drop the last outside owner of the table, so a reference is held
    // until the end.
    auto keep = weak_from_this().lock();
    m_measuring = true;
    bool moved = false;
    // A measured row moves the ones after it: the band is found again after each.
    for (bool again = true; again;) {
        again = false;
        const Rect box = bounds();
        // The band reaches kLayoutMargin beyond each edge of the view, so rows about to scroll in
        // are measured too.
        const auto band =
            m_rows.positionsBetween(box.y() - ListCells<TableViewCell>::kLayoutMargin,
                                    box.maxY() + ListCells<TableViewCell>::kLayoutMargin);
        for (const IndexPath& path : band) {
            if (!isGuessed(path))
                continue;
            // Read before measuring, while the row still has its guessed frame.
            const bool above = m_rows.frameAt(path).y() < box.y();
            const Point offset = contentOffset();
            const double delta = measureGuessedRow(path, *observer);
            if (delta == 0)
                continue;
            // A row that starts above the view grows upward, so what shows stays put.
            if (above)
                setContentOffset(clampedOffset({offset.x, offset.y + delta}));
            moved = again = true;
            // After any change the band is stale, so the scan restarts. The loop ends after a pass
            // in which no measured row changes height.
            break;
        }
    }
    m_measuring = false;
    // Section views are placed again only if something moved and there are some to place.
    if (moved && !m_sectionViews.empty())
        placeSectionViews();
}

// Measures only what a scroll to this path needs, and holds the same re-entry guard and keep-alive
// as measureGuessedRowsInView.
void TableView::measureGuessedRowsAround(const IndexPath& path) {
    auto observer = delegate.lock();
    if (m_guessedCount == 0 || m_measuring || !observer || !m_rows.contains(path))
        return;
    auto keep = weak_from_this().lock();
    m_measuring = true;
    const double room = bounds().height() + ListCells<TableViewCell>::kLayoutMargin;
    // Steps to the next row in either direction, passing over empty sections. Example: from the
    // last row of section 0 with step +1, it goes to (1,0), or to (2,0) if section 1 is empty.
    // Past either end it returns nullopt.
    const auto next = [this](IndexPath at, int step) -> std::optional<IndexPath> {
        at.row += step;
        while (at.row < 0 || at.row >= m_rows.countIn(at.section)) {
            at.section += step;
            if (at.section < 0 || at.section >= m_rows.sectionCount())
                return std::nullopt;
            at.row = step > 0 ? 0 : m_rows.countIn(at.section) - 1;
        }
        return at;
    };
    // The row and those below it for a view's height; above it too where the
    // content ends before that, as the view then stops at the end.
    measureGuessedRow(path, *observer);
    // The target's top does not move when the target itself is measured, so it can be read after.
    const double top = m_rows.frameAt(path).y();
    for (auto at = next(path, 1); at && m_rows.frameAt(*at).y() < top + room; at = next(*at, 1))
        measureGuessedRow(*at, *observer);
    // Example: with 2000 of content and room 600, every row ending after 1400 is measured, walking
    // up from the target.
    for (auto at = next(path, -1); at && m_rows.frameAt(*at).maxY() > m_contentHeight - room;
         at = next(*at, -1))
        measureGuessedRow(*at, *observer);
    m_measuring = false;
    if (!m_sectionViews.empty())
        placeSectionViews();
}

void TableView::layoutVisibleRows() {
    // Rows are not shown while heights are still changing; the measuring call leaves the final
    // layout to its caller.
    if (m_measuring)
        return;
    // Measuring first gives cells their final heights before m_rows places them.
    measureGuessedRowsInView();
    auto source = dataSource.lock();
    const bool separators = m_separatorStyle == TableViewCellSeparatorStyle::SingleLine;
    m_rows.showCellsInView(
        *this,
        [&](const IndexPath& path) { return source ? source->cellForRow(*this, path) : nullptr; },
        [&](const IndexPath& path, TableViewCell& cell) {
            cell.setShowsSeparator(separators);
            cell.setSeparatorColor(m_separatorColor);
            // Reused cells get the selected look back when they show the selected path, unless
            // their selection style is none.
            if (m_selected && *m_selected == path && !cell.selectionStyleNone())
                cell.setSelected(true);
        });
}

void TableView::layoutSubviews() {
    // A pending reload does the whole reload instead, which lays the rows out itself.
    if (m_rows.needsReload()) {
        reloadData();
        return;
    }
    // The frames are rebuilt when the width differs from the width they were built for, or when a
    // geometry setter marked them stale.
    if (bounds().width() != m_rows.laidOutWidth() || m_geometryStale)
        relayout();
    layoutVisibleRows();
}

void TableView::didScroll() {
    // Any scroll closes an open swipe strip before new rows are shown.
    hideSwipeActions();
    layoutVisibleRows();
    if (auto observer = delegate.lock())
        observer->scrollViewDidScroll(*this);
}

TableViewCellPtr TableView::cellForRow(const IndexPath& path) const {
    return m_rows.shownAt(path);
}

std::vector<TableViewCellPtr> TableView::visibleCells() const {
    return m_rows.shownCells();
}

Rect TableView::rectForRow(const IndexPath& path) const {
    // An unknown path gives an empty rect, which revealSwipeActions uses to refuse.
    if (!m_rows.contains(path))
        return {};
    const Rect row = m_rows.frameAt(path);
    return {0, row.y(), bounds().width(), row.height()};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    // Rows span the table whatever width they were laid out for.
    return m_rows.positionAt({0, point.y});
}

void TableView::scrollToRow(const IndexPath& path, bool animated) {
    // Rows placed for another width would put the row elsewhere.
    if (!m_rows.needsReload() && (bounds().width() != m_rows.laidOutWidth() || m_geometryStale))
        relayout();
    // Measuring first makes the rect read next include heights just measured above the target.
    measureGuessedRowsAround(path);
    const Rect row = rectForRow(path);
    // The row's top goes to the top of the view, clamped so the view never passes the end of the
    // content.
    setContentOffset(clampedOffset({contentOffset().x, row.y()}), animated);
}

void TableView::selectRow(const IndexPath& path) {
    // The row is checked against numberOfRows, which asks the data source directly while a reload
    // is pending.
    if (path.row < 0 || path.row >= numberOfRows(path.section))
        return;
    auto keep = weak_from_this().lock();
    // The previous row is deselected first, so at most one row looks selected.
    if (m_selected && *m_selected != path)
        deselectRow(*m_selected);
    m_selected = path;
    if (auto cell = cellForRow(path); cell && !cell->selectionStyleNone())
        cell->setSelected(true);
    // The delegate is told after the cell shows the selection.
    if (auto observer = delegate.lock())
        observer->didSelectRow(*this, path);
}

void TableView::deselectRow(const IndexPath& path, bool animated) {
    // The stored selection is cleared only for the same path, but the cell at this path is
    // deselected in any case.
    if (m_selected && *m_selected == path)
        m_selected.reset();
    if (auto cell = cellForRow(path))
        cell->setSelected(false, animated);
}

std::vector<TableViewRowAction> TableView::swipeActions(const IndexPath& path) {
    // Non-empty delegate actions replace the default. Otherwise an editable row gets one delete
    // action titled by the data source.
    if (auto observer = delegate.lock()) {
        auto actions = observer->editActionsForRow(*this, path);
        if (!actions.empty())
            return actions;
    }
    auto source = dataSource.lock();
    if (!source || !source->canEditRow(*this, path))
        return {};
    std::weak_ptr<TableView> weakTable = std::static_pointer_cast<TableView>(self());
    std::weak_ptr<TableViewDataSource> weakSource = source;
    TableViewRowAction remove;
    remove.title = source->titleForDeleteConfirmationButton(*this, path);
    // Both the table and the source are held weakly; the handler does nothing once either is gone.
    remove.handler = [weakTable, weakSource](const IndexPath& at) {
        auto table = weakTable.lock();
        auto owner = weakSource.lock();
        if (table && owner)
            owner->commitDelete(*table, at);
    };
    return {remove};
}

bool TableView::revealSwipeActions(const IndexPath& path) {
    // Any strip already open is closed first, so only one row shows actions.
    hideSwipeActions();
    const Rect row = rectForRow(path);
    if (row.isEmpty())
        return false;
    auto actions = swipeActions(path);
    if (actions.empty())
        return false;
    auto strip = View::create();
    std::weak_ptr<TableView> weakTable = std::static_pointer_cast<TableView>(self());
    std::vector<double> widths;
    double x = 0;
    for (const auto& action : actions) {
        // Each button is its title's width rounded up plus 15 on each side: a title measuring 44.3
        // gets 75.
        widths.push_back(
            std::ceil(TextMeasure::boundingSize(action.title, kSwipeActionFont).width) +
            2 * kSwipeActionPadding);
        x += widths.back();
    }
    const double total = x;
    // The first action sits at the outer (right) edge, the others inward of it.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        auto& action = actions[i];
        const double width = widths[i];
        // x counts down from the total. With widths 75 and 60 the total is 135; the first button
        // sits at x 60 and the second at x 0.
        x -= width;
        auto button = make<Button>(Rect{x, 0, width, row.height()});
        button->setTitle(action.title);
        button->setTitleFont(kSwipeActionFont);
        button->setTitleColor(Color::white());
        button->setBackgroundColor(action.backgroundColor);
        button->addTarget(ControlEvent::TouchUpInside,
                          [weakTable, handler = std::move(action.handler), path] {
                              auto table = weakTable.lock();
                              if (!table)
                                  return;
                              // The strip closes before the handler runs, so the handler sees the
                              // table without it.
                              table->hideSwipeActions();
                              if (handler)
                                  handler(path);
                          });
        strip->addSubview(button);
    }
    // The strip sits at the row's right end in content coordinates, so it scrolls with the row.
    strip->setFrame({row.maxX() - total, row.y(), total, row.height()});
    addSubview(strip);
    m_swipeActionsView = strip;
    return true;
}

void TableView::hideSwipeActions() {
    // Moving from the member leaves it empty even before removal.
    if (auto strip = std::move(m_swipeActionsView))
        strip->removeFromSuperview();
}

void TableView::tap(Point local) {
    // With a strip open, a tap only closes it and selects nothing.
    if (m_swipeActionsView) {
        hideSwipeActions();
        return;
    }
    // Tap handlers added to the table take over from row selection.
    if (hasTapHandlers())
        return View::tap(local);
    if (auto path = indexPathForRowAtPoint(local))
        selectRow(*path);
}

void TableView::drawContent(cairo_t* cr) {
    // A plain table without a footer view lines the empty space below its rows.
    if (m_style != TableViewStyle::Plain || m_footer || m_rowHeight <= 0 ||
        m_separatorStyle != TableViewCellSeparatorStyle::SingleLine) {
        return;
    }
    const Rect box = bounds();
    cairo_set_source_rgba(cr, m_separatorColor.r, m_separatorColor.g, m_separatorColor.b,
                          m_separatorColor.a);
    // Lines start one row height below the content. Example: content 300 high, rows 44 and a view
    // from 0 to 480 give lines at 344, 388, 432 and 476. Lines above the view are skipped.
    for (double y = m_contentHeight + m_rowHeight; y <= box.maxY(); y += m_rowHeight) {
        if (y < box.y())
            continue;
        // Each line is inset 15 from the left and is half a point thick, ending at y.
        cairo_rectangle(cr, 15, y - 0.5, box.width() - 15, 0.5);
    }
    cairo_fill(cr);
}
