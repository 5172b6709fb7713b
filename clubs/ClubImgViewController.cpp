/*
 * Shows a club's photos as horizontal pages of one screen width in a black paging scroll view,
 * each with a centred "n/total" label near the bottom. The index set before loading picks the
 * first page shown, and currentPage reads the page back from the scroll offset.
 */
#include "clubs/ClubImgViewController.h"

#include <cmath>

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

namespace {
constexpr double kNavigationBarHeight = 64;
// The page label's top, above the bottom of the screen.
constexpr double kPageLabelRise = 104;
constexpr double kPageLabelHeight = 20;
}  // namespace

void ClubImgViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("图片详情");
    view()->setBackgroundColor(Color::white());

    // A page for every element, as the club page's strip has a photo for each; one
    // that is not a photo record shows the placeholder.
    const std::vector<Value> photos =
        m_photoArr.isArray() ? m_photoArr.items() : std::vector<Value>{};
    const Size screen = Window::screenSize();
    const double width = screen.width;
    // Pages leave room for the 64-point navigation bar; on a 736-point screen they are 672 tall.
    const double height = screen.height - kNavigationBarHeight;
    m_pagingView = make<ScrollView>(Rect{0, 0, width, height});
    m_pagingView->setBackgroundColor(Color::black());
    m_pagingView->setPagingEnabled(true);
    m_pagingView->setAlwaysBounceVertical(false);
    // A content height of 0, with vertical bounce off, leaves only horizontal paging.
    m_pagingView->setContentSize({width * static_cast<double>(photos.size()), 0});
    view()->addSubview(m_pagingView);

    const ImagePtr placeholder = Image::named("no-picture");
    const std::string count = std::to_string(photos.size());
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const double x = width * static_cast<double>(i);
        auto image = make<ImageView>(Rect{x, 0, width, height});
        image->setContentMode(ContentMode::ScaleAspectFit);
        ImageCache::setImage(image, photos[i]["imgUrl"].text(), placeholder);
        m_pagingView->addSubview(image);

        // The label is placed from the full screen height, so on a 736-point screen its top is at
        // 632, inside the 672-point page.
        auto page = make<Label>(Rect{x, screen.height - kPageLabelRise, width, kPageLabelHeight});
        page->setTextColor(Color::white());
        page->setTextAlignment(TextAlignment::Center);
        page->setText(std::to_string(i + 1) + "/" + count);
        m_pagingView->addSubview(page);
    }
    m_pagingView->setContentOffset(
        m_pagingView->clampedOffset({width * static_cast<double>(m_index), 0}));
}

int ClubImgViewController::currentPage() const {
    const double width = m_pagingView ? m_pagingView->bounds().width() : 0;
    if (width <= 0)
        return 0;
    // Rounds to the nearest page: on a 375-wide view, offset 560 gives 1.49, so page 1, and 570
    // gives 1.52, so page 2; before loading, or at zero width, it returns 0.
    return static_cast<int>(std::lround(m_pagingView->contentOffset().x / width));
}
