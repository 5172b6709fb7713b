#pragma once

#include <string>

#include "Utils/Tools/WHText.h"

// A text given two sets of attributes, its front part and the rest, through WHText.
class NSStringWHAttributeString {
public:
    explicit NSStringWHAttributeString(std::string text) : m_text(std::move(text)) {}

    // The left attributes over the first min(n, length) UTF-16 units, the right ones
    // over what remains.
    AttributedString getSpecialTextWithFrontN_andLeftAttribute_andRightAttribute(
        long n, const WHText::Configure& left, const WHText::Configure& right) const;
    // The left part ends with the first unit of the separator's first occurrence; without
    // one, the whole text is the left part.
    static AttributedString getSpecialTextWithText_Decollator_andLeftAttribute_andRightAttribute(
        const std::string& text, const std::string& separator, const WHText::Configure& left,
        const WHText::Configure& right);
    AttributedString getSpecialTextWithDecollator_andLeftAttribute_andRightAttribute(
        const std::string& separator, const WHText::Configure& left,
        const WHText::Configure& right) const;
    // The width the configuration asks for (the screen width less 40 by default);
    // the text is not measured.
    float getTextWidth(const WHText::Configure& configure) const;

private:
    std::string m_text;
};
