#include "platform/ui/EditableText.h"

#include <cairo.h>

#include "platform/foundation/Utf8.h"
#include "platform/ui/View.h"

void EditableText::setText(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    textDidChange();
}

void EditableText::typeText(std::string text) {
    auto keep = inputView().weak_from_this().lock();
    m_text = std::move(text);
    textDidChange();
    didType();
}

bool EditableText::becomeFirstResponder() {
    if (m_editing)
        return true;
    if (!takesKeys())
        return false;
    auto keep = inputView().weak_from_this().lock();
    if (!shouldBeginEditing())
        return false;
    takeFocus(*this);
    m_editing = true;
    focusDidChange();
    didBeginEditing();
    return true;
}

bool EditableText::resignFirstResponder() {
    if (!m_editing)
        return true;
    auto keep = inputView().weak_from_this().lock();
    m_editing = false;
    releaseFocus(*this);
    focusDidChange();
    didEndEditing();
    return true;
}

bool EditableText::insertText(const std::string& typed) {
    if (!takesKeys())
        return false;
    if (typed.empty())
        return true;
    auto keep = inputView().weak_from_this().lock();
    if (typed == "\n" && takesReturnKey())
        return true;
    if (!shouldChangeText(Utf8::utf16Length(m_text), 0, typed))
        return false;
    typeText(m_text + typed);
    return true;
}

void EditableText::deleteBackward() {
    if (!takesKeys() || m_text.empty())
        return;
    auto keep = inputView().weak_from_this().lock();
    std::string rest = withoutLastCharacter(m_text);
    const std::size_t units = Utf8::utf16Length(std::string_view(m_text).substr(rest.size()));
    if (!shouldChangeText(Utf8::utf16Length(m_text) - units, units, ""))
        return;
    typeText(std::move(rest));
}

bool EditableText::shouldChangeText(std::size_t location, std::size_t length,
                                    const std::string& replacement) {
    (void)location;
    (void)length;
    (void)replacement;
    return true;
}

void EditableText::drawCaret(cairo_t* cr, Point top, double height) {
    cairo_set_source_rgb(cr, 0, 122 / 255.0, 1);
    cairo_rectangle(cr, top.x, top.y, 2, height);
    cairo_fill(cr);
}
