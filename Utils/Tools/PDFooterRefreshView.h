#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Utils/Tools/PDRefreshOutline.h"
#include "platform/ui/ScrollView.h"

// The pull-up twin of the brand header: below the end of the content it strokes
// "C'est La Vie" as the content is pulled up past its end, and a release beyond its
// height opens it and sweeps a light band through "La Vie est belle".
class PDFooterRefreshView : public View {
public:
    static constexpr double kDefaultHeight = 80;
    static constexpr double kNavigationBarOffset = 64;
    static constexpr double kOpenDuration = 0.3;
    static constexpr double kCloseDuration = 0.1;
    static constexpr const char* kPullText = "C'est La Vie";
    static constexpr const char* kRefreshText = "La Vie est belle";
    static constexpr const char* kAnimationKey = "PDFooterRefreshViewAnimationKey";

    PDFooterRefreshView(ScrollView& scrollView, bool withNavigationBar, double height,
                        std::function<void()> handler);
    static std::shared_ptr<PDFooterRefreshView> initWithAssociatedScrollView(
        const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
        std::function<void()> handler);
    ~PDFooterRefreshView() override;
    std::string className() const override { return "PDFooterRefreshView"; }

    void stopRefreshing();
    void setProgress(double progress);

    double originOffset() const { return m_originOffset; }
    double refreshViewHeight() const { return m_height; }
    bool isFlash() const { return m_isFlash; }
    // The content and the footer fit in the scroll view's height.
    bool isShow() const { return m_isShow; }
    Size contentSize() const { return m_contentSize; }
    bool hasPathLayer() const { return m_layers.hasPathLayer(); }
    double strokeEnd() const { return m_layers.strokeEnd(); }
    bool hasGradientLayer() const { return m_layers.hasGradientLayer(); }
    bool isAnimating() const { return m_layers.hasGradientLayer(); }
    double sweepPhase() const { return m_layers.sweepPhase(); }
    const std::string& animationPacing() const { return m_animationPacing; }
    ScrollView* associatedScrollView() const;
    const TextOutline& outline() const { return m_layers.pathOutline(); }

    void drawContent(cairo_t* cr) override;

private:
    void addPullAnimation();
    void addRefreshAnimation();
    void contentSizeDidChange(ScrollView& scrollView);
    void contentOffsetDidChange(ScrollView& scrollView);
    void updateIsShow(const ScrollView& scrollView);
    // How far the content is pulled up past the furthest it can rest.
    double pullBeyondEnd(const ScrollView& scrollView) const;

    std::weak_ptr<View> m_scrollView;
    int m_offsetObserver = 0;
    int m_sizeObserver = 0;
    double m_originOffset = 0;
    double m_height = kDefaultHeight;
    bool m_isFlash = false;
    bool m_isShow = false;
    Size m_contentSize;
    std::function<void()> m_handleBlock;
    std::string m_animationPacing;
    PDRefreshOutline m_layers{*this};
};
using PDFooterRefreshViewPtr = std::shared_ptr<PDFooterRefreshView>;

// Attaches the footer to a scroll view and keeps it with its height per scroll view.
class UIScrollViewFooterRefresh {
public:
    static void pd_addFooterRefreshWithNavigationBar_andActionHandler(
        const ScrollViewPtr& scrollView, bool withNavigationBar, std::function<void()> handler);
    static PDFooterRefreshViewPtr pdFooterRefreshView(const ScrollView& scrollView);
    static void setPdFooterRefreshView(const ScrollView& scrollView, PDFooterRefreshViewPtr view);
    static double pdFooterRefreshViewHeight(const ScrollView& scrollView);
    static void setPdFooterRefreshViewHeight(const ScrollView& scrollView, double height);
};
