#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextOutline.h"

// What the brand pull-to-refresh views (the header above the content, the footer
// below it) share: a text's outline stroked in brand red up to a fraction as the
// content is pulled (the path layer), and while refreshing a light band that sweeps
// through a text's whole outline every 1.5 s, eased in, on the run-loop clock (the
// gradient layer); the scroll view they watch, opening it by an inset to refresh
// and closing it again.
class PDRefreshOutline : public View {
public:
    static constexpr double kDefaultHeight = 80;
    static constexpr double kNavigationBarOffset = 64;
    static constexpr double kOpenDuration = 0.3;
    static constexpr double kCloseDuration = 0.1;
    static constexpr double kSweepDuration = 1.5;
    static constexpr const char* kAnimationPacing = "easeIn";

    // The texts of one refresh view: stroked while pulled, swept while refreshing.
    struct Texts {
        const char* pull;
        const char* sweep;
        // The pull outline stays beside the sweeping one (else the sweep replaces it).
        bool pullStaysWhileRefreshing;
    };

    ~PDRefreshOutline() override;
    PDRefreshOutline(const PDRefreshOutline&) = delete;
    PDRefreshOutline& operator=(const PDRefreshOutline&) = delete;

    // Closes the scroll view's opening, fading out; then the pull outline shows again.
    void stopRefreshing();

    double originOffset() const { return m_originOffset; }
    double refreshViewHeight() const { return m_height; }
    bool isFlash() const { return m_isFlash; }
    // The pull outline is shown (resting or pulling) and how much of it is stroked.
    bool hasPathLayer() const { return m_hasPath; }
    double strokeEnd() const { return m_strokeEnd; }
    // The sweeping gradient is shown (refreshing).
    bool hasGradientLayer() const { return m_sweepStart >= 0; }
    bool isAnimating() const { return hasGradientLayer(); }
    // Position of the sweep in its cycle, 0 to 1 (ease-in), on the run-loop clock.
    double sweepPhase() const;
    const std::string& animationPacing() const { return m_animationPacing; }
    ScrollView* associatedScrollView() const;
    // The pull outline, in the view's coordinates.
    const TextOutline& outline() const { return m_path; }

    void drawContent(cairo_t* cr) override;

protected:
    // Watches the scroll view's offset (scrollViewDidScroll) from now on.
    PDRefreshOutline(ScrollView& scrollView, const Rect& frame, bool withNavigationBar,
                     double height, std::function<void()> handler, Texts texts);
    // Watches the content size too (contentSizeDidChange).
    void observeContentSize(ScrollView& scrollView);
    virtual void scrollViewDidScroll(ScrollView& scrollView) = 0;
    virtual void contentSizeDidChange(ScrollView& scrollView) { (void)scrollView; }
    // The scroll view's inset once closed, and the stroke the outline rests at.
    virtual EdgeInsets closedInset() const = 0;
    virtual double restingStrokeEnd() const { return 0; }

    // A fresh pull outline, stroked whole, ready to start a refresh.
    void addPullAnimation();
    // The sweep starts; the next pull starts nothing until the view is re-armed.
    void addRefreshAnimation();
    void setStrokeEnd(double fraction);
    // Opens the scroll view to the inset, then runs the handler and `after` on this
    // view if it lives.
    void openToRefresh(const EdgeInsets& inset,
                       std::function<void(PDRefreshOutline&)> after = nullptr);
    void setFlash(bool flash) { m_isFlash = flash; }

private:
    void scheduleSweepFrame();
    void stopSweep();

    std::weak_ptr<View> m_scrollView;
    int m_offsetObserver = 0;
    int m_sizeObserver = 0;
    double m_originOffset = 0;
    double m_height = kDefaultHeight;
    bool m_isFlash = false;
    std::function<void()> m_handleBlock;
    std::string m_animationPacing;
    Texts m_texts;

    TextOutline m_path;
    TextOutline m_mask;
    bool m_hasPath = false;
    double m_strokeEnd = 1;
    double m_sweepStart = -1;
    RunLoop::TimerId m_sweepTimer = 0;
};

// What a scroll view keeps of one kind of refresh view (header or footer): the view
// and its height, under a key of the scroll view's attachments.
template <typename RefreshView>
struct PDRefreshAttachment {
    std::shared_ptr<RefreshView> view;
    double height = 0;

    static std::shared_ptr<RefreshView> viewOf(const ScrollView& scrollView, const char* key) {
        auto* state = find(scrollView, key);
        return state ? state->view : nullptr;
    }
    static void setView(const ScrollView& scrollView, const char* key,
                        std::shared_ptr<RefreshView> view) {
        of(scrollView, key).view = std::move(view);
    }
    static double heightOf(const ScrollView& scrollView, const char* key) {
        auto* state = find(scrollView, key);
        return state ? state->height : 0;
    }
    static void setHeight(const ScrollView& scrollView, const char* key, double height) {
        of(scrollView, key).height = height > 0 ? height : 0;
    }
    // A new refresh view of the stored height (the default when none is stored) in
    // place of the old one, as the bottom-most subview.
    static void attach(const ScrollViewPtr& scrollView, const char* key, bool withNavigationBar,
                       std::function<void()> handler) {
        if (heightOf(*scrollView, key) == 0)
            setHeight(*scrollView, key, RefreshView::kDefaultHeight);
        if (auto old = viewOf(*scrollView, key))
            old->removeFromSuperview();
        auto view = RefreshView::initWithAssociatedScrollView(
            scrollView, withNavigationBar, heightOf(*scrollView, key), std::move(handler));
        setView(*scrollView, key, view);
        scrollView->insertSubview(view, 0);
    }

private:
    static PDRefreshAttachment* find(const ScrollView& scrollView, const char* key) {
        return static_cast<PDRefreshAttachment*>(scrollView.attachment(key).get());
    }
    static PDRefreshAttachment& of(const ScrollView& scrollView, const char* key) {
        if (auto* state = find(scrollView, key))
            return *state;
        auto state = std::make_shared<PDRefreshAttachment>();
        // Attachments are the scroll view's own bookkeeping, not its look.
        const_cast<ScrollView&>(scrollView).setAttachment(key, state);
        return *state;
    }
};
