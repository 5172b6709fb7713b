#pragma once

#include <map>
#include <string>

#include "platform/render/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

enum class ButtonType { Custom, System };

// A button with per-state titles, title colours, images and background images.
// A state without its own value falls back to Normal.
class Button : public Control {
public:
    explicit Button(const Rect& frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom);
    std::string className() const override { return "Button"; }

    void setTitle(const std::string& title, ControlState state = ControlState::Normal);
    std::string titleForState(ControlState state) const;
    std::string currentTitle() const;
    void setTitleColor(const Color& color, ControlState state = ControlState::Normal);
    Color titleColorForState(ControlState state) const;
    void setImage(ImagePtr image, ControlState state = ControlState::Normal);
    ImagePtr imageForState(ControlState state) const;
    ImagePtr currentImage() const;
    void setBackgroundImage(ImagePtr image, ControlState state = ControlState::Normal);
    ImagePtr backgroundImageForState(ControlState state) const;

    Font titleFont() const { return m_font; }
    void setTitleFont(const Font& font);
    TextAlignment contentHorizontalAlignment() const { return m_alignment; }
    void setContentHorizontalAlignment(TextAlignment alignment);
    EdgeInsets imageEdgeInsets() const { return m_imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return m_titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    ButtonType buttonType() const { return m_type; }

    // Where the current image and title are painted, in bounds coordinates: image
    // then title, centred as a group (or at the edge the alignment names), each
    // moved by its edge insets.
    Rect imageRect() const;
    Rect titleRect() const;

    void drawContent(cairo_t* cr) override;
    // The current title, or for a button that shows only an image, its image name.
    std::vector<std::string> texts() const override;

private:
    struct ContentLayout {
        Rect image;
        Rect title;
    };
    ContentLayout contentLayout() const;
    Rect applyInsets(Rect rect, const EdgeInsets& insets) const;

    ButtonType m_type;
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Color> m_titleColors;
    std::map<ControlState, ImagePtr> m_images;
    std::map<ControlState, ImagePtr> m_backgroundImages;
    Font m_font = Font::system(15);
    TextAlignment m_alignment = TextAlignment::Center;
    EdgeInsets m_imageInsets;
    EdgeInsets m_titleInsets;
};
using ButtonPtr = std::shared_ptr<Button>;
