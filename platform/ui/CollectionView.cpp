/*
 * Drives a scrolling grid of cells. relayout asks the data source for section and item counts,
 * gets frames from the custom layout or else the flow layout, and hands them to the cell store;
 * the delegate sizes items where it answers. layoutVisibleItems then shows cells for the items in
 * view, asking the data source for any it lacks. A reload that the store does not begin at once is
 * left to layoutSubviews, which reloads while the store reports one pending. The single selection
 * is an index path, cleared on reload and pushed onto whichever cell is shown for it.
 */
#include "platform/ui/CollectionView.h"

#include <algorithm>

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), m_layout(layout) {
    // Clipped so cells scrolled past the edges are not drawn outside the view.
    setClipsToBounds(true);
}

void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout& layout) {
    m_layout = layout;
    // Frames depend on the layout, so the store is marked for a full reload, and the next layout
    // pass carries it out.
    m_items.setNeedsReload();
    setNeedsLayout();
}

void CollectionView::setCustomLayout(std::shared_ptr<const CollectionViewLayout> layout) {
    m_customLayout = std::move(layout);
    m_items.setNeedsReload();
    setNeedsLayout();
}

void CollectionView::registerCellFactory(const std::string& identifier,
                                         std::function<CollectionViewCellPtr()> factory) {
    m_items.registerFactory(identifier, std::move(factory));
}

CollectionViewCellPtr CollectionView::dequeueReusableCell(const std::string& identifier,
                                                          const IndexPath& path) {
    (void)path;
    return m_items.dequeue(identifier);
}

void CollectionView::reloadData() {
    // When the store does not begin now, only a layout pass is requested; layoutSubviews calls
    // back here while the store still reports a reload pending.
    if (!m_items.beginReload()) {
        setNeedsLayout();
        return;
    }
    // After a reload an index path may name a different item, so the old selection is dropped.
    m_selected.reset();
    relayout();
    layoutVisibleItems();
}

void CollectionView::relayout() {
    auto source = dataSource.lock();
    std::vector<int> counts;
    // Negative counts from the data source are read as zero, and a missing data source gives no
    // sections.
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    counts.reserve(static_cast<std::size_t>(sections));
    for (int section = 0; section < sections; ++section)
        counts.push_back(std::max(0, source->numberOfItems(*this, section)));
    const double width = bounds().width();
    // A custom layout supplies its own default size and inset as fallbacks, but line spacing still
    // falls back to the flow layout's value.
    auto result = m_customLayout
                      ? m_customLayout->layout(width, counts,
                                               delegateSizing(m_customLayout->defaultItemSize(),
                                                              m_customLayout->defaultSectionInset(),
                                                              m_layout.minimumLineSpacing))
                      : m_layout.layout(width, counts,
                                        delegateSizing(m_layout.itemSize, m_layout.sectionInset,
                                                       m_layout.minimumLineSpacing));
    // Columns of their own are not ordered down the section.
    m_items.setFrames(std::move(result.items), width, !m_customLayout);
    // Content is exactly as wide as the view, so scrolling is only vertical.
    setContentSize({width, result.contentHeight});
}

CollectionViewFlowLayout::Sizing CollectionView::delegateSizing(Size itemFallback,
                                                                EdgeInsets insetFallback,
                                                                double lineSpacingFallback) {
    // With no delegate the sizing stays empty, and the layout uses its own values without a
    // callback per item.
    if (!delegate.lock())
        return {};
    // Each closure locks this weak reference on every call. A delegate released during layout then
    // falls back to the given values.
    std::weak_ptr<CollectionViewDelegate> weakDelegate = delegate;
    CollectionViewFlowLayout::Sizing sizing;
    sizing.itemSize = [this, weakDelegate, itemFallback](int section, int item) {
        auto answer = weakDelegate.lock();
        return answer ? answer->sizeForItem(*this, {section, item}).value_or(itemFallback)
                      : itemFallback;
    };
    sizing.sectionInset = [this, weakDelegate, insetFallback](int section) {
        auto answer = weakDelegate.lock();
        return answer ? answer->insetForSection(*this, section).value_or(insetFallback)
                      : insetFallback;
    };
    sizing.minimumLineSpacing = [this, weakDelegate, lineSpacingFallback](int section) {
        auto answer = weakDelegate.lock();
        return answer ? answer->minimumLineSpacingForSection(*this, section)
                            .value_or(lineSpacingFallback)
                      : lineSpacingFallback;
    };
    return sizing;
}

