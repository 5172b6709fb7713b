/*
 * Builds the banner from a clipping view that holds a paging scroll view of at most three Page
 * views (the current slide with its neighbours) and a Band view that draws the caption and dots.
 * The pages never hold every slide. Each turn, drag end or resize rebuilds them around m_index
 * through layoutPages and puts the offset back on the current slide's page. So turnTo and
 * dragWillEnd first measure how far the slides stand from that place and apply the same amount
 * again after the relayout. Page, Band and PagesDelegate reach the banner through a raw pointer
 * that the destructor clears. The RunLoop timer and the ImageCache downloads reach it only through
 * weak pointers.
 */
#include "platform/widgets/SlideBanner.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/net/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextLayout.h"

namespace {

constexpr double kBandHeight = 30;
constexpr double kCaptionInset = 10;
constexpr double kDotSide = 8;
constexpr double kDotGap = 8;
constexpr double kDotsEdgeInset = 10;

}  // namespace

// One slide on the pages.
class SlideBanner::Page : public View {
public:
    // Pages ignore touches, so drags go to the scroll view and taps reach the banner.
    Page(SlideBanner& banner, int slide) : m_banner(&banner), m_slide(slide) {
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "SlidePage"; }
    void setSlide(int slide) {
        m_slide = slide;
        setNeedsDisplay();
    }
    void bannerGone() { m_banner = nullptr; }
    // A page left alive after the banner is gone paints nothing.
    void drawContent(cairo_t* cr) override {
        if (m_banner)
            m_banner->drawSlide(cr, m_slide, bounds());
    }

private:
    SlideBanner* m_banner;
    int m_slide;
};

// The caption and the dots over the slides; they stay while the slides move.
class SlideBanner::Band : public View {
public:
    explicit Band(SlideBanner& banner) : m_banner(&banner) { setUserInteractionEnabled(false); }
    std::string className() const override { return "SlideBand"; }
    void bannerGone() { m_banner = nullptr; }
    void drawContent(cairo_t* cr) override {
        if (m_banner)
            m_banner->drawBand(cr);
    }

private:
    SlideBanner* m_banner;
};

// The paging scroll view a drag moves; the wheel goes to the banner, which turns
// a slide for half a banner's width of it.
class SlideBanner::Pages : public ScrollView {
public:
    using ScrollView::ScrollView;
    // Skips ScrollView's own wheel handling, so the wheel event goes on to the banner's scrollBy.
    bool scrollBy(double dx, double dy) override { return View::scrollBy(dx, dy); }
};

class SlideBanner::PagesDelegate : public ScrollViewDelegate {
public:
    explicit PagesDelegate(SlideBanner& banner) : m_banner(&banner) {}
    void bannerGone() { m_banner = nullptr; }
    // The timer waits while a finger holds the slides.
    void scrollViewWillBeginDragging(ScrollView&) override {
        if (m_banner)
            m_banner->stopTimer();
    }
    // targetOffset is changed in place: the scroll view settles wherever dragWillEnd leaves it.
    void scrollViewWillEndDragging(ScrollView&, Point, Point& targetOffset) override {
        if (m_banner)
            m_banner->dragWillEnd(targetOffset);
    }

private:
    SlideBanner* m_banner;
};

SlideBanner::SlideBanner(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    m_pages = make<Pages>(Rect{Point{}, frame.size});
    m_pages->setPagingEnabled(true);
    m_pages->setAlwaysBounceVertical(false);
    m_pages->setShowsHorizontalScrollIndicator(false);
    // The banner keeps its own shared_ptr to the delegate, so the delegate lives as long as the
    // banner does.
    auto delegate = std::make_shared<PagesDelegate>(*this);
    m_pagesDelegate = delegate;
    m_pages->delegate = delegate;
    addSubview(m_pages);
    m_band = std::make_shared<Band>(*this);
    m_band->setFrame(Rect{Point{}, frame.size});
    addSubview(m_band);
    layoutPages();
}

SlideBanner::~SlideBanner() {
    // The raw pointers held by the pages, the band and the delegate are cleared here. Without
    // this, any of them kept alive elsewhere would call into a destroyed banner.
    stopTimer();
    // Views of the banner someone still holds draw nothing once it is gone.
    for (const auto& page : m_pageViews)
        page->bannerGone();
    std::static_pointer_cast<Band>(m_band)->bannerGone();
    std::static_pointer_cast<PagesDelegate>(m_pagesDelegate)->bannerGone();
}

