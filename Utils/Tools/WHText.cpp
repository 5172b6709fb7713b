/*
 * Builds attributed text from a string plus font and paragraph settings, and measures it. Font
 * setters record their value and apply it to m_attributes; paragraph setters write into
 * m_paragraph, the style the attributes were given at construction. Chains wrap the same setters,
 * or the style fields directly, as callables that return the builder. getText turns the settings
 * into an AttributedString and stores its measured size, which width(), height() and the labels
 * then use.
 */
#include "Utils/Tools/WHText.h"

#include <cmath>

#include "platform/ui/Window.h"

namespace {

constexpr double kDefaultFontSize = 13;
constexpr double kDefaultLineSpacing = 4;
constexpr double kScreenMargin = 40;

}  // namespace

WHText::WHText() : WHText(std::nullopt) {}

WHText::WHText(std::optional<std::string> text)
    : string(std::move(text)), m_paragraph(std::make_shared<ParagraphStyle>()) {
    // A builder starts with the system font at 13 points and line spacing 4, yet its recorded
    // whFontSize and whParaLineSpacing stay 0 until a setter runs.
    m_paragraph->lineSpacing = kDefaultLineSpacing;
    m_attributes.font = Font::system(kDefaultFontSize);
    m_attributes.paragraphStyle = m_paragraph;
}

std::shared_ptr<WHText> WHText::textWithString(const std::string& string) {
    return std::make_shared<WHText>(string);
}

std::shared_ptr<WHText> WHText::text() {
    return std::make_shared<WHText>();
}

void WHText::setWhFontSize(double size) {
    m_whFontSize = size;
    m_attributes.font = Font::system(size);
}

void WHText::setWhFontColor(const Color& color) {
    m_whFontColor = color;
    m_attributes.foregroundColor = color;
}

void WHText::setWhFontBackgroundColor(const Color& color) {
    m_whFontBackgroundColor = color;
    m_attributes.backgroundColor = color;
}

void WHText::setWhFontKern(double kern) {
    m_whFontKern = kern;
    m_attributes.kern = kern;
}

void WHText::setWhFontUnderline(int style) {
    m_whFontUnderline = style;
    m_attributes.underlineStyle = style;
}

void WHText::setWhFontUnderlineColor(const Color& color) {
    m_whFontUnderlineColor = color;
    m_attributes.underlineColor = color;
}

void WHText::setWhFontObliqueness(double obliqueness) {
    m_whFontObliqueness = obliqueness;
    m_attributes.obliqueness = obliqueness;
}

void WHText::addAttribute(const TextAttributes& attribute) {
    // Merged into the attributes only; no recorded wh value changes.
    m_attributes.merge(attribute);
}

void WHText::setWhParaLineSpacing(double value) {
    m_whParaLineSpacing = value;
    m_paragraph->lineSpacing = value;
}

void WHText::setWhParaSpacing(double value) {
    m_whParaSpacing = value;
    m_paragraph->paragraphSpacing = value;
}

void WHText::setWhParaAlignment(TextAlignment alignment) {
    m_whParaAlignment = alignment;
    m_paragraph->alignment = alignment;
}

void WHText::setWhParaFirstLineHeadIndent(double value) {
    m_whParaFirstLineHeadIndent = value;
    m_paragraph->firstLineHeadIndent = value;
}

void WHText::setWhParaMinimumLineHeight(double value) {
    m_whParaMinimumLineHeight = value;
    m_paragraph->minimumLineHeight = value;
}

void WHText::setWhParaMaximumLineHeight(double value) {
    m_whParaMaximumLineHeight = value;
    m_paragraph->maximumLineHeight = value;
}

void WHText::setWhParaHeadIndent(double value) {
    m_whParaHeadIndent = value;
    m_paragraph->headIndent = value;
}

template <typename T>
WHText::Chain<T> WHText::chain(void (WHText::*apply)(T)) {
    // The callable holds this, so the builder must outlive it.
    return [this, apply](T value) -> WHText& {
        (this->*apply)(value);
        return *this;
    };
}

// The paragraph chain changes the style only, not the recorded paragraph values.
template <typename T>
WHText::Chain<T> WHText::chainParagraph(T ParagraphStyle::*field) {
    return [this, field](T value) -> WHText& {
        (*m_paragraph).*field = value;
        return *this;
    };
}