void CollectionView::layoutVisibleItems() {
    auto source = dataSource.lock();
    m_items.showCellsInView(
        *this,
        [&](const IndexPath& path) { return source ? source->cellForItem(*this, path) : nullptr; },
        [&](const IndexPath& path, CollectionViewCell& cell) {
            // Every shown cell's selected flag is rewritten here, so a reused cell does not keep
            // the highlight of the item it showed before.
            cell.setSelected(m_selected && *m_selected == path);
        });
}

void CollectionView::layoutSubviews() {
    if (m_items.needsReload()) {
        reloadData();
        return;
    }
    // A width change moves every frame, so items are placed again before cells are shown; a scroll
    // or a layout at the same width only reshows cells.
    if (bounds().width() != m_items.laidOutWidth())
        relayout();
    layoutVisibleItems();
}

void CollectionView::didScroll() {
    layoutVisibleItems();
}

int CollectionView::numberOfSections() const {
    // Once loaded, counts come from the store. While a reload is pending they go straight to the
    // data source, so callers get its current numbers.
    if (!m_items.needsReload())
        return m_items.sectionCount();
    auto source = dataSource.lock();
    // The data source takes a non-const view, hence the cast in this const query.
    return source ? std::max(0, source->numberOfSections(const_cast<CollectionView&>(*this))) : 0;
}

int CollectionView::numberOfItems(int section) const {
    if (!m_items.needsReload())
        return m_items.countIn(section);
    auto source = dataSource.lock();
    return source ? std::max(0, source->numberOfItems(const_cast<CollectionView&>(*this), section))
                  : 0;
}

CollectionViewCellPtr CollectionView::cellForItem(const IndexPath& path) const {
    return m_items.shownAt(path);
}

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() const {
    return m_items.shownCells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return m_items.shownPositions();
}

std::size_t CollectionView::reusableCellCount() const {
    return m_items.waitingCount();
}

Rect CollectionView::frameForItem(const IndexPath& path) const {
    return m_items.frameAt(path);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
    return m_items.positionAt(point);
}

void CollectionView::scrollToItem(const IndexPath& path, bool animated) {
    if (!m_items.contains(path))
        return;
    const Rect item = frameForItem(path);
    // Brings the item's top to the top of the view and keeps the horizontal offset, clamped to the
    // scrollable range.
    setContentOffset(clampedOffset({contentOffset().x, item.y()}), animated);
}

void CollectionView::selectItem(const IndexPath& path) {
    // A pending reload runs first, so the path is checked against current counts.
    if (m_items.needsReload())
        layoutIfNeeded();
    if (!m_items.contains(path))
        return;
    // Holds the view alive while the delegate's didSelectItem runs, in case that callback releases
    // it.
    auto keep = weak_from_this().lock();
    // The previous selection is cleared first, so at most one shown cell appears selected.
    if (m_selected && *m_selected != path)
        deselectItem(*m_selected);
    m_selected = path;
    if (auto cell = cellForItem(path))
        cell->setSelected(true);
    if (auto observer = delegate.lock())
        observer->didSelectItem(*this, path);
}

void CollectionView::deselectItem(const IndexPath& path) {
    // Only the current selection can be deselected; any other path is ignored.
    if (!m_selected || *m_selected != path)
        return;
    m_selected.reset();
    if (auto cell = cellForItem(path))
        cell->setSelected(false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    if (!m_selected)
        return {};
    return {*m_selected};
}

void CollectionView::tap(Point local) {
    // Tap handlers on the view take the tap instead of item selection.
    if (hasTapHandlers())
        return View::tap(local);
    // A tap in the gaps between items selects nothing.
    if (auto path = indexPathForItemAtPoint(local))
        selectItem(*path);
}
