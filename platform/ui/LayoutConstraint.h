#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

enum class LayoutAttribute { Left, Right, Top, Bottom, Width, Height, CenterX, CenterY };

// One rule for a view's frame: its attribute equals multiplier × an attribute of
// its superview or of itself (or nothing), plus a constant. Per axis the rules
// are taken by priority (then in the order they were added) until two different
// attributes fix the axis; rules that would over-fix it, or repeat an attribute
// already fixed, give way. The horizontal axis is settled first, so a height may
// follow the view's own width (16:9: Height = 0.5625 × own Width).
struct LayoutConstraint {
    enum class Relative { Superview, Self, Nothing };
    static constexpr double kRequired = 1000;

    LayoutAttribute attribute = LayoutAttribute::Left;
    Relative to = Relative::Superview;
    LayoutAttribute toAttribute = LayoutAttribute::Left;
    double multiplier = 1;
    double constant = 0;
    double priority = kRequired;
    int id = 0;  // given by View::addConstraint

    // attribute = the superview's same attribute + constant.
    static LayoutConstraint pin(LayoutAttribute attribute, double constant = 0);
    // attribute = multiplier × the view's own other attribute.
    static LayoutConstraint ratio(LayoutAttribute attribute, LayoutAttribute ofOwn,
                                  double multiplier, double priority = kRequired);
    // attribute = multiplier × the superview's attribute + constant.
    static LayoutConstraint toSuperview(LayoutAttribute attribute, LayoutAttribute of,
                                        double multiplier = 1, double constant = 0,
                                        double priority = kRequired);

    // The frame the rules give a view whose frame is now `current` in a superview
    // of `superSize`.
    static Rect resolve(const std::vector<LayoutConstraint>& rules, const Rect& current,
                        Size superSize);
};
