/*
 * Numbers a list's items before layout so that litehtml has a list_index to draw each numbered
 * marker from. The first numbered item to render walks its parent's children once, paying the
 * siblings' cost from PageWork, and sets the ordinal of every counted item it finds. Later items
 * find their ordinal already set. A number the style cannot show is switched to decimal before the
 * base render runs.
 */
#include "platform/web/CountedListItem.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// An integer attribute as HTML reads one: ASCII whitespace, a "-" or "+" or none, at
// least one digit, anything after them ignored; kept well inside int so that
// counting on from it cannot overflow.
std::optional<int> integerAttribute(const char* text) {
    if (!text)
        return std::nullopt;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\f' || *text == '\r')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    if (*text < '0' || *text > '9')
        return std::nullopt;
    // Keeping the value at or below half of int's maximum means value * 10 cannot overflow long
    // long, and later ++ordinal steps stay inside int. For example, "99999999999" reads as
    // 1073741823.
    constexpr long long kLimit = std::numeric_limits<int>::max() / 2;
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min(kLimit, value * 10 + (*text - '0'));
    return static_cast<int>(negative ? -value : value);
}

bool isListItem(const litehtml::element& el) {
    const char* tag = el.get_tagName();
    return tag && std::strcmp(tag, "li") == 0;
}

// Whether litehtml shows the number in the style as that style writes numbers.
bool styleShows(litehtml::list_style_type type, int ordinal) {
    using namespace litehtml;
    switch (type) {
        case list_style_type_lower_roman:
        case list_style_type_upper_roman:
            return ordinal >= 1 && ordinal <= 3999;
        case list_style_type_lower_alpha:
        case list_style_type_upper_alpha:
        case list_style_type_lower_latin:
        case list_style_type_upper_latin:
        case list_style_type_lower_greek:
            return ordinal >= 1;
        default:
            return true;
    }
}

}  // namespace

int CountedListItem::render(int x, int y, int maxWidth, bool secondPass) {
    // Only the styles at or after armenian in litehtml's enum are numbered, so disc, circle and
    // the others before it skip numbering.
    if (m_list_style_type >= litehtml::list_style_type_armenian) {
        // When the budget could not pay for the walk, m_ordinal stays empty and the next render
        // tries again.
        if (!m_ordinal)
            numberItemsOfParent();
        // For example, lower-roman at 0 or at 4000 falls back to decimal.
        if (m_ordinal && !styleShows(m_list_style_type, *m_ordinal))
            m_list_style_type = litehtml::list_style_type_decimal;
    }
    return CountedElement::render(x, y, maxWidth, secondPass);
}

void CountedListItem::numberItemsOfParent() {
    const litehtml::element::ptr list = parent();
    if (!list) {
        setOrdinal(1);
        return;
    }
    const int children = static_cast<int>(list->get_children_count());
    if (!work().spend(PageWork::unitsOfSiblings(static_cast<std::size_t>(children))))
        return;
    // With start="3" and the items li, li value="10", li, the items are numbered 3, 10 and 11.
    int ordinal = integerAttribute(list->get_attr("start")).value_or(1);
    for (int i = 0; i < children; ++i) {
        const litehtml::element::ptr child = list->get_child(i);
        // Children that are not li neither take a number nor advance the count.
        if (!isListItem(*child))
            continue;
        ordinal = integerAttribute(child->get_attr("value")).value_or(ordinal);
        if (auto* item = dynamic_cast<CountedListItem*>(child.get()))
            item->setOrdinal(ordinal);
        ++ordinal;
    }
}

void CountedListItem::setOrdinal(int ordinal) {
    m_ordinal = ordinal;
    set_attr("list_index", std::to_string(ordinal).c_str());
}
