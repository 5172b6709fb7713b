#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Utils/Tools/PDRefreshOutline.h"
#include "platform/ui/ScrollView.h"

// Pull-to-refresh header that strokes the brand outline as the content is pulled
// down and sweeps a light band through the letters while refreshing.
class PDHeaderRefreshView : public PDRefreshOutline {
public:
    static constexpr const char* kBrandText = "Zantor电竞";
    static constexpr const char* kAnimationKey = "PDHeaderRefreshViewAnimationKey";

    PDHeaderRefreshView(ScrollView& scrollView, bool withNavigationBar, double height,
                        std::function<void()> handler);
    static std::shared_ptr<PDHeaderRefreshView> initWithAssociatedScrollView(
        const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
        std::function<void()> handler);
    std::string className() const override { return "PDHeaderRefreshView"; }

    void startRefreshing();
    void setProgress(double progress);

    bool isStop() const { return m_isStop; }
    double outlineLength() const { return outline().length(); }

protected:
    void scrollViewDidScroll(ScrollView& scrollView) override;
    EdgeInsets closedInset() const override;

private:
    void openHeader(std::function<void(PDRefreshOutline&)> after = nullptr);

    bool m_isStop = true;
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
