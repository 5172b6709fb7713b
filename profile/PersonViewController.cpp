/*
 * Shows one centred line of text near the top of a white view; the stored person id is not read
 * here.
 */
#include "profile/PersonViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

void PersonViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    auto label = make<Label>(Rect{0, 40, Window::screenSize().width, 30});
    label->setText("这是个人主页");
    label->setTextAlignment(TextAlignment::Center);
    view()->addSubview(label);
}
