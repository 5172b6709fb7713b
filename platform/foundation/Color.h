/*
 * A plain value type for colours, built through named constructors. The integer-channel
 * constructors divide by 255 into the 0..1 range. Equality compares all four components exactly.
 */
#pragma once

#include <cstdint>
#include <string>

// RGBA colour, components 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;

    // rgb(255, 128, 0) gives r 1, g about 0.502 and b 0; the inputs are not clamped.
    static Color rgb(int r, int g, int b, double alpha = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, alpha};
    }
    static Color hex(std::uint32_t rgb, double alpha = 1.0) {
        // Reads the low 24 bits as 0xRRGGBB, so 0x336699 gives rgb(51, 102, 153); any higher bits
        // are dropped.
        return Color::rgb((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
    }
    static Color white(double w = 1.0, double alpha = 1.0) { return {w, w, w, alpha}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color red() { return {1, 0, 0, 1}; }  // the platform's standard red
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color systemBlue() { return Color::rgb(0, 122, 255); }

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Only alpha decides: a colour with alpha 0 is clear whatever its RGB.
    bool isClear() const { return a <= 0; }
    std::string hexText() const;  // "#RRGGBB"
    bool operator==(const Color&) const = default;
};
