#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/render/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

enum class PageControlAlignment { Right, Center };

class SlideBannerDelegate {
public:
    virtual ~SlideBannerDelegate() = default;
    // The slide shown when the banner was tapped, 0 for the first image.
    virtual void onBannerItemTapped(int index) = 0;
};

// A banner of slides from image URLs with page dots and captions, moving on by
// itself every autoScrollTimeInterval seconds while it is in a window. The slides
// follow a sideways drag (they lie in a paging scroll view with their neighbours):
// let go, it turns to the next or previous slide when the finger went past half a
// slide or flicked that way, else it slides back; the timer waits while a finger
// holds it. With an infinite loop the last slide is followed by the first (and
// the other way round); without, it stops at the ends and the timer returns to
// the first. Images come through ImageCache (its disk cache keeps their data); the
// placeholder shows until a slide's image has arrived.
class SlideBanner : public View {
public:
    explicit SlideBanner(const Rect& frame = {});
    ~SlideBanner() override;
    std::string className() const override { return "SlideBanner"; }

    const std::vector<std::string>& imageURLs() const { return m_imageURLs; }
    // A new list starts again at the first slide.
    void setImageURLs(std::vector<std::string> urls);
    // Captions by slide; a slide past the end of the list has none.
    const std::vector<std::string>& titles() const { return m_titles; }
    void setTitles(std::vector<std::string> titles);
    ImagePtr placeholderImage() const { return m_placeholder; }
    void setPlaceholderImage(ImagePtr image);
    PageControlAlignment pageControlAlignment() const { return m_alignment; }
    void setPageControlAlignment(PageControlAlignment alignment);
    Color currentPageDotColor() const { return m_dotColor; }
    void setCurrentPageDotColor(const Color& color);
    bool infiniteLoop() const { return m_infiniteLoop; }
    void setInfiniteLoop(bool infinite);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScroll(bool autoScroll);
    double autoScrollTimeInterval() const { return m_interval; }
    void setAutoScrollTimeInterval(double seconds);

    std::weak_ptr<SlideBannerDelegate> delegate;
    // Called with the tapped slide's index, before the delegate.
    std::function<void(int index)> onBannerItemTapped;

    int itemCount() const { return static_cast<int>(m_imageURLs.size()); }
    int currentIndex() const { return m_index; }
    // The caption of the slide shown, empty when it has none.
    std::string currentTitle() const;
    // The image the slide shows now: its own once loaded, else the placeholder.
    ImagePtr imageForItem(int index) const;
    // Slide the next or previous slide in (the index changes at once).
    void scrollToNext();
    void scrollToPrevious();
    // Shows the slide at once.
    void scrollToIndex(int index);
    bool isAutoScrolling() const { return m_timer != 0; }
    // Whether a finger holds the slides.
    bool isDragging() const;
    // How far the slides stand moved from the current slide's place, in points
    // (positive: to the left, the next slide coming in).
    double slidesShift() const;

    void setFrame(const Rect& frame) override;
    void tap(Point local) override;
    // A sideways wheel turns the slides (half a banner's width per slide).
    bool scrollBy(double dx, double dy) override;
    std::vector<std::string> texts() const override;

protected:
    void didAddToWindow() override;

private:
    class Page;
    class Band;
    class Pages;
    class PagesDelegate;

    void loadImages();
    void restartTimer();
    void stopTimer();
    void timerFired();
    // Makes the slide current; `way` (+1 next, -1 previous, 0 a jump) slides it in.
    void turnTo(int index, int way);
    // The current slide's neighbours on pages beside it, the offset on it.
    void layoutPages();
    std::vector<int> pageSlides() const;
    double restingOffset() const;
    // A lifted finger's pages: the target page's slide becomes current.
    void dragWillEnd(Point& targetOffset);
    void drawSlide(cairo_t* cr, int index, const Rect& area) const;
    void drawBand(cairo_t* cr) const;
    void drawCaption(cairo_t* cr, const Rect& band, double dotsWidth) const;
    void drawDots(cairo_t* cr, const Rect& band, double dotsWidth) const;
    double dotsWidth() const;

    std::vector<std::string> m_imageURLs;
    std::vector<std::string> m_titles;
    std::map<std::string, ImagePtr> m_images;
    ImagePtr m_placeholder;
    PageControlAlignment m_alignment = PageControlAlignment::Center;
    Color m_dotColor = Color::white();
    bool m_infiniteLoop = true;
    bool m_autoScroll = true;
    double m_interval = 2;
    int m_index = 0;
    double m_wheel = 0;
    RunLoop::TimerId m_timer = 0;
    std::shared_ptr<ScrollView> m_pages;
    std::shared_ptr<ScrollViewDelegate> m_pagesDelegate;
    std::vector<std::shared_ptr<Page>> m_pageViews;
    ViewPtr m_band;
};
using SlideBannerPtr = std::shared_ptr<SlideBanner>;
