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

void TextView::setEditable(bool editable) {
    if (editable == m_editable)
        return;
    if (!editable)
        resignFirstResponder();
    m_editable = editable;
}

bool TextView::becomeFirstResponder() {
    if (m_firstResponder)
        return true;
    if (!m_editable)
        return false;
    auto keep = weak_from_this().lock();
    auto observer = delegate.lock();
    if (observer && !observer->textViewShouldBeginEditing(*this))
        return false;
    takeFocus(*this);
    m_firstResponder = true;
    setNeedsDisplay();
    if (observer)
        observer->textViewDidBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!m_firstResponder)
        return true;
    auto keep = weak_from_this().lock();
    m_firstResponder = false;
    releaseFocus(*this);
    setNeedsDisplay();
    if (auto observer = delegate.lock())
        observer->textViewDidEndEditing(*this);
    return true;
}

bool TextView::insertText(const std::string& typed) {
    if (!m_editable)
        return false;
    if (!typed.empty())
        this->typed(m_text + typed);
    return true;
}

void TextView::deleteBackward() {
    if (m_editable && !m_text.empty())
        typed(withoutLastCharacter(m_text));
}

void TextView::typed(const std::string& text) {
    auto keep = weak_from_this().lock();
    setText(text);
    setContentOffset(clampedOffset({contentOffset().x, maxContentOffset().y}));
    if (auto observer = delegate.lock())
        observer->textViewDidChange(*this);
}

void TextView::tap(Point local) {
    if (hasTapHandlers() || !m_editable)
        return ScrollView::tap(local);
    becomeFirstResponder();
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
    if ((m_text.empty() && !m_firstResponder) || textWidth() <= 0)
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
    const Point origin{m_inset.left + kLinePadding - offset.x, m_inset.top - offset.y};
    layout.draw(cr, origin);
    if (!m_firstResponder)
        return;
    Rect caret = layout.endCaret();
    if (caret.height() <= 0)
        caret = {0, 0, 2, TextMeasure::lineHeight(m_font)};
    cairo_set_source_rgb(cr, 0, 122 / 255.0, 1);
    cairo_rectangle(cr, origin.x + caret.x(), origin.y + caret.y(), 2, caret.height());
    cairo_fill(cr);
}

std::vector<std::string> TextView::texts() const {
    if (m_text.empty())
        return {};
    return {m_text};
}
