#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"

class PullRefreshView;
class PullRefreshDelegate {
public:
    virtual ~PullRefreshDelegate() = default;
    // A pull (or beginRefreshing()) started a refresh; the view tells header from footer.
    virtual void onPullRefresh(PullRefreshView& view) = 0;
};

enum class PullRefreshState { Idle, Pulling, Refreshing };

// The pull-to-refresh header (above the content: pull down and let go) and the
// pull-up footer (below the end of the content: pull up and let go) of a list.
// It lives in the scroll view, follows its offset and, while refreshing, widens
// the content inset by its height so it stays in view until endRefreshing().
// It is hidden unless pulled into view or refreshing. Ending a refresh reloads a
// table it is attached to.
class PullRefreshView : public View {
public:
    enum class Kind { Header, Footer };
    static constexpr double kHeight = 60;
    static constexpr double kEndDuration = 0.3;

    // Attaches a new view, replacing one of the same kind already attached there.
    static std::shared_ptr<PullRefreshView> header(const ScrollViewPtr& scrollView,
                                                   std::weak_ptr<PullRefreshDelegate> delegate);
    static std::shared_ptr<PullRefreshView> footer(const ScrollViewPtr& scrollView,
                                                   std::weak_ptr<PullRefreshDelegate> delegate);
    // Use header() / footer(); public for make_shared.
    PullRefreshView(Kind kind, std::weak_ptr<PullRefreshDelegate> delegate);
    ~PullRefreshView() override;
    std::string className() const override { return "PullRefreshView"; }

    bool isHeader() const { return m_kind == Kind::Header; }
    bool isFooter() const { return m_kind == Kind::Footer; }
    PullRefreshState state() const { return m_state; }
    bool isRefreshing() const { return m_state == PullRefreshState::Refreshing; }
    // The scroll view it is attached to, none after free().
    ScrollViewPtr scrollView() const { return m_scrollView.lock(); }
    std::weak_ptr<PullRefreshDelegate> delegate;

    // Starts a refresh as a pull would: shows the view and calls the delegate.
    void beginRefreshing();
    // Gives the inset back (animated) and goes idle; nothing when not refreshing.
    void endRefreshing();
    // Detaches from the scroll view (a refresh under way ends without animation).
    void free();

    // "下拉刷新" / "松开即可刷新" / "正在刷新..." (footer: "上拉加载更多" /
    // "松开即可加载更多" / "正在加载...").
    std::string statusText() const;
    std::vector<std::string> texts() const override;
    void drawContent(cairo_t* cr) override;

private:
    static std::shared_ptr<PullRefreshView> attach(Kind kind, const ScrollViewPtr& scrollView,
                                                   std::weak_ptr<PullRefreshDelegate> delegate);
    void scrollViewMoved(ScrollView& scrollView);
    // How far the content is pulled past the edge this view watches (<= 0: not at all).
    double pullDistance(const ScrollView& scrollView) const;
    // Where the footer sits: below the content, or the bottom of a short list's viewport.
    double footerTop(const ScrollView& scrollView) const;
    void place(const ScrollView& scrollView);
    void setState(PullRefreshState state);
    void startRefreshing(ScrollView& scrollView);
    void giveInsetBack(ScrollView& scrollView, bool animated);
    void detach();

    Kind m_kind;
    PullRefreshState m_state = PullRefreshState::Idle;
    std::weak_ptr<ScrollView> m_scrollView;
    int m_observer = 0;
    // What a refresh added to the content inset (top for the header, bottom for the footer).
    double m_addedInset = 0;
    // Giving the inset back after a refresh: stays in view while the content slides.
    bool m_closing = false;
};
using PullRefreshViewPtr = std::shared_ptr<PullRefreshView>;
