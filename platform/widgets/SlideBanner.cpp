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

SlideBanner::SlideBanner(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

SlideBanner::~SlideBanner() {
    stopTimer();
}

void SlideBanner::setImageURLs(std::vector<std::string> urls) {
    m_imageURLs = std::move(urls);
    std::erase_if(m_images, [this](const auto& entry) {
        return std::find(m_imageURLs.begin(), m_imageURLs.end(), entry.first) == m_imageURLs.end();
    });
    m_index = 0;
    m_wheel = 0;
    setNeedsDisplay();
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
    m_infiniteLoop = infinite;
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
    if (m_index < 0 || m_index >= itemCount() || m_index >= static_cast<int>(m_titles.size()))
        return {};
    return m_titles[m_index];
}

ImagePtr SlideBanner::imageForItem(int index) const {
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

void SlideBanner::setIndex(int index) {
    if (index == m_index)
        return;
    m_index = index;
    setNeedsDisplay();
}

void SlideBanner::scrollToNext() {
    if (itemCount() == 0)
        return;
    if (m_index + 1 < itemCount())
        setIndex(m_index + 1);
    else if (m_infiniteLoop)
        setIndex(0);
}

void SlideBanner::scrollToPrevious() {
    if (itemCount() == 0)
        return;
    if (m_index > 0)
        setIndex(m_index - 1);
    else if (m_infiniteLoop)
        setIndex(itemCount() - 1);
}

void SlideBanner::scrollToIndex(int index) {
    if (index >= 0 && index < itemCount())
        setIndex(index);
}

void SlideBanner::restartTimer() {
    stopTimer();
    if (!m_autoScroll || itemCount() < 2 || !window())
        return;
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
    m_timer = 0;
}

void SlideBanner::timerFired() {
    // Out of the window (another tab, a pushed screen): rest until shown again.
    if (!window()) {
        stopTimer();
        return;
    }
    if (m_index + 1 >= itemCount() && !m_infiniteLoop)
        setIndex(0);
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
    auto keep = weak_from_this().lock();
    const int index = m_index;
    if (onBannerItemTapped)
        onBannerItemTapped(index);
    if (auto listener = delegate.lock())
        listener->onBannerItemTapped(index);
}

bool SlideBanner::scrollBy(double dx, double dy) {
    if (itemCount() < 2 || std::abs(dx) <= std::abs(dy))
        return View::scrollBy(dx, dy);
    m_wheel += dx;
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
    return itemCount() * kDotSide + (itemCount() - 1) * kDotGap;
}

void SlideBanner::drawContent(cairo_t* cr) {
    const Rect area = bounds();
    if (ImagePtr image = imageForItem(m_index)) {
        drawImage(cr, *image, area, ContentMode::ScaleToFill);
    } else {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
        cairo_fill(cr);
    }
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
    const double left = m_alignment == PageControlAlignment::Right
                            ? band.maxX() - kDotsEdgeInset - dots
                            : band.midX() - dots / 2;
    for (int i = 0; i < itemCount(); ++i) {
        const Color color = i == m_index ? m_dotColor : Color::white(1, 0.5);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_new_sub_path(cr);
        cairo_arc(cr, left + i * (kDotSide + kDotGap) + kDotSide / 2, band.midY(), kDotSide / 2, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
}

std::vector<std::string> SlideBanner::texts() const {
    const std::string caption = currentTitle();
    if (caption.empty())
        return {};
    return {caption};
}
