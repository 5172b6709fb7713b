#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/foundation/CheckedBuild.h"

// The work the layout engine does on one page, counted as it is done and measured
// against the processor time it takes, so that a small page cannot hold the app:
// matching selectors (a selector of many steps over deep nesting tries every choice of
// ancestors, over many siblings every choice of them), applying declarations, laying
// boxes out (boxes that shrink to their content lay it out again at each level) and
// measuring their text. Styling a page and any one of its layouts together take at
// most kMaxSeconds of the thread's processor time: the clock is read once in
// kUnitsPerReading units of work, so that counting stays cheap and a page is refused
// for what it costs, whatever its steps. Once the time is spent the rest of the work
// is skipped and the page is not to be shown. A page is laid out again as its
// pictures come, as often as it has pictures: each layout may take what the styling
// left, none takes from another's, so that a page of many pictures shows whole (the
// view spaces the layouts out instead).
class PageWork {
public:
    // The thread's processor time, in seconds.
    using Clock = std::function<double()>;

    // Ordinary pages, large ones on a framework's style sheet included, take a
    // second at most.
    static constexpr double kMaxSeconds = 3 * CheckedBuild::kSlowdown;
    // A unit is about one step of selector matching (some nanoseconds): the clock,
    // which takes a fraction of a microsecond to read, is read every few tens of
    // microseconds of work.
    static constexpr std::uint64_t kUnitsPerReading = 4096;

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
    // A text measured: the text library shapes it character by character.
    static std::uint64_t unitsOfText(std::size_t bytes) { return 1 + bytes; }

    // The styling starts now, on the thread's processor clock unless one is given.
    explicit PageWork(Clock clock = {});

    // A layout starts, with what the styling left of the time.
    void startLayout();
    // Counts the units; false, from then on, once the time is spent.
    bool spend(std::uint64_t units);
    // Some work was skipped: the page is not what its author wrote.
    bool isSpent() const { return m_spent; }

private:
    Clock m_clock;
    double m_started;
    // The processor time the styling took, once a layout started.
    double m_stylingSeconds = -1;
    double m_deadline;
    std::uint64_t m_sinceReading = 0;
    bool m_spent = false;
};
