#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Utils/Tools/PDRefreshOutline.h"
#include "platform/ui/ScrollView.h"

// The pull-up twin of the brand header: below the end of the content it strokes
// "C'est La Vie" as the content is pulled up past its end, and a release beyond its
// height opens it and sweeps a light band through "La Vie est belle".
class PDFooterRefreshView : public PDRefreshOutline {
public:
    static constexpr const char* kPullText = "C'est La Vie";
    static constexpr const char* kRefreshText = "La Vie est belle";
    static constexpr const char* kAnimationKey = "PDFooterRefreshViewAnimationKey";

    PDFooterRefreshView(ScrollView& scrollView, bool withNavigationBar, double height,
                        std::function<void()> handler);
    static std::shared_ptr<PDFooterRefreshView> initWithAssociatedScrollView(
        const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
        std::function<void()> handler);
    std::string className() const override { return "PDFooterRefreshView"; }

    void setProgress(double progress);

    // The content and the footer fit in the scroll view's height.
    bool isShow() const { return m_isShow; }
    Size contentSize() const { return m_contentSize; }

protected:
    void scrollViewDidScroll(ScrollView& scrollView) override;
    void contentSizeDidChange(ScrollView& scrollView) override;
    EdgeInsets closedInset() const override;
    // Content that fits shows the whole outline at rest.
    double restingStrokeEnd() const override { return m_isShow ? 1 : 0; }

private:
    void updateIsShow(const ScrollView& scrollView);
    // How far the content is pulled up past the furthest it can rest.
    double pullBeyondEnd(const ScrollView& scrollView) const;

    bool m_isShow = false;
    Size m_contentSize;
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
