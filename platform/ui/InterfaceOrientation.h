#pragma once

// Orientations of the interface. Screens name the ones they support with masks:
// 2 portrait, 4 upside down, 8 landscape left, 16 landscape right.
enum class InterfaceOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4
};

constexpr unsigned orientationMask(InterfaceOrientation orientation) {
    return 1u << static_cast<unsigned>(orientation);
}

constexpr bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeLeft ||
           orientation == InterfaceOrientation::LandscapeRight;
}
