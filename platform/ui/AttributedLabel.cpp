/*
 * Draws and sizes a label from its attributed string through TextLayout, with the label's font as
 * the base style; setting the string also sets the plain text and asks for a redraw.
 */
#include "platform/ui/AttributedLabel.h"

#include <cmath>
#include <limits>

#include "platform/ui/TextLayout.h"

void AttributedLabel::setAttributedString(const AttributedString& text) {
    m_attributed = text;
    setText(text.string());
    setNeedsDisplay();
}

Size AttributedLabel::sizeThatFits(Size bound) const {
    if (m_attributed.string().empty())
        return {};
    TextStyle style;
    style.font = font();
    style.maxLines = numberOfLines();
    // A single-line label is measured with width 0, meaning unbounded, so it grows wide instead of
    // wrapping.
    style.width = numberOfLines() == 1 ? 0 : bound.width;
    const Size size = TextLayout(m_attributed, style).size();
    // Rounded up to whole points, e.g. 40.2x17.6 becomes 41x18.
    return {std::ceil(size.width), std::ceil(size.height)};
}

void AttributedLabel::sizeToFit() {
    const double width = numberOfLines() == 1 || frame().width() <= 0 ? 0 : frame().width();
    setFrame({frame().origin, sizeThatFits({width, std::numeric_limits<double>::max()})});
}

void AttributedLabel::drawContent(cairo_t* cr) {
    if (m_attributed.string().empty())
        return;
    const Rect box = bounds();
    TextStyle style;
    style.font = font();
    style.color = textColor();
    style.alignment = textAlignment();
    style.width = box.width();
    style.maxLines = numberOfLines();
    if (numberOfLines() != 1)
        style.maxHeight = box.height();
    TextLayout layout(m_attributed, style, cr);
    const Size size = layout.size();
    // The laid-out text is centred vertically: a block 20 high in a 44-high box starts 12 below
    // its top.
    layout.draw(cr, {box.x(), box.y() + (box.height() - size.height) / 2});
}
