#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Utils/Tools/PDRefreshOutline.h"
#include "platform/ui/ScrollView.h"

// Pull-to-refresh header that strokes the brand outline as the content is pulled
// down and sweeps a light band through the letters while refreshing.
class PDHeaderRefreshView : public View {
public:
    static constexpr double kDefaultHeight = 80;
    static constexpr double kNavigationBarOffset = 64;
    static constexpr double kOpenDuration = 0.3;
    static constexpr double kCloseDuration = 0.1;
    static constexpr double kSweepDuration = PDRefreshOutline::kSweepDuration;
    static constexpr const char* kBrandText = "Zantor电竞";
    static constexpr const char* kAnimationKey = "PDHeaderRefreshViewAnimationKey";

    PDHeaderRefreshView(ScrollView& scrollView, bool withNavigationBar, double height,
                        std::function<void()> handler);
    static std::shared_ptr<PDHeaderRefreshView> initWithAssociatedScrollView(
        const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
        std::function<void()> handler);
    ~PDHeaderRefreshView() override;
    std::string className() const override { return "PDHeaderRefreshView"; }

    void startRefreshing();
    void stopRefreshing();
    void setProgress(double progress);

    double originOffset() const { return m_originOffset; }
    double refreshViewHeight() const { return m_height; }
    bool isStop() const { return m_isStop; }
    bool isFlash() const { return m_isFlash; }
    // The pull outline is shown (resting or pulling) and how much of it is stroked.
    bool hasPathLayer() const { return m_layers.hasPathLayer(); }
    double strokeEnd() const { return m_layers.strokeEnd(); }
    // The sweeping gradient is shown (refreshing).
    bool hasGradientLayer() const { return m_layers.hasGradientLayer(); }
    bool isAnimating() const { return m_layers.hasGradientLayer(); }
    // Position of the sweep in its 1.5 s cycle, 0 to 1 (ease-in), on the run-loop clock.
    double sweepPhase() const { return m_layers.sweepPhase(); }
    const std::string& animationPacing() const { return m_animationPacing; }
    ScrollView* associatedScrollView() const;

    // The brand outline, in the header's coordinates.
    const TextOutline& outline() const { return m_layers.pathOutline(); }
    double outlineLength() const { return outline().length(); }

    void drawContent(cairo_t* cr) override;

private:
    void addPullAnimation();
    void addRefreshAnimation();
    void observeContentOffset(ScrollView& scrollView);
    void openHeader(std::function<void()> completion);

    std::weak_ptr<View> m_scrollView;
    int m_observer = 0;
    double m_originOffset = 0;
    double m_height = kDefaultHeight;
    bool m_isStop = true;
    bool m_isFlash = false;
    std::function<void()> m_handleBlock;
    std::string m_animationPacing;
    PDRefreshOutline m_layers{*this};
};
using PDHeaderRefreshViewPtr = std::shared_ptr<PDHeaderRefreshView>;

// Attaches the header to a scroll view and keeps it with its height per scroll view.
class UIScrollViewHeaderRefresh {
public:
    static void pd_addHeaderRefreshWithNavigationBar_andActionHandler(
        const ScrollViewPtr& scrollView, bool withNavigationBar, std::function<void()> handler);
    static PDHeaderRefreshViewPtr pdHeaderRefreshView(const ScrollView& scrollView);
    // The header of a page that reloads nothing: a pull shows it for `seconds`.
    static void pd_addHeaderHeldFor(const ScrollViewPtr& scrollView, double seconds);
    static void setPdHeaderRefreshView(const ScrollView& scrollView, PDHeaderRefreshViewPtr view);
    static double pdHeaderRefreshViewHeight(const ScrollView& scrollView);
    static void setPdHeaderRefreshViewHeight(const ScrollView& scrollView, double height);
};
