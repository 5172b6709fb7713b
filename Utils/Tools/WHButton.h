#pragma once

#include <memory>

#include "platform/ui/Button.h"

// A button that arranges its image and title in one of five ways with a gap between
// them; the arrangement is made in the layout pass.
class WHButton : public Button {
public:
    enum Style : unsigned {
        kPlatform = 0,
        kImageLeft = 1,
        kImageRight = 2,
        kImageTop = 3,
        kImageBottom = 4,
        kImageLeftAlignment = 5,
    };
    static constexpr int kDefaultSpace = 5;
    static constexpr double kLeftEdgeInset = 5;

    using Button::Button;
    std::string className() const override { return "WHButton"; }

    unsigned buttonStyle() const { return m_buttonStyle; }
    void setButtonStyle(unsigned style);
    int subitemsSpace() const { return m_subitemsSpace == 0 ? kDefaultSpace : m_subitemsSpace; }
    // Takes effect at the next layout pass.
    void setSubitemsSpace(int space) { m_subitemsSpace = space; }

    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;

    // Where the image and the title stand after the last layout pass.
    Rect imageViewFrame() const { return m_arranged ? m_layout.image : imageRect(); }
    Rect titleLabelFrame() const { return m_arranged ? m_layout.title : titleRect(); }

private:
    struct ContentLayout {
        Rect image;
        Rect title;
        TextAlignment titleAlignment = TextAlignment::Left;
    };

    void buttonStyleLeft(ContentLayout& layout) const;
    void buttonStyleRight(ContentLayout& layout) const;
    void buttonStyleTop(ContentLayout& layout) const;
    void buttonStyleBottom(ContentLayout& layout) const;
    void buttonStyleLeftAlignment(ContentLayout& layout) const;

    unsigned m_buttonStyle = kPlatform;
    int m_subitemsSpace = 0;
    bool m_arranged = false;
    ContentLayout m_layout;
};
using WHButtonPtr = std::shared_ptr<WHButton>;
