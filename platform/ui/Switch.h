#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

// An on/off switch (51 x 31 points). A tap flips it and sends ValueChanged;
// setOn() from code sends nothing.
class Switch : public Control {
public:
    explicit Switch(const Rect& frame = {0, 0, 51, 31});
    std::string className() const override { return "Switch"; }

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    Color onTintColor = Color::rgb(76, 217, 100);

    void tap(Point local) override;
    void drawContent(cairo_t* cr) override;
    // The dump shows the state.
    std::vector<std::string> texts() const override { return {m_on ? "[开]" : "[关]"}; }

private:
    bool m_on = false;
};
