#include "platform/ui/TextField.h"

#include <cairo.h>

#include "platform/foundation/Utf8.h"
#include "platform/ui/HeldSubview.h"
#include "platform/ui/TextFieldClearButton.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kBorderPadding = 7;
const Color kPlaceholderColor = Color::rgb(199, 199, 205);

std::string dots(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += "\xE2\x80\xA2";  // •
    return out;
}

}  // namespace

void TextField::setPlaceholder(const std::string& placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
    if (secure == m_secure)
        return;
    m_secure = secure;
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    replaceEndView(m_leftView, std::move(view));
}

void TextField::setRightView(std::shared_ptr<View> view) {
    replaceEndView(m_rightView, std::move(view));
}

void TextField::replaceEndView(std::shared_ptr<View>& end, std::shared_ptr<View> view) {
    replaceHeldSubview(*this, end, std::move(view));
}

bool TextField::shouldBeginEditing() {
    auto observer = delegate.lock();
    return !observer || observer->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginEditing() {
    if (auto observer = delegate.lock())
        observer->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didEndEditing() {
    if (auto observer = delegate.lock())
        observer->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

bool TextField::takesReturnKey() {
    if (auto observer = delegate.lock())
        observer->textFieldShouldReturn(*this);
    return true;
}

bool TextField::shouldChangeText(std::size_t location, std::size_t length,
                                 const std::string& replacement) {
    auto observer = delegate.lock();
    return !observer || observer->shouldChangeCharacters(*this, location, length, replacement);
}

void TextField::textDidChange() {
    setNeedsDisplay();
    updateClearButton();
}

void TextField::didType() {
    sendActions(ControlEvent::EditingChanged);
}

void TextField::focusDidChange() {
    setNeedsDisplay();
    updateClearButton();
}

bool TextField::showsClearButton() const {
    if (text().empty())
        return false;
    switch (clearButtonMode) {
        case ClearButtonMode::Never:
            return false;
        case ClearButtonMode::WhileEditing:
            return isFirstResponder();
        case ClearButtonMode::UnlessEditing:
            return !isFirstResponder();
        case ClearButtonMode::Always:
            return true;
    }
    return false;
}

void TextField::updateClearButton() {
    const bool shows = showsClearButton();
    if (!m_clearButton) {
        if (!shows)
            return;
        m_clearButton = std::make_shared<TextFieldClearButton>();
        std::weak_ptr<View> weak = weak_from_this();
        m_clearButton->addTarget(ControlEvent::TouchUpInside, [weak] {
            if (auto self = std::static_pointer_cast<TextField>(weak.lock()))
                self->clearText();
        });
        m_clearButton->setHidden(true);
        addSubview(m_clearButton);
    }
    if (m_clearButton->isHidden() == !shows)
        return;
    m_clearButton->setHidden(!shows);
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::clearText() {
    if (text().empty() || !isEnabled())
        return;
    auto keep = weak_from_this().lock();
    if (auto observer = delegate.lock(); observer && !observer->textFieldShouldClear(*this))
        return;
    typeText({});
    // A tap on the button is a tap in the field: it starts editing.
    becomeFirstResponder();
}

void TextField::tap(Point local) {
    if (hasTapHandlers())
        return View::tap(local);
    if (isEnabled())
        becomeFirstResponder();
}

void TextField::layoutSubviews() {
    updateClearButton();
    const Rect box = bounds();
    if (m_leftView) {
        if (m_leftView->superview() != this)
            addSubview(m_leftView);
        const Size size = m_leftView->frame().size;
        m_leftView->setFrame({box.x(), box.midY() - size.height / 2, size.width, size.height});
    }
    if (m_rightView) {
        if (m_rightView->superview() != this)
            addSubview(m_rightView);
        const Size size = m_rightView->frame().size;
        m_rightView->setFrame(
            {box.maxX() - size.width, box.midY() - size.height / 2, size.width, size.height});
    }
    if (m_clearButton) {
        const double right = box.maxX() - (m_rightView ? m_rightView->frame().width() : 0);
        m_clearButton->setFrame({right - TextFieldClearButton::kWidth, box.y(),
                                 TextFieldClearButton::kWidth, box.height()});
    }
}

Rect TextField::textRect() const {
    Rect rect = bounds();
    if (borderStyle != TextBorderStyle::None) {
        rect = rect.insetBy({0, kBorderPadding, 0, kBorderPadding});
    }
    const double left = m_leftView ? m_leftView->frame().width() : 0;
    double right = m_rightView ? m_rightView->frame().width() : 0;
    if (showsClearButton())
        right += TextFieldClearButton::kWidth;
    return rect.insetBy({0, left, 0, right});
}

void TextField::drawContent(cairo_t* cr) {
    const Rect box = bounds();
    if (borderStyle != TextBorderStyle::None) {
        const double radius = borderStyle == TextBorderStyle::RoundedRect ? 5 : 0;
        const Rect r = box.insetBy({0.5, 0.5, 0.5, 0.5});
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    const Rect rect = textRect();
    TextStyle style;
    style.font = m_font;
    style.alignment = m_alignment;
    style.maxLines = 1;
    const std::string& typed = text();
    const bool empty = typed.empty();
    style.color = empty ? kPlaceholderColor : m_textColor;
    const std::string shown =
        empty ? m_placeholder : (m_secure ? dots(Utf8::codePointCount(typed)) : typed);
    const Size size = drawTextInRect(cr, shown, style, rect);
    if (!isFirstResponder())
        return;
    // The caret after the typed text.
    double x = rect.x() + (empty ? 0 : size.width);
    if (m_alignment == TextAlignment::Center)
        x = rect.midX() + (empty ? 0 : size.width / 2);
    if (m_alignment == TextAlignment::Right)
        x = rect.maxX();
    const double height = TextMeasure::lineHeight(m_font);
    drawCaret(cr, {x, rect.midY() - height / 2}, height);
}

std::vector<std::string> TextField::texts() const {
    const std::string& typed = text();
    if (typed.empty()) {
        if (m_placeholder.empty())
            return {};
        return {m_placeholder};
    }
    return {m_secure ? dots(Utf8::codePointCount(typed)) : typed};
}
