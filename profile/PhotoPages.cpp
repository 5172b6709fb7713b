#include "profile/PhotoPages.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Label.h"
#include "platform/ui/ResizeWithParent.h"
#include "platform/ui/Window.h"
#include "profile/ZoomPhotoView.h"

namespace {
constexpr double kBarHeight = 64;
// The counter sits this far above the bottom of the screen.
constexpr double kCounterRise = 104;
// Pages on each side of the one shown whose photos load: a swipe finds its page
// loaded, and a viewer of many photos does not download them all as it opens.
constexpr std::int64_t kPagesLoadedAround = 1;

using Pages = std::vector<std::weak_ptr<ZoomPhotoView>>;

// Loads the pages near the one the offset shows.
void loadNear(const Pages& pages, double offset, double width) {
    const auto count = static_cast<std::int64_t>(pages.size());
    if (count == 0 || width <= 0)
        return;
    const auto shown = static_cast<std::int64_t>(std::lround(offset / width));
    const std::int64_t first = std::clamp<std::int64_t>(shown - kPagesLoadedAround, 0, count - 1);
    const std::int64_t last = std::clamp<std::int64_t>(shown + kPagesLoadedAround, 0, count - 1);
    for (std::int64_t i = first; i <= last; ++i) {
        if (const auto page = pages[static_cast<std::size_t>(i)].lock())
            page->loadPhoto();
    }
}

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
    auto made = std::make_shared<Pages>();
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) * width;
        auto page = ZoomPhotoView::pageWithUrl({x, 0, width, height}, urls[i], screenView);
        pages->addSubview(page);
        resizeWithParent(*page, pages->frame().size);
        made->push_back(page);
        if (!withCounters)
            continue;
        auto counter = make<Label>(Rect{x, screen.height - kCounterRise, width, 20});
        counter->setText(std::to_string(i + 1) + "/" + std::to_string(count));
        counter->setTextAlignment(TextAlignment::Center);
        counter->setTextColor(Color::white());
        pages->addSubview(counter);
    }
    pages->addOffsetObserver([made](ScrollView& scrolled) {
        loadNear(*made, scrolled.contentOffset().x, scrolled.frame().width());
    });
    loadNear(*made, pages->contentOffset().x, width);
    return pages;
}
