#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/BarButtonItem.h"

// A form's bar button ("提交", "完成"): a plain button of that size with the title
// in the system font 15 on a clear ground, corners of 3, acting on touch-up-inside.
class BarTitleButton {
public:
    static std::shared_ptr<BarButtonItem> create(const std::string& title, Size size,
                                                 std::function<void()> action);
};
