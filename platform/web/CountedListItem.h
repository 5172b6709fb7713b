#pragma once

#include <optional>

#include "platform/web/CountedElement.h"

// A list item, counted like the other elements, that numbers itself as litehtml's
// own list item does before it is laid out: litehtml draws a numbered marker from
// the item's "list_index" attribute, which only its own list item sets. Items count
// from their list's `start` (1 without it), each item of the list one up; an item's
// `value` sets its number and those after it go on from there. A number the
// marker's style cannot show (below 1 in letters or Roman numerals, past 3999 in
// Roman numerals) is shown in decimal, which also keeps a marker's text short.
class CountedListItem final : public CountedElement<litehtml::html_tag> {
public:
    using CountedElement::CountedElement;

    int render(int x, int y, int maxWidth, bool secondPass) override;

private:
    // Numbers all the items of the parent in one walk through its children.
    void numberItemsOfParent();
    void setOrdinal(int ordinal);

    std::optional<int> m_ordinal;
};
