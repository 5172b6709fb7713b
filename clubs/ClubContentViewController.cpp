#include "clubs/ClubContentViewController.h"

#include "platform/ui/Window.h"

namespace {
constexpr double kMargin = 10;
constexpr double kNavigationBarHeight = 64;
}  // namespace

void ClubContentViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部介绍");
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();
    // Ends at the bottom of the screen, so the last lines can be scrolled into view.
    m_textView = make<TextView>(Rect{kMargin, kMargin, screen.width - 2 * kMargin,
                                     screen.height - kNavigationBarHeight - kMargin});
    m_textView->setEditable(false);
    m_textView->setTextColor(Color::gray());
    m_textView->setFont(Font::system(15));
    m_textView->setText(m_content);
    view()->addSubview(m_textView);
}
