/*
 * Builds the views of a single join-request or invitation page: white boxes, labels, URL images,
 * the right arrow and the refuse and accept pair. Each helper creates a view for the given parent,
 * styles it and returns it so the page can adjust it further. The decision buttons share the
 * private addButton helper and the kOrange shade.
 */
#include "teams/TeamMessagePage.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace TeamMessagePage {

namespace {
const Color kOrange = Color::hex(0xFF6600);

// Sets frame, title and a 5-point corner radius and wires the touch-up action; callers set the
// colours afterwards.
ButtonPtr addButton(const ViewPtr& parent, const Rect& frame, const std::string& title,
                    std::function<void()> action) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(title);
    button->setCornerRadius(5);
    button->addTarget(ControlEvent::TouchUpInside, std::move(action));
    parent->addSubview(button);
    return button;
}
}  // namespace

ViewPtr addWhiteBox(const ViewPtr& parent, const Rect& frame) {
    auto box = std::make_shared<View>(frame);
    box->setBackgroundColor(Color::white());
    parent->addSubview(box);
    return box;
}

LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, const std::string& text,
                  double fontSize, const Color& color) {
    auto label = std::make_shared<Label>();
    OVUtils::labelWithLabel(label, frame, text, color, fontSize, parent);
    return label;
}

ImageViewPtr addImage(const ViewPtr& parent, const Rect& frame, const std::string& url,
                      const std::string& placeholder) {
    auto image = std::make_shared<ImageView>(frame);
    // An empty placeholder name means no placeholder image, instead of looking up an image with an
    // empty name.
    ImageCache::setImage(image, url, placeholder.empty() ? nullptr : Image::named(placeholder));
    parent->addSubview(image);
    return image;
}

void addRightArrow(const ViewPtr& parent, Point centre) {
    // Subtracting 10 from each coordinate puts the centre of the 20 x 20 square on the given
    // point; centre (300, 40) gives the frame {290, 30, 20, 20}.
    auto arrow = std::make_shared<ImageView>(Rect{centre.x - 10, centre.y - 10, 20, 20});
    arrow->setImage(Image::named("right"));
    parent->addSubview(arrow);
}

void addDecisionButtons(const ViewPtr& parent, double y, std::function<void()> refuse,
                        std::function<void()> accept) {
    // Leaves 20-point margins on both sides and a 20-point gap: on a 375-wide screen each button
    // is (375 - 60) / 2 = 157.5 wide, refuse at x 20 and accept at x 197.5, ending at 355.
    const double width = (Window::screenSize().width - 60) / 2;
    auto refuseButton = addButton(parent, {20, y, width, 44}, "拒绝", std::move(refuse));
    refuseButton->setTitleColor(kOrange);
    refuseButton->setBackgroundColor(Color::white());
    refuseButton->setBorderWidth(1);
    refuseButton->setBorderColor(Color::lightGray());
    // Accept is filled orange with white text, while refuse is white with orange text and a light
    // grey border.
    auto acceptButton = addButton(parent, {width + 40, y, width, 44}, "同意", std::move(accept));
    acceptButton->setTitleColor(Color::white());
    acceptButton->setBackgroundColor(kOrange);
}

}  // namespace TeamMessagePage
