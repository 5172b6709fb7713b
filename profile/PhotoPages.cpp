#include "profile/PhotoPages.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Label.h"
#include "platform/ui/ResizeWithParent.h"
#include "platform/ui/Window.h"
#include "profile/ZoomPhotoView.h"

namespace {
constexpr double kBarHeight = 64;
// The counter sits this far above the bottom of the screen.
constexpr double kCounterRise = 104;
}  // namespace

ScrollViewPtr PhotoPages::build(const ViewPtr& screenView, const std::vector<std::string>& urls,
                                int64_t index, bool withCounters) {
    OVUtils::showHudWith(screenView);
    const Size screen = Window::screenSize();
    const double width = screen.width;
    const double height = screen.height - kBarHeight;
    const std::size_t count = urls.size();
    auto pages = make<ScrollView>(Rect{0, 0, width, height});
    pages->setPagingEnabled(true);
    pages->setContentSize({width * static_cast<double>(count), height});
    pages->setContentOffset({static_cast<double>(index) * width, 0});
    screenView->addSubview(pages);
    if (count == 0) {
        OVUtils::hideHudWith(screenView);  // no page load would end it
        return pages;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * width;
        auto page = ZoomPhotoView::initWithFrame_andIMageUrl_andView({x, 0, width, height}, urls[i],
                                                                     screenView);
        pages->addSubview(page);
        resizeWithParent(*page, pages->frame().size);
        if (!withCounters)
            continue;
        auto counter = make<Label>(Rect{x, screen.height - kCounterRise, width, 20});
        counter->setText(std::to_string(i + 1) + "/" + std::to_string(count));
        counter->setTextAlignment(TextAlignment::Center);
        counter->setTextColor(Color::white());
        pages->addSubview(counter);
    }
    return pages;
}
