/*
 * Holds a screen's bar contents (title, title view, left and right items, back item, back-button
 * flag). Each setter calls changed() only when the new value differs from the stored one, so
 * setting the same value again notifies nothing.
 */
#include "platform/ui/NavigationItem.h"

void NavigationItem::setTitle(const std::string& title) {
    if (title == m_title)
        return;
    m_title = title;
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    if (view == m_titleView)
        return;
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) {
    // Vectors compare element by element on the pointers, so a new list with the same items in the
    // same order counts as no change.
    if (items == m_left)
        return;
    m_left = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item) {
    // A null item clears the left items rather than storing a one-element list holding null.
    setLeftBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)}
                               : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemPtr> items) {
    if (items == m_right)
        return;
    m_right = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item) {
    setRightBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)}
                                : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setBackBarButtonItem(BarButtonItemPtr item) {
    if (item == m_back)
        return;
    m_back = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    if (hides == m_hidesBackButton)
        return;
    m_hidesBackButton = hides;
    changed();
}
