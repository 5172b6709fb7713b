/*
 * Implements a control whose title, title colour, image and background image are kept per control
 * state, each lookup falling back to the Normal entry. Setters redraw only when a value changes.
 * contentLayout places the current image and title side by side in the bounds, shrinking the image
 * and narrowing the title to fit, then offsets each by its insets. imageRect, titleRect and
 * drawContent all use it, so the reported rects match the painting.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"

namespace {

// The state's own value, else the Normal one, else none.
template <typename T>
const T* valueForState(const std::map<ControlState, T>& values, ControlState state) {
    // Example: with only a Normal title, a Highlighted lookup returns the Normal one; with
    // neither, it returns null.
    auto it = values.find(state);
    if (it == values.end())
        it = values.find(ControlState::Normal);
    return it == values.end() ? nullptr : &it->second;
}

template <typename T>
void setValue(std::map<ControlState, T>& values, ControlState state, T value, Button& button) {
    auto it = values.find(state);
    // An equal value leaves both the map and the display untouched.
    if (it != values.end() && it->second == value)
        return;
    values[state] = std::move(value);
    button.setNeedsDisplay();
}

// An image larger than the room is shrunk to fit, keeping its shape.
Size fittedImageSize(const Image& image, Size room) {
    Size size = image.size();
    // An image with no positive size gets no room.
    if (size.width <= 0 || size.height <= 0)
        return {};
    // The scale never exceeds 1, so small images keep their size: a 100x50 image in 40x40 room
    // scales by 0.4 to 40x20.
    const double scale = std::min({1.0, room.width / size.width, room.height / size.height});
    // Negative room would give a negative scale; it is clamped to a zero size.
    return {size.width * std::max(scale, 0.0), size.height * std::max(scale, 0.0)};
}

}  // namespace

Button::Button(const Rect& frame, ButtonType type) : Control(frame), m_type(type) {}

std::shared_ptr<Button> Button::create(ButtonType type) {
    return std::make_shared<Button>(Rect{}, type);
}

void Button::setTitle(const std::string& title, ControlState state) {
    setValue(m_titles, state, title, *this);
}

std::string Button::titleForState(ControlState state) const {
    const std::string* title = valueForState(m_titles, state);
    return title ? *title : std::string();
}

std::string Button::currentTitle() const {
    return titleForState(state());
}

void Button::setTitleColor(const Color& color, ControlState state) {
    setValue(m_titleColors, state, color, *this);
}

Color Button::titleColorForState(ControlState state) const {
    if (const Color* color = valueForState(m_titleColors, state))
        return *color;
    // Without a Normal colour either, a System button uses system blue and a Custom one white.
    return m_type == ButtonType::System ? Color::systemBlue() : Color::white();
}

void Button::setImage(ImagePtr image, ControlState state) {
    setValue(m_images, state, std::move(image), *this);
}

ImagePtr Button::imageForState(ControlState state) const {
    const ImagePtr* image = valueForState(m_images, state);
    return image ? *image : nullptr;
}

ImagePtr Button::currentImage() const {
    return imageForState(state());
}

void Button::setBackgroundImage(ImagePtr image, ControlState state) {
    setValue(m_backgroundImages, state, std::move(image), *this);
}

ImagePtr Button::backgroundImageForState(ControlState state) const {
    const ImagePtr* image = valueForState(m_backgroundImages, state);
    return image ? *image : nullptr;
}

void Button::setTitleFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    setNeedsDisplay();
}

void Button::setContentHorizontalAlignment(TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    if (insets == m_imageInsets)
        return;
    m_imageInsets = insets;
    setNeedsDisplay();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    if (insets == m_titleInsets)
        return;
    m_titleInsets = insets;
    setNeedsDisplay();
}

Rect Button::applyInsets(Rect rect, const EdgeInsets& insets) const {
    // Insets shrink the room the part is placed in: a centred part moves by half
    // the difference, an edge-aligned one by the inset at its edge.
    double dx = (insets.left - insets.right) / 2;
    // Example: insets left 10 and right 4 move a centred part by 3, a left-aligned one by 10 and a
    // right-aligned one by -4; the vertical move is always half the difference.
    if (m_alignment == TextAlignment::Left)
        dx = insets.left;
    if (m_alignment == TextAlignment::Right)
        dx = -insets.right;
    const double dy = (insets.top - insets.bottom) / 2;
    return rect.offsetBy(dx, dy);
}

Button::ContentLayout Button::contentLayout() const {
    const Rect box = bounds();
    const ImagePtr image = currentImage();
    const Size imageSize = image ? fittedImageSize(*image, box.size) : Size{};
    const std::string title = currentTitle();
    Size titleSize = title.empty() ? Size{} : TextMeasure::boundingSize(title, m_font);
    // The title gets at most the width left beside the image, never below zero: in a 100-wide box
    // with a 30-wide image, a 90-wide title is cut to 70.
    titleSize.width = std::min(titleSize.width, std::max(0.0, box.width() - imageSize.width));

    const double group = imageSize.width + titleSize.width;
    // Centred by default; left alignment starts at the box's left edge, and right alignment at its
    // right edge minus the group width.
    double x = box.x() + (box.width() - group) / 2;
    if (m_alignment == TextAlignment::Left)
        x = box.x();
    if (m_alignment == TextAlignment::Right)
        x = box.maxX() - group;

    ContentLayout layout;
    layout.image = {x, box.midY() - imageSize.height / 2, imageSize.width, imageSize.height};
    layout.title = {x + imageSize.width, box.midY() - titleSize.height / 2, titleSize.width,
                    titleSize.height};
    // Insets are applied after placement, so they move the parts without resizing them.
    layout.image = applyInsets(layout.image, m_imageInsets);
    layout.title = applyInsets(layout.title, m_titleInsets);
    return layout;
}

Rect Button::imageRect() const {
    return contentLayout().image;
}
Rect Button::titleRect() const {
    return contentLayout().title;
}

void Button::drawContent(cairo_t* cr) {
    if (const ImagePtr background = backgroundImageForState(state())) {
        // The background stretches over the whole bounds, under the image and title.
        drawImage(cr, *background, bounds(), ContentMode::ScaleToFill);
    }
    const ContentLayout layout = contentLayout();
    if (const ImagePtr image = currentImage()) {
        drawImage(cr, *image, layout.image, ContentMode::ScaleToFill);
    }
    const std::string title = currentTitle();
    if (title.empty())
        return;
    TextStyle style;
    style.font = m_font;
    style.color = titleColorForState(state());
    // The title is drawn on one line inside the title rect from the layout.
    style.maxLines = 1;
    drawTextInRect(cr, title, style, layout.title);
}

std::vector<std::string> Button::texts() const {
    const std::string title = currentTitle();
    if (!title.empty())
        return {title};
    // A title takes precedence over the image name; an image without a name contributes nothing.
    if (const ImagePtr image = currentImage(); image && !image->name().empty()) {
        return {image->name()};
    }
    return {};
}
