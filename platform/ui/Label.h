#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

class TextLayout;

enum class TextAlignment { Left, Center, Right };

// A span of text with its own font or colour, inside a label's attributed text.
struct TextRun {
    std::string text;
    std::optional<Font> font;
    std::optional<Color> color;
};

class Label : public View {
public:
    // Labels let touches through unless enabled, as on the platform.
    explicit Label(const Rect& frame = {});
    std::string className() const override { return "Label"; }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    // Attributed text; setText() clears it.
    const std::vector<TextRun>& attributedText() const { return m_runs; }
    void setAttributedText(std::vector<TextRun> runs);
    Font font() const { return m_font; }
    void setFont(const Font& font);
    Color textColor() const { return m_textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment);
    // 0: as many lines as the text needs; default 1 (truncated with an ellipsis).
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int lines);
    bool adjustsFontSizeToFitWidth = false;

    Size sizeThatFits(Size bound) const;
    void sizeToFit();

    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override;

private:
    std::string m_text;
    std::vector<TextRun> m_runs;
    Font m_font = Font::system(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment = TextAlignment::Left;
    int m_numberOfLines = 1;
    // The last painted layout, kept until the text or its style changes.
    std::shared_ptr<TextLayout> m_layout;
};
using LabelPtr = std::shared_ptr<Label>;
