#include "platform/ui/TextView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/TextLayout.h"

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    setAlwaysBounceVertical(false);
    updateContentSize();
}

void TextView::setText(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    if (inset == m_inset)
        return;
    m_inset = inset;
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFrame(const Rect& frame) {
    const bool resized = frame.size != this->frame().size;
    ScrollView::setFrame(frame);
    if (resized)
        updateContentSize();
}

double TextView::textWidth() const {
    return std::max(0.0, bounds().width() - m_inset.left - m_inset.right - 2 * kLinePadding);
}

void TextView::updateContentSize() {
    double height = 0;
    if (!m_text.empty() && textWidth() > 0) {
        TextStyle style;
        style.font = m_font;
        style.width = textWidth();
        height = std::ceil(TextLayout(m_text, style).size().height);
    }
    setContentSize({bounds().width(), m_inset.top + height + m_inset.bottom});
}

void TextView::drawContent(cairo_t* cr) {
    if (m_text.empty() || textWidth() <= 0)
        return;
    const Rect box = bounds();
    cairo_rectangle(cr, 0, 0, box.width(), box.height());
    cairo_clip(cr);
    TextStyle style;
    style.font = m_font;
    style.color = m_textColor;
    style.alignment = m_alignment;
    style.width = textWidth();
    TextLayout layout(m_text, style, cr);
    // The content moves with the scroll offset, as the subviews of a scroll view do.
    const Point offset = presentationBoundsOrigin();
    layout.draw(cr, {m_inset.left + kLinePadding - offset.x, m_inset.top - offset.y});
}

std::vector<std::string> TextView::texts() const {
    if (m_text.empty())
        return {};
    return {m_text};
}
