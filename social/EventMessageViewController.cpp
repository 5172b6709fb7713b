/*
 * Shows a placeholder picture and makes no request. The picture is half the screen width square,
 * centred across the width.
 */
#include "social/EventMessageViewController.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

void EventMessageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("赛事消息");
    view()->setBackgroundColor(Color::white());
    noDataImageView();
}

void EventMessageViewController::noDataImageView() {
    const double side = Window::screenSize().width / 2;
    // With a 375-wide screen the side is 187.5 and the origin is (93.75, 93.75), so the picture is
    // centred horizontally.
    auto picture = std::make_shared<ImageView>(Rect{side / 2, side / 2, side, side});
    picture->setImage(Image::named("empty_event"));
    picture->setContentMode(ContentMode::ScaleAspectFit);
    view()->addSubview(picture);
}
