/*
 * Adds a named image as a square view centred on a point of the parent.
 */
#include "Utils/Tools/NoDataImageView.h"

#include "platform/ui/Window.h"

namespace NoDataImageView {

ImageViewPtr add(const ViewPtr& parent, const std::string& imageName, Point centre,
                 ContentMode mode) {
    // The size comes from the screen, not the parent: a 320-point-wide screen gives a 160 by 160
    // square.
    const double side = Window::screenSize().width / 2;
    auto image = make<ImageView>(Rect{0, 0, side, side});
    image->setCenter(centre);
    image->setImage(Image::named(imageName));
    image->setContentMode(mode);
    parent->addSubview(image);
    return image;
}

}  // namespace NoDataImageView
