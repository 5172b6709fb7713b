#pragma once

#include <functional>

#include "platform/ui/View.h"

// The root view of a container screen: when its size changes, the container lays
// out its bars and the child screens' views again.
class ContainerView : public View {
public:
    using View::View;
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout)
            onLayout();
    }
};
