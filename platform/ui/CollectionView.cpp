#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <set>

namespace {

// Items this far outside the visible rect are laid out too, so a small scroll
// does not ask for cells.
constexpr double kLayoutMargin = 20;

}  // namespace

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), m_layout(layout) {
    setClipsToBounds(true);
}

void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout& layout) {
    m_layout = layout;
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::setCustomLayout(std::shared_ptr<const CollectionViewLayout> layout) {
    m_customLayout = std::move(layout);
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::registerCellFactory(const std::string& identifier,
                                         std::function<CollectionViewCellPtr()> factory) {
    m_factories[identifier] = std::move(factory);
}

CollectionViewCellPtr CollectionView::dequeueReusableCell(const std::string& identifier,
                                                          const IndexPath& path) {
    (void)path;
    if (CollectionViewCellPtr cell = m_reusable.take(identifier))
        return cell;
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end() || !factory->second)
        return nullptr;
    CollectionViewCellPtr cell = factory->second();
    if (cell)
        cell->setReuseIdentifier(identifier);
    return cell;
}

void CollectionView::reloadData() {
    if (m_inLayout) {
        m_needsReload = true;
        setNeedsLayout();
        return;
    }
    m_needsReload = false;
    m_selected.reset();
    auto visible = std::move(m_visible);
    m_visible.clear();
    for (auto& [path, cell] : visible)
        m_reusable.put(cell);
    relayout();
    layoutVisibleItems();
}

void CollectionView::relayout() {
    auto source = dataSource.lock();
    std::vector<int> counts;
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    counts.reserve(static_cast<std::size_t>(sections));
    for (int section = 0; section < sections; ++section)
        counts.push_back(std::max(0, source->numberOfItems(*this, section)));
    const double width = bounds().width();
    auto result = m_customLayout
                      ? m_customLayout->layout(width, counts,
                                               delegateSizing(m_customLayout->defaultItemSize(),
                                                              m_customLayout->defaultSectionInset(),
                                                              m_layout.minimumLineSpacing))
                      : m_layout.layout(width, counts,
                                        delegateSizing(m_layout.itemSize, m_layout.sectionInset,
                                                       m_layout.minimumLineSpacing));
    m_frames = std::move(result.items);
    m_laidOutWidth = width;
    setContentSize({width, result.contentHeight});
}

CollectionViewFlowLayout::Sizing CollectionView::delegateSizing(Size itemFallback,
                                                                EdgeInsets insetFallback,
                                                                double lineSpacingFallback) {
    if (!delegate.lock())
        return {};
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
    if (m_inLayout)
        return;
    m_inLayout = true;
    auto keep = weak_from_this().lock();
    auto source = dataSource.lock();
    const Rect box = bounds();
    const double top = box.y() - kLayoutMargin;
    const double bottom = box.maxY() + kLayoutMargin;

    std::set<IndexPath> wanted;
    if (box.height() > 0) {
        for (int section = 0; section < static_cast<int>(m_frames.size()); ++section) {
            const auto& frames = m_frames[section];
            if (m_customLayout) {
                // Columns of their own: items in view anywhere in the section.
                for (std::size_t item = 0; item < frames.size(); ++item) {
                    if (frames[item].maxY() > top && frames[item].y() < bottom)
                        wanted.insert({section, static_cast<int>(item)});
                }
                continue;
            }
            // Items run line by line down the section: the first ending below the
            // top of the window, then on while in view.
            auto it = std::partition_point(frames.begin(), frames.end(),
                                           [top](const Rect& r) { return r.maxY() <= top; });
            for (; it != frames.end() && it->y() < bottom; ++it)
                wanted.insert({section, static_cast<int>(it - frames.begin())});
        }
    }
    m_reusable.showOnly<IndexPath>(m_visible, wanted, [&](const IndexPath& path) {
        return source ? source->cellForItem(*this, path) : nullptr;
    });
    for (auto& [path, cell] : m_visible) {
        cell->setFrame(m_frames[path.section][path.row]);
        cell->setSelected(m_selected && *m_selected == path);
        if (cell->superview() != this)
            insertSubview(cell, 0);
    }
    // Pooled cells that did not come back leave the view.
    m_reusable.detachFrom(*this);
    m_inLayout = false;
}

void CollectionView::layoutSubviews() {
    if (m_needsReload) {
        reloadData();
        return;
    }
    if (bounds().width() != m_laidOutWidth)
        relayout();
    layoutVisibleItems();
}

void CollectionView::didScroll() {
    layoutVisibleItems();
}

int CollectionView::numberOfSections() const {
    if (!m_needsReload)
        return static_cast<int>(m_frames.size());
    auto source = dataSource.lock();
    return source ? std::max(0, source->numberOfSections(const_cast<CollectionView&>(*this))) : 0;
}

int CollectionView::numberOfItems(int section) const {
    if (!m_needsReload) {
        if (section < 0 || section >= static_cast<int>(m_frames.size()))
            return 0;
        return static_cast<int>(m_frames[section].size());
    }
    auto source = dataSource.lock();
    return source ? std::max(0, source->numberOfItems(const_cast<CollectionView&>(*this), section))
                  : 0;
}

bool CollectionView::isItem(const IndexPath& path) const {
    return path.section >= 0 && path.section < static_cast<int>(m_frames.size()) && path.row >= 0 &&
           path.row < static_cast<int>(m_frames[path.section].size());
}

CollectionViewCellPtr CollectionView::cellForItem(const IndexPath& path) const {
    auto it = m_visible.find(path);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<CollectionViewCellPtr> CollectionView::visibleCells() const {
    std::vector<CollectionViewCellPtr> cells;
    cells.reserve(m_visible.size());
    for (const auto& [path, cell] : m_visible)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    std::vector<IndexPath> paths;
    paths.reserve(m_visible.size());
    for (const auto& [path, cell] : m_visible)
        paths.push_back(path);
    return paths;
}

std::size_t CollectionView::reusableCellCount() const {
    return m_reusable.size();
}

Rect CollectionView::frameForItem(const IndexPath& path) const {
    return isItem(path) ? m_frames[path.section][path.row] : Rect{};
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const {
    for (int section = 0; section < static_cast<int>(m_frames.size()); ++section) {
        const auto& frames = m_frames[section];
        if (m_customLayout) {
            for (std::size_t item = 0; item < frames.size(); ++item) {
                if (frames[item].contains(point))
                    return IndexPath{section, static_cast<int>(item)};
            }
            continue;
        }
        auto it = std::partition_point(frames.begin(), frames.end(),
                                       [&](const Rect& r) { return r.maxY() <= point.y; });
        for (; it != frames.end() && it->y() <= point.y; ++it) {
            if (it->contains(point))
                return IndexPath{section, static_cast<int>(it - frames.begin())};
        }
    }
    return std::nullopt;
}

void CollectionView::scrollToItem(const IndexPath& path, bool animated) {
    if (!isItem(path))
        return;
    const Rect item = frameForItem(path);
    setContentOffset(clampedOffset({contentOffset().x, item.y()}), animated);
}

void CollectionView::selectItem(const IndexPath& path) {
    if (m_needsReload)
        layoutIfNeeded();
    if (!isItem(path))
        return;
    auto keep = weak_from_this().lock();
    if (m_selected && *m_selected != path)
        deselectItem(*m_selected);
    m_selected = path;
    if (auto cell = cellForItem(path))
        cell->setSelected(true);
    if (auto observer = delegate.lock())
        observer->didSelectItem(*this, path);
}

void CollectionView::deselectItem(const IndexPath& path) {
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
    if (hasTapHandlers())
        return View::tap(local);
    if (auto path = indexPathForItemAtPoint(local))
        selectItem(*path);
}
