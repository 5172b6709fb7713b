#pragma once

#include <cstddef>
#include <cstdint>

// The work the layout engine does on one page, counted as it is done, so that a small
// page cannot hold the app: matching selectors (a selector of many steps over deep
// nesting tries every choice of ancestors, over many siblings every choice of them),
// applying declarations, and laying boxes out (boxes that shrink to their content lay
// it out again at each level). Parsing and styling a page share one budget; each
// layout has one of its own. Once a budget is spent the rest of the work is skipped
// and the page is not to be shown. A page is laid out again as its pictures come, as
// often as it has pictures: no layout takes from another's budget, so that a page of
// many pictures shows whole (the view spaces the layouts out instead).
class PageWork {
public:
    // A unit is about one step of selector matching (a tenth of a microsecond); a
    // budget takes a few seconds at most, and real pages need a small part of it.
    static constexpr std::uint64_t kStylingUnits = 50'000'000;
    static constexpr std::uint64_t kLayoutUnits = 30'000'000;

    // What a step of the engine costs, in units.
    static std::uint64_t unitsOfSelectorText(std::size_t bytes) { return 1 + bytes / 16; }
    // Declarations are parsed again for each element they apply to, slowly.
    static std::uint64_t unitsOfDeclarations(std::size_t bytes) { return 1 + 3 * bytes; }
    // A style sheet tried on an element, each of its selectors in turn.
    static std::uint64_t unitsOfStyleSheet(std::size_t selectors) { return 1 + selectors; }
    // A walk through an element's children (siblings of the one asking).
    static std::uint64_t unitsOfSiblings(std::size_t children) { return 1 + children / 4; }
    // A walk through the floats a box holds, for a line or a box placed beside them.
    static std::uint64_t unitsOfFloats(std::size_t floats) { return 1 + floats / 16; }

    // A layout starts with a whole budget of its own.
    void startLayout() {
        m_passBudget = kLayoutUnits;
        m_left = m_passBudget;
    }
    // Takes the units from the budget; false, from then on, once they are not there.
    bool spend(std::uint64_t units) {
        if (m_spent || units > m_left) {
            m_spent = true;
            return false;
        }
        m_left -= units;
        return true;
    }
    // Some work was skipped: the page is not what its author wrote.
    bool isSpent() const { return m_spent; }
    // The units the styling, or the layout under way, took so far.
    std::uint64_t spentUnits() const { return m_passBudget - m_left; }

private:
    std::uint64_t m_passBudget = kStylingUnits;  // the styling's, then each layout's
    std::uint64_t m_left = kStylingUnits;
    bool m_spent = false;
};
