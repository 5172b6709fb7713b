/*
 * Replaces a view's constraints with proportions of the parent. Left and width become shares of
 * the parent's width, and top and height become shares of its height. For example, x 30 and width
 * 240 in a 300-wide parent give 0.1 and 0.8.
 */
#include "platform/ui/ResizeWithParent.h"

#include <vector>

void resizeWithParent(View& view, Size parentSize) {
    // The ids are gathered first, so removal never runs while the constraint list is being walked.
    std::vector<int> old;
    for (const auto& rule : view.constraints())
        old.push_back(rule.id);
    for (int id : old)
        view.removeConstraint(id);
    const Rect frame = view.frame();
    using A = LayoutAttribute;
    auto share = [&](A attribute, A parentAttribute, double value, double parentLength) {
        view.addConstraint(
            LayoutConstraint::toSuperview(attribute, parentAttribute, value / parentLength));
    };
    if (parentSize.width > 0) {
        share(A::Left, A::Width, frame.x(), parentSize.width);
        share(A::Width, A::Width, frame.width(), parentSize.width);
    }
    if (parentSize.height > 0) {
        share(A::Top, A::Height, frame.y(), parentSize.height);
        share(A::Height, A::Height, frame.height(), parentSize.height);
    }
}
