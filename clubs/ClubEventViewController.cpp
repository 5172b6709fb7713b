/*
 * Builds the club events screen, which only shows an empty-state picture from NoDataImageView on a
 * white background, sized from half the screen width.
 */
#include "clubs/ClubEventViewController.h"

#include "Utils/Tools/NoDataImageView.h"
#include "platform/ui/Window.h"

void ClubEventViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部赛事");
    view()->setBackgroundColor(Color::white());
    noDataImageView();
}

void ClubEventViewController::noDataImageView() {
    const double half = Window::screenSize().width / 2;
    m_placeholder =
        NoDataImageView::add(view(), "empty_event", {half, half}, ContentMode::ScaleAspectFit);
}