WHText::Chain<double> WHText::fontSize() {
    return chain(&WHText::setWhFontSize);
}
WHText::Chain<const Color&> WHText::fontColor() {
    return chain(&WHText::setWhFontColor);
}
WHText::Chain<const Color&> WHText::fontBackgroundColor() {
    return chain(&WHText::setWhFontBackgroundColor);
}
WHText::Chain<double> WHText::fontKern() {
    return chain(&WHText::setWhFontKern);
}
WHText::Chain<int> WHText::fontUnderline() {
    return chain(&WHText::setWhFontUnderline);
}
WHText::Chain<const Color&> WHText::fontUnderlineColor() {
    return chain(&WHText::setWhFontUnderlineColor);
}
WHText::Chain<double> WHText::fontObliqueness() {
    return chain(&WHText::setWhFontObliqueness);
}
WHText::Chain<double> WHText::paraLineSpacing() {
    return chainParagraph(&ParagraphStyle::lineSpacing);
}
WHText::Chain<double> WHText::paraSpacing() {
    return chainParagraph(&ParagraphStyle::paragraphSpacing);
}
WHText::Chain<TextAlignment> WHText::paraAlignment() {
    return chainParagraph(&ParagraphStyle::alignment);
}
WHText::Chain<double> WHText::paraFirstLineHeadIndent() {
    return chainParagraph(&ParagraphStyle::firstLineHeadIndent);
}
WHText::Chain<double> WHText::paraMinimumLineHeight() {
    return chainParagraph(&ParagraphStyle::minimumLineHeight);
}
WHText::Chain<double> WHText::paraMaximumLineHeight() {
    return chainParagraph(&ParagraphStyle::maximumLineHeight);
}
WHText::Chain<double> WHText::paraHeadIndent() {
    return chainParagraph(&ParagraphStyle::headIndent);
}
WHText::Chain<double> WHText::textWidth() {
    // Sets the requested width through setWidth, the width getText measures against.
    return chain(&WHText::setWidth);
}
WHText::Chain<double> WHText::textHeight() {
    // Sets m_height, which the next getText replaces with the measured height.
    return chain(&WHText::setHeight);
}

std::optional<AttributedString> WHText::getText() {
    // Without a string nothing is measured, and the stored size stays as it was.
    if (!string)
        return std::nullopt;
    AttributedString text(*string, m_attributes);
    // Measures at width() and stores the result through setSize, so the measured width replaces
    // the requested one; e.g. with width 0 and a screen 375 wide the text is laid out at 335.
    setSize(text.boundingSize(width()));
    return text;
}

void WHText::setSize(Size size) {
    m_size = size;
    m_width = size.width;
    m_height = size.height;
}

double WHText::width() const {
    // Zero means no width was asked for or measured; the screen width less kScreenMargin stands
    // in.
    if (m_width == 0)
        return Window::screenSize().width - kScreenMargin;
    return m_width;
}

double WHText::height() {
    // Measures first so m_height matches the current string and attributes.
    getText();
    return m_height;
}

AttributedLabelPtr WHText::getLabel() {
    auto label = std::make_shared<AttributedLabel>();
    label->setNumberOfLines(0);
    if (auto text = getText())
        label->setAttributedString(*text);
    // getText has already run, so the frame takes the measured width and height; with no string it
    // keeps the earlier values.
    label->setFrame({0, 0, width(), m_height});
    return label;
}

std::optional<AttributedString> WHText::getTextWithString_andAttribute(const std::string& string,
                                                                       const Configure& configure) {
    WHText text(string);
    // The configure step is optional; an empty one leaves the defaults.
    if (configure)
        configure(text);
    return text.getText();
}

AttributedLabelPtr WHText::labelWithText_andWidth_andAttribute(const std::string& text, float width,
                                                               const Configure& configure) {
    // Configure runs before the text and width are set, so any string or width it sets is
    // overwritten.
    if (configure)
        configure(*this);
    string = text;
    m_width = width;
    return getLabel();
}

AttributedLabelPtr WHText::getLabelWithText_andWidth_andAttribute(const std::string& string,
                                                                  float width,
                                                                  const Configure& configure) {
    // A fresh builder each call, so no settings carry over between labels.
    return WHText().labelWithText_andWidth_andAttribute(string, width, configure);
}

AttributedLabelPtr WHText::getLabelWithText_andAttribute(const std::string& string,
                                                         const Configure& configure) {
    // Width 0 lets width() fall back to the screen width less 40.
    return getLabelWithText_andWidth_andAttribute(string, 0, configure);
}

TextAttributes WHText::getAttributeDictionary(const Configure& configure) {
    WHText text;
    if (configure)
        configure(text);
    // Returns a copy of the configured attributes; the temporary builder ends here.
    return text.getAttributeDictionary();
}

long WHText::getTextWidthString_attribute(const std::string& string, const Configure& configure) {
    const AttributedLabelPtr label = getLabelWithText_andAttribute(string, configure);
    // The frame is cleared before sizeToFit, and the fitted width is truncated toward zero, e.g.
    // 87.6 gives 87.
    label->setFrame({});
    label->sizeToFit();
    return static_cast<long>(std::trunc(label->frame().width()));
}
