/*
 * Label shows either a plain string or a list of styled runs, and m_text always holds the full
 * visible text, so the emptiness checks, measuring and texts() work the same for both. Each setter
 * skips a value that is already set and otherwise asks for a repaint. drawContent builds a
 * TextStyle from the current settings, may shrink a one-line font to fit, and reuses the cached
 * layout while its style matches. The layout is then drawn centred vertically in the bounds.
 */
#include "platform/ui/Label.h"

#include <cmath>
#include <limits>

#include "platform/ui/TextLayout.h"

namespace {

std::string joined(const std::vector<TextRun>& runs) {
    std::string text;
    for (const auto& run : runs)
        text += run.text;
    return text;
}

}  // namespace

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text) {
    // With runs present, setting the same string still goes on, turning attributed text back into
    // plain text.
    if (text == m_text && m_runs.empty())
        return;
    m_text = text;
    m_runs.clear();
    // The cached layout is dropped here because drawContent compares only the style, not the text.
    m_layout.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::vector<TextRun> runs) {
    m_runs = std::move(runs);
    m_text = joined(m_runs);
    m_layout.reset();
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts clamp to 0, the "as many lines as needed" value.
    if (lines < 0)
        lines = 0;
    if (lines == m_numberOfLines)
        return;
    m_numberOfLines = lines;
    setNeedsDisplay();
}

Size Label::sizeThatFits(Size bound) const {
    if (m_text.empty())
        return {};
    TextStyle style;
    style.font = m_font;
    style.maxLines = m_numberOfLines;
    // Only a multi-line label is measured against the bound's width; a one-line label gets width 0
    // whatever the bound.
    style.width = m_numberOfLines == 1 ? 0 : bound.width;
    const Size size =
        m_runs.empty() ? TextLayout(m_text, style).size() : TextLayout(m_runs, style).size();
    // Rounded up to whole points, so a 52.3 × 20.1 measure gives 53 × 21.
    return {std::ceil(size.width), std::ceil(size.height)};
}

void Label::sizeToFit() {
    // A wrapping label keeps its width and grows or shrinks in height.
    const double width = m_numberOfLines == 1 || frame().width() <= 0 ? 0 : frame().width();
    const Size size = sizeThatFits({width, std::numeric_limits<double>::max()});
    setFrame({frame().origin, size});
}

void Label::drawContent(cairo_t* cr) {
    if (m_text.empty())
        return;
    const Rect box = bounds();
    TextStyle style;
    style.font = m_font;
    style.color = m_textColor;
    style.alignment = m_alignment;
    style.width = box.width();
    style.maxLines = m_numberOfLines;
    if (m_numberOfLines != 1)
        style.maxHeight = box.height();
    if (adjustsFontSizeToFitWidth && m_numberOfLines == 1 && m_runs.empty()) {
        const double natural = TextMeasure::boundingSize(m_text, m_font).width;
        if (natural > box.width() && box.width() > 0) {
            // Shrinks in half-point steps, rounding down: size 17, box 100, natural 150 gives 17 ×
            // 100 / 150 × 2 = 22.67, floored to 22, halved to 11.
            style.font.size = std::floor(m_font.size * box.width() / natural * 2) / 2;
        }
    }
    if (!m_layout || m_layout->style() != style) {
        m_layout = m_runs.empty()
                       ? std::make_shared<TextLayout>(m_text, style, TextLayout::Retained{})
                       : std::make_shared<TextLayout>(m_runs, style, TextLayout::Retained{});
    }
    m_layout->matchTarget(cr);
    // Centred vertically: a 44-high box with a 20-high layout draws at y + 12.
    m_layout->draw(cr, {box.x(), box.y() + (box.height() - m_layout->size().height) / 2});
}

std::vector<std::string> Label::texts() const {
    if (m_text.empty())
        return {};
    return {m_text};
}
