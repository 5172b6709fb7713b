#pragma once

#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

// A block of text of any length, wrapped at the view's width, that scrolls when it
// is taller than the view. The text sits inside the container insets (8 points
// above and below) and 5 points of line padding left and right.
class TextView : public ScrollView {
public:
    static constexpr double kLinePadding = 5;

    explicit TextView(const Rect& frame = {});
    std::string className() const override { return "TextView"; }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets& inset);
    // Whether the user may change the text. Typing arrives with the editors that
    // need it; until then every text view only shows its text.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    void setFrame(const Rect& frame) override;
    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override;

private:
    // The content height follows the wrapped text.
    void updateContentSize();
    double textWidth() const;

    std::string m_text;
    Font m_font = Font::system(12);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    EdgeInsets m_inset{8, 0, 8, 0};
    bool m_editable = true;
};
using TextViewPtr = std::shared_ptr<TextView>;
