/*
 * A cell whose content view is created at the cell's size and refitted to its bounds on each
 * layout; a change of selection requests a redraw.
 */
#include "platform/ui/CollectionViewCell.h"

CollectionViewCell::CollectionViewCell(const Rect& frame)
    : View(frame), m_contentView(View::create(Rect{Point{}, frame.size})) {
    addSubview(m_contentView);
}

void CollectionViewCell::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

void CollectionViewCell::layoutSubviews() {
    m_contentView->setFrame({Point{}, bounds().size});
}
