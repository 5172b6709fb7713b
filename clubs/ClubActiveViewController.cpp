/*
 * Titles the screen, makes it white and shows only the "empty_event" placeholder picture, given
 * half the screen width on both axes.
 */
#include "clubs/ClubActiveViewController.h"

#include "Utils/Tools/NoDataImageView.h"
#include "platform/ui/Window.h"

void ClubActiveViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部活动");
    view()->setBackgroundColor(Color::white());
    noDataImageView();
}

void ClubActiveViewController::noDataImageView() {
    const double half = Window::screenSize().width / 2;
    m_placeholder =
        NoDataImageView::add(view(), "empty_event", {half, half}, ContentMode::ScaleAspectFit);
}
