#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

class View;

enum class BarButtonSystemItem { None, Add, FixedSpace, FlexibleSpace };
enum class BarButtonStyle { Plain, Done };

// An item of a navigation bar: a title, an image, a system item or a custom view.
struct BarButtonItem {
    std::string title;
    std::string imageName;
    std::shared_ptr<View> customView;
    BarButtonSystemItem systemItem = BarButtonSystemItem::None;
    BarButtonStyle style = BarButtonStyle::Plain;
    double width = 0;  // fixed spaces (may be negative)
    std::function<void()> action;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, std::function<void()> action,
                                                    BarButtonStyle style = BarButtonStyle::Plain);
    static std::shared_ptr<BarButtonItem> withImage(std::string imageName,
                                                    std::function<void()> action);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> system(BarButtonSystemItem item,
                                                 std::function<void()> action = {});
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
};
// The look every bar button item takes, app-wide, on bars built from now on.
struct BarButtonItemAppearance {
    // Moves back-button titles (default bar metrics); one moved off the bar leaves
    // the arrow alone.
    Point backButtonTitlePositionAdjustment;
    static BarButtonItemAppearance& global();
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;