void SlideBanner::setFrame(const Rect& frame) {
    // A move alone keeps the pages and their offset; only a new size changes the page widths and
    // the resting offset.
    const bool resized = frame.size != this->frame().size;
    View::setFrame(frame);
    if (!resized)
        return;
    m_pages->setFrame(Rect{Point{}, frame.size});
    m_band->setFrame(Rect{Point{}, frame.size});
    layoutPages();
}

bool SlideBanner::isDragging() const {
    return m_pages->isDragging();
}

double SlideBanner::slidesShift() const {
    return m_pages->contentOffset().x - restingOffset();
}

// The current slide with the slides a drag can bring in beside it.
std::vector<int> SlideBanner::pageSlides() const {
    const int count = itemCount();
    // With zero or one slide there is nothing to drag to. The list still holds m_index, so one
    // page is laid out even with no URLs.
    if (count < 2)
        return {m_index};
    std::vector<int> slides;
    // Example: 3 slides looping with index 0 gives {2,0,1}; without looping it gives {0,1}. With 2
    // looping slides and index 0 it gives {1,0,1}, the same slide on both sides.
    if (m_index > 0 || m_infiniteLoop)
        slides.push_back((m_index + count - 1) % count);
    slides.push_back(m_index);
    if (m_index + 1 < count || m_infiniteLoop)
        slides.push_back((m_index + 1) % count);
    return slides;
}

double SlideBanner::restingOffset() const {
    // Must match pageSlides: when that list starts with a previous slide, the current slide sits
    // on the second page, one width in.
    const bool hasPrevious = itemCount() >= 2 && (m_index > 0 || m_infiniteLoop);
    return hasPrevious ? bounds().width() : 0;
}

void SlideBanner::layoutPages() {
    const std::vector<int> slides = pageSlides();
    const Size size = bounds().size;
    // Page views are reused in place. Surplus ones leave the scroll view, and missing ones are
    // created and added.
    while (m_pageViews.size() > slides.size()) {
        m_pageViews.back()->removeFromSuperview();
        m_pageViews.pop_back();
    }
    for (std::size_t i = 0; i < slides.size(); ++i) {
        if (i == m_pageViews.size()) {
            m_pageViews.push_back(std::make_shared<Page>(*this, slides[i]));
            m_pages->addSubview(m_pageViews.back());
        }
        m_pageViews[i]->setSlide(slides[i]);
        m_pageViews[i]->setFrame({static_cast<double>(i) * size.width, 0, size.width, size.height});
    }
    m_pages->setContentSize({static_cast<double>(slides.size()) * size.width, size.height});
    // Resets any drag or animation position to the current slide. Callers that need to keep the
    // visible position must read it before this call.
    m_pages->setContentOffset({restingOffset(), 0});
    setNeedsDisplay();
}

void SlideBanner::setImageURLs(std::vector<std::string> urls) {
    m_imageURLs = std::move(urls);
    // Drops loaded images whose URL is not in the new list, so the map never grows past the
    // current list.
    std::erase_if(m_images, [this](const auto& entry) {
        return std::find(m_imageURLs.begin(), m_imageURLs.end(), entry.first) == m_imageURLs.end();
    });
    m_index = 0;
    m_wheel = 0;
    layoutPages();
    loadImages();
    restartTimer();
}

void SlideBanner::setTitles(std::vector<std::string> titles) {
    m_titles = std::move(titles);
    setNeedsDisplay();
}

void SlideBanner::setPlaceholderImage(ImagePtr image) {
    if (image == m_placeholder)
        return;
    m_placeholder = std::move(image);
    setNeedsDisplay();
}

void SlideBanner::setPageControlAlignment(PageControlAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    setNeedsDisplay();
}

void SlideBanner::setCurrentPageDotColor(const Color& color) {
    if (color == m_dotColor)
        return;
    m_dotColor = color;
    setNeedsDisplay();
}

void SlideBanner::setInfiniteLoop(bool infinite) {
    if (infinite == m_infiniteLoop)
        return;
    m_infiniteLoop = infinite;
    layoutPages();
}

void SlideBanner::setAutoScroll(bool autoScroll) {
    if (autoScroll == m_autoScroll)
        return;
    m_autoScroll = autoScroll;
    restartTimer();
}

void SlideBanner::setAutoScrollTimeInterval(double seconds) {
    if (seconds <= 0 || seconds == m_interval)
        return;
    m_interval = seconds;
    restartTimer();
}

