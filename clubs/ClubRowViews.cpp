/*
 * Builds the subviews of the club page rows. Each helper makes a label or image view at its frame,
 * styles it, adds it to the given parent and returns it, so callers can style it further.
 */
#include "clubs/ClubRowViews.h"

namespace ClubRowViews {

LabelPtr label(const ViewPtr& parent, const Rect& frame, double fontSize, const Color& color,
               const std::string& text) {
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

ImageViewPtr image(const ViewPtr& parent, const Rect& frame, const std::string& name,
                   double cornerRadius) {
    auto view = std::make_shared<ImageView>(frame);
    if (!name.empty())
        view->setImage(Image::named(name));
    // A radius of zero or less leaves the image unclipped and without rounded corners.
    if (cornerRadius > 0) {
        view->setCornerRadius(cornerRadius);
        view->setClipsToBounds(true);
    }
    parent->addSubview(view);
    return view;
}

}  // namespace ClubRowViews
