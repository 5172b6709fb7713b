/*
 * Builds the pull-down header on top of PDRefreshOutline. The scroll offset, shifted by the
 * navigation-bar offset, becomes a stroke fraction; a release past the header's height starts the
 * sweep, opens the top inset and runs the handler. startRefreshing opens it without a pull, and
 * the inherited stopRefreshing closes it and re-arms the pull. The UIScrollViewHeaderRefresh
 * functions keep one header and its height per scroll view under a single attachment key.
 */
#include "Utils/Tools/PDHeaderRefreshView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/WeakBinding.h"

namespace {

constexpr const char* kHeaderKey = "PDHeaderRefreshView";
using HeaderState = PDRefreshAttachment<PDHeaderRefreshView>;

}  // namespace

// The frame sits just above the content, from y = -height to 0, and is as wide as the scroll view.
PDHeaderRefreshView::PDHeaderRefreshView(ScrollView& scrollView, bool withNavigationBar,
                                         double height, std::function<void()> handler)
    : PDRefreshOutline(scrollView, Rect{0, -height, scrollView.bounds().size.width, height},
                       withNavigationBar, height, std::move(handler),
                       // The gradient's mask is the whole outline, which leaves the path layer.
                       {kBrandText, kBrandText, false}) {}

std::shared_ptr<PDHeaderRefreshView> PDHeaderRefreshView::initWithAssociatedScrollView(
    const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
    std::function<void()> handler) {
    return std::make_shared<PDHeaderRefreshView>(*scrollView, withNavigationBar, height,
                                                 std::move(handler));
}

void PDHeaderRefreshView::scrollViewDidScroll(ScrollView& scrollView) {
    // y is 0 at rest and negative while pulled. With a navigation bar (offset 64) and height 80,
    // an offset of -104 gives y = -40 and progress 0.5, while -184 gives 1.5, clamped to 1. A
    // positive y means scrolling into the content, which leaves the outline as it is.
    const double y = scrollView.contentOffset().y + originOffset();
    if (y > 0)
        return;
    setProgress(std::clamp(std::fabs(y) / refreshViewHeight(), 0.0, 1.0));
}

EdgeInsets PDHeaderRefreshView::closedInset() const {
    return {originOffset() + 0.1, 0, 0, 0};
}

void PDHeaderRefreshView::openHeader(std::function<void(PDRefreshOutline&)> after) {
    // When open, the inset holds the whole header below the bar: 80 + 64 = 144 with the default
    // height and a navigation bar.
    openToRefresh({refreshViewHeight() + originOffset(), 0, 0, 0}, std::move(after));
}

void PDHeaderRefreshView::setProgress(double progress) {
    auto* scrollView = associatedScrollView();
    if (!scrollView)
        return;
    const double pull = std::fabs(scrollView->contentOffset().y + originOffset());
    // Centring at half the pull keeps the outline in the middle of the gap opened above the
    // content.
    setCenter({center().x, -pull / 2});
    setStrokeEnd(progress);

    // A refresh starts only once the finger has lifted past the full height, with no programmatic
    // refresh running (m_isStop) and the view armed (isFlash). Clearing the flag first keeps the
    // scroll callbacks fired during the opening from starting it again.
    if (pull <= refreshViewHeight() || scrollView->isDragging() || !m_isStop || !isFlash())
        return;
    setFlash(false);
    addRefreshAnimation();
    openHeader();
}

void PDHeaderRefreshView::startRefreshing() {
    addRefreshAnimation();
    // m_isStop stays false until the opening animation completes, so a pull released meanwhile
    // cannot start a second refresh.
    m_isStop = false;
    // A pull during this refresh must not start another one; the next close re-arms it.
    setFlash(false);
    openHeader(
        [](PDRefreshOutline& self) { static_cast<PDHeaderRefreshView&>(self).m_isStop = true; });
}

void UIScrollViewHeaderRefresh::pd_addHeaderRefreshWithNavigationBar_andActionHandler(
    const ScrollViewPtr& scrollView, bool withNavigationBar, std::function<void()> handler) {
    HeaderState::attach(scrollView, kHeaderKey, withNavigationBar, std::move(handler));
}

PDHeaderRefreshViewPtr UIScrollViewHeaderRefresh::pdHeaderRefreshView(const ScrollView& scrollView) {
    return HeaderState::viewOf(scrollView, kHeaderKey);
}

void UIScrollViewHeaderRefresh::setPdHeaderRefreshView(const ScrollView& scrollView,
                                                       PDHeaderRefreshViewPtr view) {
    HeaderState::setView(scrollView, kHeaderKey, std::move(view));
}

double UIScrollViewHeaderRefresh::pdHeaderRefreshViewHeight(const ScrollView& scrollView) {
    return HeaderState::heightOf(scrollView, kHeaderKey);
}

void UIScrollViewHeaderRefresh::setPdHeaderRefreshViewHeight(const ScrollView& scrollView,
                                                             double height) {
    HeaderState::setHeight(scrollView, kHeaderKey, height);
}

void UIScrollViewHeaderRefresh::pd_addHeaderHeldFor(const ScrollViewPtr& scrollView,
                                                    double seconds) {
    // The stop looks the header up when it fires, so it ends whichever header the scroll view
    // holds at that moment.
    auto stop = whileAlive(scrollView, [](ScrollView& scroll) {
        if (auto header = pdHeaderRefreshView(scroll))
            header->stopRefreshing();
    });
    pd_addHeaderRefreshWithNavigationBar_andActionHandler(
        scrollView, false, [stop, seconds] { RunLoop::main().schedule(seconds, stop); });
}
