/*
 * Turns a view's constraint list into a frame. resolve splits the rules by axis and hands each
 * axis to solveAxis. That function orders the rules by priority, takes the first two with
 * different roles (start, end, size, centre) and derives the axis's start and size from them. The
 * horizontal result is written into the frame before the vertical axis is solved, so rules
 * relating to the view itself read the new width.
 */
#include "platform/ui/LayoutConstraint.h"

#include <algorithm>
#include <map>

namespace {

enum class Part { Start, End, Size, Center };

bool isHorizontal(LayoutAttribute a) {
    return a == LayoutAttribute::Left || a == LayoutAttribute::Right ||
           a == LayoutAttribute::Width || a == LayoutAttribute::CenterX;
}

// Maps an attribute to its role on its axis, so Left and Top both count as the start.
Part partOf(LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
        case LayoutAttribute::Top:
            return Part::Start;
        case LayoutAttribute::Right:
        case LayoutAttribute::Bottom:
            return Part::End;
        case LayoutAttribute::Width:
        case LayoutAttribute::Height:
            return Part::Size;
        case LayoutAttribute::CenterX:
        case LayoutAttribute::CenterY:
            return Part::Center;
    }
    // Reached only for a value outside the enum.
    return Part::Start;
}

// An attribute of a rectangle in its own superview's coordinates.
double valueOf(const Rect& r, LayoutAttribute a) {
    switch (a) {
        case LayoutAttribute::Left:
            return r.minX();
        case LayoutAttribute::Right:
            return r.maxX();
        case LayoutAttribute::Top:
            return r.minY();
        case LayoutAttribute::Bottom:
            return r.maxY();
        case LayoutAttribute::Width:
            return r.width();
        case LayoutAttribute::Height:
            return r.height();
        case LayoutAttribute::CenterX:
            return r.midX();
        case LayoutAttribute::CenterY:
            return r.midY();
    }
    return 0;
}

// The superview is taken as a rect at the origin, so its Left is 0 and its Right is its width;
// Relative::Nothing leaves the reference at 0, and the result is just the constant. For example,
// toSuperview(CenterX, Width, 0.5) in a 320-wide superview gives 160.
double targetValue(const LayoutConstraint& c, const Rect& self, Size superSize) {
    double reference = 0;
    if (c.to == LayoutConstraint::Relative::Superview) {
        reference = valueOf({0, 0, superSize.width, superSize.height}, c.toAttribute);
    } else if (c.to == LayoutConstraint::Relative::Self) {
        reference = valueOf(self, c.toAttribute);
    }
    return c.multiplier * reference + c.constant;
}

// Start and size of one axis from the rules of that axis.
void solveAxis(std::vector<const LayoutConstraint*> rules, const Rect& self, Size superSize,
               double& start, double& size) {
    // The sort is stable, so rules of equal priority keep the order they were added in.
    std::stable_sort(rules.begin(), rules.end(),
                     [](const auto* a, const auto* b) { return a->priority > b->priority; });
    std::map<Part, double> fixed;
    for (const auto* rule : rules) {
        if (fixed.size() == 2)
            break;
        const Part part = partOf(rule->attribute);
        // A later rule for a role already fixed is skipped, even when its attribute differs only
        // by axis.
        if (!fixed.count(part))
            fixed[part] = targetValue(*rule, self, superSize);
    }
    const auto has = [&](Part p) { return fixed.count(p) > 0; };
    // With two roles fixed, exactly one of these four cases applies. For example, Start 10 and
    // Center 60 give a size of 2 × 50 = 100. Every result is clamped at 0, so an End left of the
    // Start gives width 0.
    if (has(Part::Size))
        size = std::max(0.0, fixed[Part::Size]);
    if (has(Part::Start) && has(Part::End))
        size = std::max(0.0, fixed[Part::End] - fixed[Part::Start]);
    if (has(Part::Start) && has(Part::Center))
        size = std::max(0.0, 2 * (fixed[Part::Center] - fixed[Part::Start]));
    if (has(Part::End) && has(Part::Center))
        size = std::max(0.0, 2 * (fixed[Part::End] - fixed[Part::Center]));
    // Start wins when fixed; otherwise the start is placed from End or Center using the size just
    // found (End 300, size 100 gives 200). With only Size fixed, or no rules, the current start
    // stays.
    if (has(Part::Start)) {
        start = fixed[Part::Start];
    } else if (has(Part::End)) {
        start = fixed[Part::End] - size;
    } else if (has(Part::Center)) {
        start = fixed[Part::Center] - size / 2;
    }
}

}  // namespace

LayoutConstraint LayoutConstraint::pin(LayoutAttribute attribute, double constant) {
    return toSuperview(attribute, attribute, 1, constant);
}

LayoutConstraint LayoutConstraint::ratio(LayoutAttribute attribute, LayoutAttribute ofOwn,
                                         double multiplier, double priority) {
    LayoutConstraint c;
    c.attribute = attribute;
    c.to = Relative::Self;
    c.toAttribute = ofOwn;
    c.multiplier = multiplier;
    c.priority = priority;
    return c;
}

LayoutConstraint LayoutConstraint::toSuperview(LayoutAttribute attribute, LayoutAttribute of,
                                               double multiplier, double constant,
                                               double priority) {
    LayoutConstraint c;
    c.attribute = attribute;
    c.to = Relative::Superview;
    c.toAttribute = of;
    c.multiplier = multiplier;
    c.constant = constant;
    c.priority = priority;
    return c;
}

// The vectors hold pointers into `rules`, valid only during this call.
Rect LayoutConstraint::resolve(const std::vector<LayoutConstraint>& rules, const Rect& current,
                               Size superSize) {
    std::vector<const LayoutConstraint*> horizontal;
    std::vector<const LayoutConstraint*> vertical;
    for (const auto& rule : rules)
        (isHorizontal(rule.attribute) ? horizontal : vertical).push_back(&rule);
    Rect frame = current;
    double x = frame.x(), width = frame.width();
    solveAxis(horizontal, frame, superSize, x, width);
    // Updating the frame first lets a Height = 0.5625 × own Width rule see the new width: a width
    // of 320 gives a height of 180.
    frame = {x, frame.y(), width, frame.height()};
    double y = frame.y(), height = frame.height();
    solveAxis(vertical, frame, superSize, y, height);
    return {x, y, width, height};
}
