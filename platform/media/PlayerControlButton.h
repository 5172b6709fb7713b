#pragma once

#include <string>

#include "platform/ui/Control.h"

// A white glyph button of the video player's bars. It shows no text; its label
// names it for finders and dumps ("返回", "播放", ...).
class PlayerControlButton : public Control {
public:
    enum class Glyph { Back, Play, Pause, Lock, Unlock, FullScreen, ExitFullScreen };

    PlayerControlButton(Glyph glyph, std::string label);
    std::string className() const override { return "PlayerControlButton"; }

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph, const std::string& label);
    const std::string& label() const { return m_label; }

    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override { return {m_label}; }

private:
    Glyph m_glyph;
    std::string m_label;
};
