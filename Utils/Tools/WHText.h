/*
 * Declares the attributed-text builder: a public text, font and paragraph setters with matching
 * getters, chain factories, measurement and label helpers, and static shortcuts that configure a
 * temporary builder through a Configure callback. The wh getters return the values last passed to
 * the setters, not what the attributes hold.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedLabel.h"
#include "platform/ui/AttributedString.h"

// Builder of attributed text: a text, its attributes and a shared paragraph style,
// set one by one or as a chain; yields the text, its measured size or a label.
class WHText {
public:
    using Configure = std::function<void(WHText&)>;
    // A callable that applies one value to the builder and returns it, so calls can be strung
    // together.
    template <typename T>
    using Chain = std::function<WHText&(T)>;

    // No string, so getText yields nothing until one is set.
    WHText();
    explicit WHText(std::optional<std::string> string);
    // Both factories return shared builders with the same defaults as the constructors.
    static std::shared_ptr<WHText> textWithString(const std::string& string);
    static std::shared_ptr<WHText> text();

    // Public and read by getText on each call; none means there is no text to build.
    std::optional<std::string> string;

    void setWhFontSize(double size);
    void setWhFontColor(const Color& color);
    void setWhFontBackgroundColor(const Color& color);
    void setWhFontKern(double kern);
    void setWhFontUnderline(int style);
    void setWhFontUnderlineColor(const Color& color);
    void setWhFontObliqueness(double obliqueness);
    // For attributes with no dedicated setter.
    void addAttribute(const TextAttributes& attribute);

    void setWhParaLineSpacing(double value);
    void setWhParaSpacing(double value);
    void setWhParaAlignment(TextAlignment alignment);
    void setWhParaFirstLineHeadIndent(double value);
    void setWhParaMinimumLineHeight(double value);
    void setWhParaMaximumLineHeight(double value);
    void setWhParaHeadIndent(double value);

    // 0, Left or none means the matching setter has not been called, even where the attributes
    // carry a default.
    double whFontSize() const { return m_whFontSize; }
    const std::optional<Color>& whFontColor() const { return m_whFontColor; }
    const std::optional<Color>& whFontBackgroundColor() const { return m_whFontBackgroundColor; }
    const std::optional<Color>& whFontUnderlineColor() const { return m_whFontUnderlineColor; }
    double whFontKern() const { return m_whFontKern; }
    int whFontUnderline() const { return m_whFontUnderline; }
    double whFontObliqueness() const { return m_whFontObliqueness; }
    double whParaLineSpacing() const { return m_whParaLineSpacing; }
    double whParaSpacing() const { return m_whParaSpacing; }
    TextAlignment whParaAlignment() const { return m_whParaAlignment; }
    double whParaFirstLineHeadIndent() const { return m_whParaFirstLineHeadIndent; }
    double whParaMinimumLineHeight() const { return m_whParaMinimumLineHeight; }
    double whParaMaximumLineHeight() const { return m_whParaMaximumLineHeight; }
    double whParaHeadIndent() const { return m_whParaHeadIndent; }
    // Direct access to the paragraph style; writes here bypass the recorded paragraph values.
    ParagraphStyle& whParagrahStyle() { return *m_paragraph; }

    // Chain operations: each applies its value and hands the builder back.
    Chain<double> fontSize();
    Chain<const Color&> fontColor();
    Chain<const Color&> fontBackgroundColor();
    Chain<double> fontKern();
    Chain<int> fontUnderline();
    Chain<const Color&> fontUnderlineColor();
    Chain<double> fontObliqueness();
    Chain<double> paraLineSpacing();
    Chain<double> paraSpacing();
    Chain<TextAlignment> paraAlignment();
    Chain<double> paraFirstLineHeadIndent();
    Chain<double> paraMinimumLineHeight();
    Chain<double> paraMaximumLineHeight();
    Chain<double> paraHeadIndent();
    Chain<double> textWidth();
    Chain<double> textHeight();
    // Both return the builder itself and change nothing.
    WHText& and_() { return *this; }
    WHText& with() { return *this; }

    // The text with every attribute over its whole length, measured for `width()`;
    // nothing without text.
    std::optional<AttributedString> getText();
    // Sets m_size, m_width and m_height together.
    void setSize(Size size);
    Size size() const { return m_size; }
    // The width asked for or last measured; the screen width less 40 while 0.
    double width() const;
    void setWidth(double width) { m_width = width; }
    // Runs getText first, so it measures the current text; without text it returns the last stored
    // height.
    double height();
    // Overwritten by the next getText.
    void setHeight(double height) { m_height = height; }
    // A new label each call, framed at the measured size.
    AttributedLabelPtr getLabel();
    // A reference into this builder; it follows later setter calls.
    const TextAttributes& getAttributeDictionary() const { return m_attributes; }

    // Builds and measures the string on a temporary builder after configure runs.
    static std::optional<AttributedString> getTextWithString_andAttribute(
        const std::string& string, const Configure& configure);
    static AttributedLabelPtr getLabelWithText_andWidth_andAttribute(const std::string& string,
                                                                     float width,
                                                                     const Configure& configure);
    // The same on this builder.
    AttributedLabelPtr labelWithText_andWidth_andAttribute(const std::string& string, float width,
                                                           const Configure& configure);
    static AttributedLabelPtr getLabelWithText_andAttribute(const std::string& string,
                                                            const Configure& configure);
    static TextAttributes getAttributeDictionary(const Configure& configure);
    // The fitted label width in whole points, truncated.
    static long getTextWidthString_attribute(const std::string& string, const Configure& configure);

private:
    // Wraps a setter as a Chain bound to this builder.
    template <typename T>
    Chain<T> chain(void (WHText::*apply)(T));
    // Wraps a field of m_paragraph as a Chain bound to this builder.
    template <typename T>
    Chain<T> chainParagraph(T ParagraphStyle::*field);

    // Created once in the constructor, never reset, and handed to m_attributes.
    std::shared_ptr<ParagraphStyle> m_paragraph;
    TextAttributes m_attributes;
    // Requested or measured width; 0 makes width() use the screen width.
    double m_width = 0;
    double m_height = 0;
    // Last measured or set size, as returned by size().
    Size m_size;
    // Recorded values of the setters, kept apart from m_attributes for the getters.
    double m_whFontSize = 0;
    std::optional<Color> m_whFontColor;
    std::optional<Color> m_whFontBackgroundColor;
    std::optional<Color> m_whFontUnderlineColor;
    double m_whFontKern = 0;
    int m_whFontUnderline = 0;
    double m_whFontObliqueness = 0;
    double m_whParaLineSpacing = 0;
    double m_whParaSpacing = 0;
    TextAlignment m_whParaAlignment = TextAlignment::Left;
    double m_whParaFirstLineHeadIndent = 0;
    double m_whParaMinimumLineHeight = 0;
    double m_whParaMaximumLineHeight = 0;
    double m_whParaHeadIndent = 0;
};
using WHTextPtr = std::shared_ptr<WHText>;