std::string SlideBanner::currentTitle() const {
    // Also empty when there are more titles than slides and m_index points past the slides.
    if (m_index < 0 || m_index >= itemCount() || m_index >= static_cast<int>(m_titles.size()))
        return {};
    return m_titles[m_index];
}

ImagePtr SlideBanner::imageForItem(int index) const {
    // The placeholder may itself be null; drawSlide then fills the area with grey.
    if (index < 0 || index >= itemCount())
        return m_placeholder;
    const auto found = m_images.find(m_imageURLs[index]);
    return found != m_images.end() ? found->second : m_placeholder;
}

void SlideBanner::loadImages() {
    std::weak_ptr<View> weak = weak_from_this();
    for (const auto& url : m_imageURLs) {
        ImageCache::download(url, [weak, url](ImagePtr image, const Bytes&) {
            auto self = std::static_pointer_cast<SlideBanner>(weak.lock());
            // The weak pointer keeps a late download from reviving or touching a destroyed banner.
            if (!self || !image)
                return;
            const auto& urls = self->m_imageURLs;
            if (std::find(urls.begin(), urls.end(), url) == urls.end())
                return;  // a list set since no longer shows it
            self->m_images[url] = std::move(image);
            self->setNeedsDisplay();
        });
    }
}

void SlideBanner::turnTo(int index, int way) {
    if (index == m_index)
        return;
    // Where the slides stand now, seen from the slide that leaves.
    const double shift = slidesShift();
    m_index = index;
    layoutPages();
    if (way == 0)
        return;
    // The leaving slide is beside the new one, on the side it leaves to: the
    // slides go on from where they stood to the new slide's place.
    const double width = bounds().width();
    // For way +1 the old slide now lies on the page before the new one, one width to the left.
    // Example: width 320, looping, slide 0 to 1, shift 0: the resting offset becomes 320, the
    // offset is set to 0 (slide 0 still in view), then it animates to 320.
    m_pages->setContentOffset({restingOffset() - way * width + shift, 0});
    m_pages->setContentOffset({restingOffset(), 0}, true);
}

void SlideBanner::dragWillEnd(Point& targetOffset) {
    const double width = bounds().width();
    if (width <= 0)
        return;
    const std::vector<int> slides = pageSlides();
    // The page index of the current slide: 0 or 1, depending on whether a previous page exists.
    const double current = restingOffset() / width;
    const auto page =
        static_cast<int>(std::clamp(std::round(targetOffset.x / width), 0.0, slides.size() - 1.0));
    const int way = page > current ? 1 : page < current ? -1 : 0;
    if (way != 0) {
        // The slide it comes to rest on becomes current, the pages laid out around
        // it: they stand where the finger left them and settle on its place.
        const double shift = m_pages->contentOffset().x - page * width;
        m_index = slides[static_cast<std::size_t>(page)];
        layoutPages();
        m_pages->setContentOffset({restingOffset() + shift, 0});
    }
    // With way 0 the index is unchanged, so the slides settle back on the current one.
    targetOffset = {restingOffset(), 0};
    restartTimer();  // a full interval before the next turn
}

void SlideBanner::scrollToNext() {
    if (itemCount() == 0)
        return;
    if (m_index + 1 < itemCount())
        turnTo(m_index + 1, 1);
    else if (m_infiniteLoop)
        turnTo(0, 1);
}

void SlideBanner::scrollToPrevious() {
    if (itemCount() == 0)
        return;
    if (m_index > 0)
        turnTo(m_index - 1, -1);
    else if (m_infiniteLoop)
        turnTo(itemCount() - 1, -1);
}

void SlideBanner::scrollToIndex(int index) {
    if (index >= 0 && index < itemCount())
        turnTo(index, 0);
}

void SlideBanner::restartTimer() {
    stopTimer();
    // stopTimer comes first, so at most one timer is ever scheduled for the banner.
    if (!m_autoScroll || itemCount() < 2 || !window())
        return;
    // The callback holds only a weak pointer, so the run loop does not keep the banner alive.
    std::weak_ptr<View> weak = weak_from_this();
    m_timer = RunLoop::main().schedule(
        m_interval,
        [weak] {
            if (auto self = std::static_pointer_cast<SlideBanner>(weak.lock()))
                self->timerFired();
        },
        m_interval);
}

void SlideBanner::stopTimer() {
    if (!m_timer)
        return;
    RunLoop::main().cancel(m_timer);
    // Zero means no timer: both isAutoScrolling and the early return above rely on it.
    m_timer = 0;
}

