#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ListCells.h"
#include "platform/ui/ScrollView.h"

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual CollectionViewCellPtr cellForItem(CollectionView&, const IndexPath& path) = 0;
};

class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;
    virtual void didSelectItem(CollectionView&, const IndexPath& path) { (void)path; }
    // Sizes of the flow layout by section and item; none keeps the layout's own.
    virtual std::optional<Size> sizeForItem(CollectionView&, const IndexPath& path) {
        (void)path;
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView&, int section) {
        (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> minimumLineSpacingForSection(CollectionView&, int section) {
        (void)section;
        return std::nullopt;
    }
};

// A grid of items in sections, placed by a vertical flow layout. Items are asked
// of the data source when they come into view; cells are made by the factory
// registered for their identifier and reused by it. A tap selects one item. The
// delegate may size items, and inset and space sections, one by one.
class CollectionView : public ScrollView {
public:
    explicit CollectionView(const Rect& frame = {}, CollectionViewFlowLayout layout = {});
    std::string className() const override { return "CollectionView"; }

    std::weak_ptr<CollectionViewDataSource> dataSource;
    std::weak_ptr<CollectionViewDelegate> delegate;
    const CollectionViewFlowLayout& collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(const CollectionViewFlowLayout& layout);
    // Another placement of the items (a waterfall); none goes back to the flow.
    const std::shared_ptr<const CollectionViewLayout>& customLayout() const {
        return m_customLayout;
    }
    void setCustomLayout(std::shared_ptr<const CollectionViewLayout> layout);

    // The cells of an identifier come from this factory when none waits for reuse.
    void registerCellFactory(const std::string& identifier,
                             std::function<CollectionViewCellPtr()> factory);
    // A cell waiting for reuse, else a new one from the registered factory; none
    // when the identifier has no factory.
    CollectionViewCellPtr dequeueReusableCell(const std::string& identifier, const IndexPath& path);
    void reloadData();

    int numberOfSections() const;
    int numberOfItems(int section) const;
    // The cell shown for the item, or none when it is not in view.
    CollectionViewCellPtr cellForItem(const IndexPath& path) const;
    std::vector<CollectionViewCellPtr> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    // Cells waiting for reuse, over every identifier.
    std::size_t reusableCellCount() const;
    // The item's frame in content coordinates (empty for no such item).
    Rect frameForItem(const IndexPath& path) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    void scrollToItem(const IndexPath& path, bool animated = false);

    // Selection as by a tap on the item: one item at a time, then the delegate's
    // didSelectItem.
    void selectItem(const IndexPath& path);
    void deselectItem(const IndexPath& path);
    std::vector<IndexPath> indexPathsForSelectedItems() const;

    void layoutSubviews() override;
    void tap(Point local) override;

protected:
    void didScroll() override;

private:
    // Asks the data source for the counts and places every item.
    void relayout();
    // Shows the cells of the items in view, asking for new ones, pooling the rest.
    void layoutVisibleItems();
    // The delegate's answers, falling back to the given values.
    CollectionViewFlowLayout::Sizing delegateSizing(Size itemFallback, EdgeInsets insetFallback,
                                                    double lineSpacingFallback);

    CollectionViewFlowLayout m_layout;
    std::shared_ptr<const CollectionViewLayout> m_customLayout;
    ListCells<CollectionViewCell> m_items;
    std::optional<IndexPath> m_selected;
};
using CollectionViewPtr = std::shared_ptr<CollectionView>;
