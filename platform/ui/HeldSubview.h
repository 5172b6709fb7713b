#pragma once

#include <memory>
#include <utility>

#include "platform/ui/View.h"

// A view a parent keeps in a slot of its own (a field's right view, a cell's
// accessory): swaps it, taking the old one out of the parent, and lays the parent
// out again. False, and nothing done, when the view is the one held already.
inline bool replaceHeldSubview(View& parent, std::shared_ptr<View>& held,
                               std::shared_ptr<View> view) {
    if (view == held)
        return false;
    if (held && held->superview() == &parent)
        held->removeFromSuperview();
    held = std::move(view);
    parent.setNeedsLayout();
    return true;
}