void SlideBanner::timerFired() {
    // Out of the window (another tab, a pushed screen): rest until shown again.
    if (!window()) {
        stopTimer();
        return;
    }
    // At the last slide without looping, the timer jumps back to the first slide with no
    // animation.
    if (m_index + 1 >= itemCount() && !m_infiniteLoop)
        turnTo(0, 0);
    else
        scrollToNext();
}

void SlideBanner::didAddToWindow() {
    restartTimer();
}

void SlideBanner::tap(Point local) {
    (void)local;
    if (itemCount() == 0)
        return;
    // Holds the banner alive while the callbacks run, even if one of them drops the last outside
    // reference.
    auto keep = weak_from_this().lock();
    // Copied, so the closure and the delegate get the same index even if the closure turns the
    // slides.
    const int index = m_index;
    if (onBannerItemTapped)
        onBannerItemTapped(index);
    if (auto listener = delegate.lock())
        listener->onBannerItemTapped(index);
}

bool SlideBanner::scrollBy(double dx, double dy) {
    // A mostly vertical wheel, or one with fewer than two slides, goes to the default handling.
    if (itemCount() < 2 || std::abs(dx) <= std::abs(dy))
        return View::scrollBy(dx, dy);
    m_wheel += dx;
    // Example: width 320 gives a step of 160, so three deltas of 60 turn one slide on the third. A
    // step of at least 1 keeps a zero-width banner from turning on every event.
    const double step = std::max(1.0, bounds().width() / 2);
    if (std::abs(m_wheel) < step)
        return true;
    if (m_wheel > 0)
        scrollToNext();
    else
        scrollToPrevious();
    m_wheel = 0;
    restartTimer();  // the user moved it: a full interval before the next turn
    return true;
}

double SlideBanner::dotsWidth() const {
    if (itemCount() < 2)
        return 0;
    // Example: 5 slides give 5*8 + 4*8 = 72 points; fewer than 2 slides show no dots.
    return itemCount() * kDotSide + (itemCount() - 1) * kDotGap;
}

void SlideBanner::drawSlide(cairo_t* cr, int index, const Rect& area) const {
    if (ImagePtr image = imageForItem(index)) {
        drawImage(cr, *image, area, ContentMode::ScaleToFill);
        return;
    }
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_fill(cr);
}

void SlideBanner::drawBand(cairo_t* cr) const {
    const Rect area = bounds();
    // The band is a 30-point strip along the bottom edge.
    const Rect band{area.x(), area.maxY() - kBandHeight, area.width(), kBandHeight};
    const double dots = dotsWidth();
    drawCaption(cr, band, dots);
    drawDots(cr, band, dots);
}

void SlideBanner::drawCaption(cairo_t* cr, const Rect& band, double dots) const {
    const std::string caption = currentTitle();
    if (caption.empty())
        return;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_rectangle(cr, band.x(), band.y(), band.width(), band.height());
    cairo_fill(cr);
    // Right-aligned dots share the band with the caption, so their width and both insets are kept
    // free. Example: width 320 with 72 points of dots reserves 92, leaving 320 - 20 - 92 = 208
    // points for the text.
    const double reserved = m_alignment == PageControlAlignment::Right && dots > 0
                                ? dots + kDotsEdgeInset + kCaptionInset
                                : 0;
    TextStyle style;
    style.font = Font::system(14);
    style.color = Color::white();
    style.maxLines = 1;
    style.width = std::max(0.0, band.width() - 2 * kCaptionInset - reserved);
    drawTextInRect(cr, caption, style,
                   {band.x() + kCaptionInset, band.y(), style.width, band.height()});
}

void SlideBanner::drawDots(cairo_t* cr, const Rect& band, double dots) const {
    if (dots <= 0)
        return;
    // Centred dots: with 72 points on a 320-wide band, they start at 160 - 36 = 124.
    const double left = m_alignment == PageControlAlignment::Right
                            ? band.maxX() - kDotsEdgeInset - dots
                            : band.midX() - dots / 2;
    for (int i = 0; i < itemCount(); ++i) {
        const Color color = i == m_index ? m_dotColor : Color::white(1, 0.5);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_new_sub_path(cr);
        // Each dot's centre lies 16 points further right than the last, 4 points in from its left
        // edge.
        cairo_arc(cr, left + i * (kDotSide + kDotGap) + kDotSide / 2, band.midY(), kDotSide / 2, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
}

std::vector<std::string> SlideBanner::texts() const {
    // The caption shown is the only text the banner reports; a slide with no caption reports none.
    const std::string caption = currentTitle();
    if (caption.empty())
        return {};
    return {caption};
}
