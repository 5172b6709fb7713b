#include "profile/MyPhotosViewController.h"

#include <algorithm>
#include <cmath>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {
constexpr int kDeleteButton = 0;
}  // namespace

void MyPhotosViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto more = make<Button>(Rect{0, 0, 30, 20});
    more->setTitle("···");
    more->setTitleFont(Font::system(30));
    more->setCornerRadius(3);
    more->addTarget(ControlEvent::TouchUpInside,
                    bindWeak(weakAs<MyPhotosViewController>(), &MyPhotosViewController::openSheet));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(more));
    creatUI();
}

void MyPhotosViewController::creatUI() {
    view()->setBackgroundColor(Color::black());
    OVUtils::showHudWith(view());
    const Size screen = Window::screenSize();
    const double width = screen.width;
    const double height = screen.height - 64;
    const std::size_t count = m_photoArr->size();
    m_scrollView = make<ScrollView>(Rect{0, 0, width, height});
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setContentSize({width * static_cast<double>(count), height});
    m_scrollView->setContentOffset({static_cast<double>(m_index) * width, 0});
    view()->addSubview(m_scrollView);
    if (count == 0) {
        OVUtils::hideHudWith(view());  // no page load would end it
        return;
    }
    const ViewPtr spinnerView = view();
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * width;
        auto page = make<ImageView>(Rect{x, 0, width, height});
        page->setContentMode(ContentMode::ScaleAspectFit);
        ImageCache::setImage(
            page, (*m_photoArr)[i], Image::named("no-picture"),
            [spinnerView](ImagePtr, const Bytes&) { OVUtils::hideHudWith(spinnerView); });
        m_scrollView->addSubview(page);

        auto counter = make<Label>(Rect{x, screen.height - 104, width, 20});
        counter->setText(std::to_string(i + 1) + "/" + std::to_string(count));
        counter->setTextAlignment(TextAlignment::Center);
        counter->setTextColor(Color::white());
        m_scrollView->addSubview(counter);
    }
}

void MyPhotosViewController::openSheet() {
    auto sheet = AlertView::create("", "", {"删除", "取消"}, AlertStyle::ActionSheet);
    sheet->destructiveButtonIndex = kDeleteButton;
    sheet->cancelButtonIndex = 1;
    sheet->handler =
        whileAlive(weakAs<MyPhotosViewController>(), [](MyPhotosViewController& self, int index) {
            if (index == kDeleteButton)
                self.deletePhoto();
        });
    sheet->show();
}

void MyPhotosViewController::deletePhoto() {
    const double width = Window::screenSize().width;
    if (!m_scrollView || width <= 0)
        return;
    const auto index = static_cast<int64_t>(std::floor(m_scrollView->contentOffset().x / width));
    if (index < 0 || index >= static_cast<int64_t>(m_imgId->size()))
        return;
    const Value parameters =
        AccountRecord::memberParameters({{"imgId", (*m_imgId)[static_cast<std::size_t>(index)]}});
    auto weak = weakAs<MyPhotosViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/imgs/delete"), parameters, {},
        whileAlive(weak,
                   [index](MyPhotosViewController& self, const Bytes& bytes) {
                       self.deleted(index, ResponseEnvelope::parse(bytes));
                   }),
        [](const HttpError&) {}, this);
}

void MyPhotosViewController::deleted(int64_t index, const Value& answer) {
    if (!ResponseEnvelope::isSuccess(answer))
        return;
    // The lists may have moved on while the answer was on its way.
    if (index >= static_cast<int64_t>(m_photoArr->size()) ||
        index >= static_cast<int64_t>(m_imgId->size()))
        return;
    m_scrollView->removeFromSuperview();
    m_photoArr->erase(m_photoArr->begin() + index);
    m_imgId->erase(m_imgId->begin() + index);
    const auto left = static_cast<int64_t>(m_photoArr->size());
    m_index = std::max<int64_t>(0, index == left ? left - 1 : index);
    if (left == 0) {
        if (auto* navigation = navigationController())
            navigation->popViewController(true);
    }
    creatUI();
}
