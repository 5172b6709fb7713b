/*
 * Repositions a button's image and title after the platform's own layout, and draws them itself
 * when a style applies. The layout pass takes the platform's image and title rects, keeps their
 * sizes and moves them into m_layout; m_arranged records whether a style applied, and drawing and
 * the frame getters read both.
 */
#include "Utils/Tools/WHButton.h"

#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"

namespace {

// The rect of the given size whose centre is at (x, y).
Rect centredAt(double x, double y, Size size) {
    return {x - size.width / 2, y - size.height / 2, size.width, size.height};
}

}  // namespace

void WHButton::setButtonStyle(unsigned style) {
    m_buttonStyle = style;
    // Both passes are requested because the style changes the rects and the drawing that reads
    // them.
    setNeedsLayout();
    setNeedsDisplay();
}

void WHButton::layoutSubviews() {
    // Runs first so imageRect() and titleRect() hold the platform's sizes, which every style
    // reuses.
    Button::layoutSubviews();
    // A fresh layout each pass resets titleAlignment to Left, so only the top and bottom styles
    // centre the title.
    m_layout = ContentLayout{imageRect(), titleRect()};
    m_arranged = true;
    switch (m_buttonStyle) {
        case kImageLeft:
            buttonStyleLeft(m_layout);
            break;
        case kImageRight:
            buttonStyleRight(m_layout);
            break;
        case kImageTop:
            buttonStyleTop(m_layout);
            break;
        case kImageBottom:
            buttonStyleBottom(m_layout);
            break;
        case kImageLeftAlignment:
            buttonStyleLeftAlignment(m_layout);
            break;
        default:
            // kPlatform and any unknown value leave layout and drawing to the platform.
            m_arranged = false;
            break;
    }
}

void WHButton::drawContent(cairo_t* cr) {
    // Without an arrangement the platform draws everything; otherwise the background fills the
    // bounds and the image is stretched into its arranged rect, which keeps the platform's image
    // size.
    if (!m_arranged) {
        Button::drawContent(cr);
        return;
    }
    if (const ImagePtr background = backgroundImageForState(state()))
        drawImage(cr, *background, bounds(), ContentMode::ScaleToFill);
    if (const ImagePtr image = currentImage())
        drawImage(cr, *image, m_layout.image, ContentMode::ScaleToFill);
    const std::string title = currentTitle();
    if (title.empty())
        return;
    TextStyle style;
    style.font = titleFont();
    style.color = titleColorForState(state());
    style.alignment = m_layout.titleAlignment;
    style.maxLines = 1;
    drawTextInRect(cr, title, style, m_layout.title);
}

void WHButton::buttonStyleLeft(ContentLayout& layout) const {
    const Size image = layout.image.size;
    const Size title = layout.title.size;
    const double s = subitemsSpace();
    // Centres image, gap and title as one row; e.g. width 100, image 20, title 40, gap 5: x0 =
    // trunc(17.5) = 17, image at 17-37, title at 42-82.
    const double x0 = std::trunc((bounds().width() - image.width - title.width - s) / 2);
    layout.image = centredAt(x0 + image.width / 2, bounds().height() / 2, image);
    layout.title = {layout.image.maxX() + s, bounds().height() / 2 - title.height / 2, title.width,
                    title.height};
}

void WHButton::buttonStyleRight(ContentLayout& layout) const {
    const Size image = layout.image.size;
    const Size title = layout.title.size;
    const double s = subitemsSpace();
    const double x0 = std::trunc((bounds().width() - image.width - title.width - s) / 2);
    layout.title = {x0, bounds().height() / 2 - title.height / 2, title.width, title.height};
    layout.image =
        centredAt(layout.title.maxX() + s + image.width / 2, bounds().height() / 2, image);
}

// Stacks the image over the title and centres the stack vertically; e.g. height 80, image 30,
// title 20, gap 5: y0 = trunc(12.5) = 12, image at 12-42, title from 47, spanning the full width.
void WHButton::buttonStyleTop(ContentLayout& layout) const {
    const Size image = layout.image.size;
    const double th = layout.title.height();
    const double s = subitemsSpace();
    const double y0 = std::trunc((bounds().height() - image.height - th - s) / 2);
    layout.image = centredAt(bounds().width() / 2, y0 + image.height / 2, image);
    layout.title = {0, y0 + image.height + s, bounds().width(), th};
    layout.titleAlignment = TextAlignment::Center;
}

void WHButton::buttonStyleBottom(ContentLayout& layout) const {
    const Size image = layout.image.size;
    const double th = layout.title.height();
    const double s = subitemsSpace();
    const double y0 = std::trunc((bounds().height() - image.height - th - s) / 2);
    layout.title = {0, y0, bounds().width(), th};
    // The image starts after the title and the gap, at y0 + th + s.
    layout.image = centredAt(bounds().width() / 2, y0 + s + image.height / 2 + th, image);
    layout.titleAlignment = TextAlignment::Center;
}

void WHButton::buttonStyleLeftAlignment(ContentLayout& layout) const {
    const Size image = layout.image.size;
    const Size title = layout.title.size;
    // The image sits kLeftEdgeInset from the left edge and keeps the platform's vertical centre;
    // the title follows after the gap, centred vertically.
    layout.image = centredAt(image.width / 2 + kLeftEdgeInset, layout.image.midY(), image);
    layout.title = {layout.image.maxX() + subitemsSpace(), bounds().height() / 2 - title.height / 2,
                    title.width, title.height};
}
