#pragma once

#include <cstddef>

// The text of a page given to the text library, to measure and to paint: a text is
// shaped whole, so that its length decides what it costs.
struct ShapedText {
    std::size_t measuredBytes = 0;
    std::size_t paintedBytes = 0;
    // The most bytes given at once.
    std::size_t longest = 0;
};
