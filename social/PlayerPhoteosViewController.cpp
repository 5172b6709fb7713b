#include "social/PlayerPhoteosViewController.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/ResizeWithParent.h"
#include "platform/ui/Window.h"
#include "profile/ZoomPhotoView.h"

void PlayerPhoteosViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::black());
    creatUI();
}

void PlayerPhoteosViewController::creatUI() {
    OVUtils::showHudWith(view());
    const Size screen = Window::screenSize();
    const double width = screen.width;
    const double height = screen.height - 64;
    const std::size_t count = m_photoArr ? m_photoArr->size() : 0;
    m_scrollView = make<ScrollView>(Rect{0, 0, width, height});
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setContentSize({width * static_cast<double>(count), height});
    m_scrollView->setContentOffset({static_cast<double>(m_index) * width, 0});
    view()->addSubview(m_scrollView);
    if (count == 0) {
        OVUtils::hideHudWith(view());  // no page load would end it
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto page = ZoomPhotoView::initWithFrame_andIMageUrl_andView(
            {static_cast<double>(i) * width, 0, width, height}, (*m_photoArr)[i], view());
        m_scrollView->addSubview(page);
        resizeWithParent(*page, m_scrollView->frame().size);
    }
}
