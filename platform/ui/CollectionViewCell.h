#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

// An item of a collection view. Subviews go into the content view, which keeps the
// cell's bounds.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(const Rect& frame = {});
    std::string className() const override { return "CollectionViewCell"; }

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // Set by the collection view on the cells its registered factories make.
    void setReuseIdentifier(const std::string& identifier) { m_reuseIdentifier = identifier; }
    std::shared_ptr<View> contentView() const { return m_contentView; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Called before the collection view hands the cell out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    bool m_selected = false;
};
using CollectionViewCellPtr = std::shared_ptr<CollectionViewCell>;
