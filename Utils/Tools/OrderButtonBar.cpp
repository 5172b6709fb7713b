/*
 * Lays out three equal-width buttons across the top of a view, with a grey divider under them and
 * a red marker. It moves the marker under a chosen button. A tap on a button passes that button's
 * index to the action; the bar itself never moves the marker on a tap.
 */
#include "Utils/Tools/OrderButtonBar.h"

#include "platform/ui/Window.h"

namespace {

double third() {
    // The width is recomputed on each call from the screen width, so the thirds follow the screen,
    // not the view.
    return Window::screenSize().width / 3;
}

}  // namespace

void OrderButtonBar::addTo(const ViewPtr& view, const std::array<const char*, 3>& titles,
                           std::function<void(int)> action) {
    m_buttons.clear();
    for (std::size_t k = 0; k < titles.size(); ++k) {
        auto button =
            std::make_shared<Button>(Rect{static_cast<double>(k) * third(), 0, third(), kHeight});
        button->setBackgroundColor(Color::white());
        button->setTitle(titles[k], ControlState::Normal);
        button->setTitleColor(Color::black(), ControlState::Normal);
        button->setTitleFont(Font::system(15));
        button->addTarget(ControlEvent::TouchUpInside,
                          [action, index = static_cast<int>(k)] { action(index); });
        view->addSubview(button);
        m_buttons.push_back(button);
    }

    auto line = std::make_shared<View>(Rect{0, kHeight, Window::screenSize().width, 0.3});
    line->setBackgroundColor(Color::lightGray());
    view->addSubview(line);

    m_marker = std::make_shared<View>();
    m_marker->setBackgroundColor(Color::red());
    view->addSubview(m_marker);
    moveMarker(0);
}

void OrderButtonBar::moveMarker(int index) {
    if (!m_marker)
        return;
    // For a 375-wide screen, index 1 gives x 135 and width 105, placed 48 points down and 2 points
    // high.
    m_marker->setFrame(
        {index * third() + kMarkerInset, kMarkerTop, third() - 2 * kMarkerInset, kMarkerHeight});
}
