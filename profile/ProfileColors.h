#pragma once

#include "platform/foundation/Color.h"

// Colours the profile screens share.
namespace ProfileColors {

// Headers, circles and the sign-out button.
inline Color accent() {
    return Color::rgb(239, 83, 68);
}

}  // namespace ProfileColors
