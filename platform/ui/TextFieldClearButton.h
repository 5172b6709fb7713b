#pragma once

#include "platform/ui/Control.h"

// The small round grey "x" at a text field's right end that empties the field.
class TextFieldClearButton : public Control {
public:
    static constexpr double kWidth = 28;
    static constexpr double kDiameter = 16;

    using Control::Control;
    std::string className() const override { return "TextFieldClearButton"; }
    void drawContent(cairo_t* cr) override;
};
