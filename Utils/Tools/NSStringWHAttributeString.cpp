/*
 * Splits a text into a front part and the rest and gives each the attributes that a WHText, set up
 * by its callback, produces. The separator variants turn the separator's position into a front
 * length and go through the same front-length method.
 */
#include "Utils/Tools/NSStringWHAttributeString.h"

#include <algorithm>

#include "Utils/Tools/Utf16Text.h"

AttributedString
NSStringWHAttributeString::getSpecialTextWithFrontN_andLeftAttribute_andRightAttribute(
    long n, const WHText::Configure& left, const WHText::Configure& right) const {
    WHText leftText;
    WHText rightText;
    if (left)
        left(leftText);
    if (right)
        right(rightText);
    AttributedString text(m_text);
    const std::size_t length = text.length();
    // n is clamped to 0..length: with length 5, n = −2 gives 0, leaving everything to the right
    // attributes, and n = 9 gives 5, leaving nothing.
    const std::size_t front = std::min(static_cast<std::size_t>(std::max(0L, n)), length);
    text.addAttributes(leftText.getAttributeDictionary(), 0, front);
    if (front < length)
        text.addAttributes(rightText.getAttributeDictionary(), front, length - front);
    return text;
}

AttributedString
NSStringWHAttributeString::getSpecialTextWithText_Decollator_andLeftAttribute_andRightAttribute(
    const std::string& text, const std::string& separator, const WHText::Configure& left,
    const WHText::Configure& right) {
    const auto found = separator.empty() ? std::string::npos : text.find(separator);
    // The byte prefix before the separator is measured in UTF-16 units and 1 added: for "价格:100"
    // and ":" the left part is "价格:" (3 units) and the right "100". An empty separator is never
    // searched for.
    const std::size_t n = found == std::string::npos ? Utf16Text::length(text)
                                                     : Utf16Text::length(text.substr(0, found)) + 1;
    return NSStringWHAttributeString(text)
        .getSpecialTextWithFrontN_andLeftAttribute_andRightAttribute(static_cast<long>(n), left,
                                                                     right);
}

AttributedString
NSStringWHAttributeString::getSpecialTextWithDecollator_andLeftAttribute_andRightAttribute(
    const std::string& separator, const WHText::Configure& left,
    const WHText::Configure& right) const {
    return getSpecialTextWithText_Decollator_andLeftAttribute_andRightAttribute(m_text, separator,
                                                                                left, right);
}

float NSStringWHAttributeString::getTextWidth(const WHText::Configure& configure) const {
    WHText text(m_text);
    if (configure)
        configure(text);
    return static_cast<float>(text.width());
}
