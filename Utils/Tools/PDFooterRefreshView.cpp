/*
 * Implements a pull-up refresh footer that sits just below a scroll view's content. It watches the
 * content size, moving itself to the content's end and showing itself once there is content. On
 * each scroll it follows the pull and draws a stroke in proportion to it. Once the pull passes the
 * footer's own height and the finger is lifted, it starts the refresh animation and opens the
 * scroll view's inset so the footer stays visible. The free functions store and fetch the footer
 * and its height on a scroll view under one key.
 */
#include "Utils/Tools/PDFooterRefreshView.h"

#include <algorithm>

namespace {

constexpr const char* kFooterKey = "PDFooterRefreshView";
using FooterState = PDRefreshAttachment<PDFooterRefreshView>;

}  // namespace

PDFooterRefreshView::PDFooterRefreshView(ScrollView& scrollView, bool withNavigationBar,
                                         double height, std::function<void()> handler)
    : PDRefreshOutline(
          scrollView, Rect{0, scrollView.frame().height(), scrollView.frame().width(), height},
          withNavigationBar, height, std::move(handler), {kPullText, kRefreshText, true}) {
    // The footer starts hidden until the content first has height; observing the content size
    // moves it into place.
    observeContentSize(scrollView);
    setHidden(true);
}

std::shared_ptr<PDFooterRefreshView> PDFooterRefreshView::initWithAssociatedScrollView(
    const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
    std::function<void()> handler) {
    return std::make_shared<PDFooterRefreshView>(*scrollView, withNavigationBar, height,
                                                 std::move(handler));
}

void PDFooterRefreshView::updateIsShow(const ScrollView& scrollView) {
    // This is true when the content plus the footer fit within the frame. With 400 points of
    // content, a 60-point footer and a 500-point frame, the list counts as short and the stroke is
    // drawn whole.
    m_isShow = m_contentSize.height + refreshViewHeight() <= scrollView.frame().height();
}

void PDFooterRefreshView::contentSizeDidChange(ScrollView& scrollView) {
    m_contentSize = scrollView.contentSize();
    // The footer is not hidden again here if the content later shrinks to zero.
    if (m_contentSize.height > 0)
        setHidden(false);
    setFrame({0, m_contentSize.height, scrollView.frame().width(), refreshViewHeight()});
    updateIsShow(scrollView);
}

void PDFooterRefreshView::scrollViewDidScroll(ScrollView& scrollView) {
    updateIsShow(scrollView);
    const double y = scrollView.contentOffset().y;
    const double content = scrollView.contentSize().height;
    // Nothing moves until the offset reaches the last screenful of content.
    if (y < content - scrollView.bounds().height())
        return;
    const double beyondFrame = y - (content - scrollView.frame().height());
    // The centre sits halfway into the gap below the content: pulling 40 points beyond moves it to
    // the content height plus 20.
    setCenter({center().x, content + beyondFrame / 2});
    setProgress(std::clamp(beyondFrame / refreshViewHeight(), 0.0, 1.0));
}

EdgeInsets PDFooterRefreshView::closedInset() const {
    return {originOffset(), 0, 0, 0};
}

double PDFooterRefreshView::pullBeyondEnd(const ScrollView& scrollView) const {
    // Short content rests at the top: the pull counts from there, not from an end
    // above it that the content never reaches.
    const double end =
        std::max(0.0, scrollView.contentSize().height - scrollView.bounds().height());
    return scrollView.contentOffset().y - end;
}

void PDFooterRefreshView::setProgress(double progress) {
    auto* scrollView = associatedScrollView();
    if (!scrollView)
        return;
    setStrokeEnd(progress);
    // All four conditions must hold: pulled past the footer height, finger lifted, footer shown
    // and isFlash set. The flag is then cleared, so this branch runs once until it is set again.
    if (pullBeyondEnd(*scrollView) > refreshViewHeight() && !scrollView->isDragging() &&
        !isHidden() && isFlash()) {
        addRefreshAnimation();
        setFlash(false);
        openToRefresh({originOffset(), 0, refreshViewHeight(), 0});
        return;
    }
    // Short content keeps the stroke full, whatever the pull.
    if (m_isShow)
        setStrokeEnd(1);
}

void UIScrollViewFooterRefresh::pd_addFooterRefreshWithNavigationBar_andActionHandler(
    const ScrollViewPtr& scrollView, bool withNavigationBar, std::function<void()> handler) {
    // Every footer accessor below uses this same key on the scroll view.
    FooterState::attach(scrollView, kFooterKey, withNavigationBar, std::move(handler));
}

PDFooterRefreshViewPtr UIScrollViewFooterRefresh::pdFooterRefreshView(const ScrollView& scrollView) {
    return FooterState::viewOf(scrollView, kFooterKey);
}

void UIScrollViewFooterRefresh::setPdFooterRefreshView(const ScrollView& scrollView,
                                                       PDFooterRefreshViewPtr view) {
    FooterState::setView(scrollView, kFooterKey, std::move(view));
}

double UIScrollViewFooterRefresh::pdFooterRefreshViewHeight(const ScrollView& scrollView) {
    return FooterState::heightOf(scrollView, kFooterKey);
}

void UIScrollViewFooterRefresh::setPdFooterRefreshViewHeight(const ScrollView& scrollView,
                                                             double height) {
    FooterState::setHeight(scrollView, kFooterKey, height);
}
