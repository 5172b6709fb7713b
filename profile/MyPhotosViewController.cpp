/*
 * Shows the member's photos as full-screen pages and deletes the one on screen. The "···" button
 * opens an action sheet. Choosing "删除" works out the page from the scroll offset and posts its
 * image id to "/imgs/delete". On success, deleted removes the entry from both shared lists, picks
 * the page to show next and rebuilds the pages, popping the screen once the last photo is gone.
 */
#include "profile/MyPhotosViewController.h"

#include <algorithm>
#include <cmath>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/PhotoPages.h"

namespace {
constexpr int kDeleteButton = 0;
}  // namespace

void MyPhotosViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto more = make<Button>(Rect{0, 0, 30, 20});
    more->setTitle("···");
    more->setTitleFont(Font::system(30));
    more->setCornerRadius(3);
    more->addTarget(ControlEvent::TouchUpInside, whileAlive(weakAs<MyPhotosViewController>(),
                                                            &MyPhotosViewController::openSheet));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(more));
    creatUI();
}

void MyPhotosViewController::creatUI() {
    view()->setBackgroundColor(Color::black());
    // The pages start at m_index and are built anew from the current list.
    m_scrollView = PhotoPages::build(view(), *m_photoArr, m_index, true);
}

void MyPhotosViewController::openSheet() {
    auto sheet = AlertView::create("", "", {"删除", "取消"}, AlertStyle::ActionSheet);
    sheet->destructiveButtonIndex = kDeleteButton;
    // 1 is "取消"'s place in the button list, as kDeleteButton is "删除"'s.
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
    // The page shown is the offset divided by the screen width, rounded down; for example, offset
    // 750 on a 375-point screen gives page 2.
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
    // Both lists are erased at the same index, so image ids stay matched to their URLs.
    m_photoArr->erase(m_photoArr->begin() + index);
    m_imgId->erase(m_imgId->begin() + index);
    const auto left = static_cast<int64_t>(m_photoArr->size());
    // The same index now holds the next photo, unless the last one was removed. For example,
    // deleting index 2 of 3 leaves 2 photos and shows index 1. Deleting the only photo gives -1,
    // which is raised to 0.
    m_index = std::max<int64_t>(0, index == left ? left - 1 : index);
    if (left == 0) {
        if (auto* navigation = navigationController())
            navigation->popViewController(true);
    }
    // This still runs after the pop, so the screen rebuilds with no pages as it leaves.
    creatUI();
}
