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

void TextField::setText(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    setNeedsDisplay();
    updateClearButton();
}

void TextField::changeText(std::string text) {
    auto keep = weak_from_this().lock();
    m_text = std::move(text);
    setNeedsDisplay();
    updateClearButton();
    sendActions(ControlEvent::EditingChanged);
}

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

bool TextField::isFirstResponder() const {
    return m_firstResponder;
}

bool TextField::becomeFirstResponder() {
    if (m_firstResponder)
        return true;
    auto keep = weak_from_this().lock();
    auto observer = delegate.lock();
    if (observer && !observer->textFieldShouldBeginEditing(*this))
        return false;
    takeFocus(*this);
    m_firstResponder = true;
    setNeedsDisplay();
    updateClearButton();
    if (observer)
        observer->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!m_firstResponder)
        return true;
    auto keep = weak_from_this().lock();
    m_firstResponder = false;
    releaseFocus(*this);
    setNeedsDisplay();
    updateClearButton();
    if (auto observer = delegate.lock())
        observer->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::insertText(const std::string& typed) {
    if (typed.empty())
        return true;
    auto keep = weak_from_this().lock();
    auto observer = delegate.lock();
    if (typed == "\n") {
        if (observer)
            observer->textFieldShouldReturn(*this);
        return true;
    }
    if (observer && !observer->shouldChangeCharacters(*this, Utf8::utf16Length(m_text), 0, typed)) {
        return false;
    }
    changeText(m_text + typed);
    return true;
}

void TextField::deleteBackward() {
    if (m_text.empty())
        return;
    std::size_t start = m_text.size() - 1;
    while (start > 0 && Utf8::isContinuation(m_text[start]))
        --start;
    const std::string removed = m_text.substr(start);
    const std::size_t units = Utf8::utf16Length(removed);
    if (auto observer = delegate.lock();
        observer &&
        !observer->shouldChangeCharacters(*this, Utf8::utf16Length(m_text) - units, units, "")) {
        return;
    }
    changeText(m_text.substr(0, start));
}

bool TextField::showsClearButton() const {
    if (m_text.empty())
        return false;
    switch (clearButtonMode) {
        case ClearButtonMode::Never:
            return false;
        case ClearButtonMode::WhileEditing:
            return m_firstResponder;
        case ClearButtonMode::UnlessEditing:
            return !m_firstResponder;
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
    if (m_text.empty() || !isEnabled())
        return;
    auto keep = weak_from_this().lock();
    if (auto observer = delegate.lock(); observer && !observer->textFieldShouldClear(*this))
        return;
    changeText({});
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
    const bool empty = m_text.empty();
    style.color = empty ? kPlaceholderColor : m_textColor;
    const std::string shown =
        empty ? m_placeholder : (m_secure ? dots(Utf8::codePointCount(m_text)) : m_text);
    const Size size = drawTextInRect(cr, shown, style, rect);
    if (!m_firstResponder)
        return;
    // The caret after the typed text.
    double x = rect.x() + (empty ? 0 : size.width);
    if (m_alignment == TextAlignment::Center)
        x = rect.midX() + (empty ? 0 : size.width / 2);
    if (m_alignment == TextAlignment::Right)
        x = rect.maxX();
    const double height = TextMeasure::lineHeight(m_font);
    cairo_set_source_rgb(cr, 0, 122 / 255.0, 1);
    cairo_rectangle(cr, x, rect.midY() - height / 2, 2, height);
    cairo_fill(cr);
}

std::vector<std::string> TextField::texts() const {
    if (m_text.empty()) {
        if (m_placeholder.empty())
            return {};
        return {m_placeholder};
    }
    return {m_secure ? dots(Utf8::codePointCount(m_text)) : m_text};
}
