/*
 * Prints a colour as six hex digits, leaving alpha out.
 */
#include "platform/foundation/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Clamps, then rounds: 0.5 gives 128, and -0.2 and 1.3 give 0 and 255.
int toByte(double component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

}  // namespace

std::string Color::hexText() const {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", toByte(r), toByte(g), toByte(b));
    return text;
}
