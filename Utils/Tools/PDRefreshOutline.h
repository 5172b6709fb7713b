#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextOutline.h"

// The look of the brand pull-to-refresh views: a text's outline stroked in brand
// red up to a fraction (the path layer), and while refreshing a light band that
// sweeps through a text's whole outline every 1.5 s, eased in, on the run-loop
// clock (the gradient layer).
class PDRefreshOutline {
public:
    static constexpr double kSweepDuration = 1.5;
    static constexpr const char* kAnimationPacing = "easeIn";

    // Repaints the owner as the sweep moves.
    explicit PDRefreshOutline(View& owner) : m_owner(owner) {}
    ~PDRefreshOutline();
    PDRefreshOutline(const PDRefreshOutline&) = delete;
    PDRefreshOutline& operator=(const PDRefreshOutline&) = delete;

    // A new path layer: the text's outline centred in the size, stroked whole.
    void setupPathLayer(const std::string& text, Size size);
    void removePathLayer();
    bool hasPathLayer() const { return m_hasPath; }
    double strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(double fraction);
    const TextOutline& pathOutline() const { return m_path; }

    // The gradient layer masked by the text's outline, sweeping from now on.
    void startSweep(const std::string& maskText, Size size);
    void stopSweep();
    bool hasGradientLayer() const { return m_sweepStart >= 0; }
    // Position of the sweep in its cycle, 0 to 1.
    double sweepPhase() const;

    void draw(cairo_t* cr) const;

private:
    void scheduleSweepFrame();

    View& m_owner;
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
