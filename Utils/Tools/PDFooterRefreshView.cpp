#include "Utils/Tools/PDFooterRefreshView.h"

#include <algorithm>

namespace {

constexpr const char* kFooterKey = "PDFooterRefreshView";
using FooterState = PDRefreshAttachment<PDFooterRefreshView>;

}  // namespace

PDFooterRefreshView::PDFooterRefreshView(ScrollView& scrollView, bool withNavigationBar,
                                         double height, std::function<void()> handler)
    : View(Rect{0, scrollView.frame().height(), scrollView.frame().width(), height}),
      m_scrollView(scrollView.weak_from_this()),
      m_originOffset(withNavigationBar ? kNavigationBarOffset : 0),
      m_height(height),
      m_handleBlock(std::move(handler)) {
    // The observers may outlive this footer inside the scroll view's lists only until
    // the destructor removes them; they never touch a freed footer.
    m_offsetObserver = scrollView.addOffsetObserver(
        [this](ScrollView& observed) { contentOffsetDidChange(observed); });
    m_sizeObserver = scrollView.addContentSizeObserver(
        [this](ScrollView& observed, Size) { contentSizeDidChange(observed); });
    setHidden(true);
    m_isShow = false;
    addPullAnimation();
}

std::shared_ptr<PDFooterRefreshView> PDFooterRefreshView::initWithAssociatedScrollView(
    const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
    std::function<void()> handler) {
    return std::make_shared<PDFooterRefreshView>(*scrollView, withNavigationBar, height,
                                                 std::move(handler));
}

PDFooterRefreshView::~PDFooterRefreshView() {
    if (auto* scrollView = associatedScrollView()) {
        scrollView->removeOffsetObserver(m_offsetObserver);
        scrollView->removeContentSizeObserver(m_sizeObserver);
    }
}

ScrollView* PDFooterRefreshView::associatedScrollView() const {
    return static_cast<ScrollView*>(m_scrollView.lock().get());
}

void PDFooterRefreshView::addPullAnimation() {
    m_layers.setupPathLayer(kPullText, {bounds().size.width, m_height});
    m_isFlash = true;
}

void PDFooterRefreshView::addRefreshAnimation() {
    m_animationPacing = PDRefreshOutline::kAnimationPacing;
    // The pull outline stays beside the sweeping one.
    m_layers.startSweep(kRefreshText, {bounds().size.width, m_height});
}

void PDFooterRefreshView::updateIsShow(const ScrollView& scrollView) {
    m_isShow = m_contentSize.height + m_height <= scrollView.frame().height();
}

void PDFooterRefreshView::contentSizeDidChange(ScrollView& scrollView) {
    m_contentSize = scrollView.contentSize();
    if (m_contentSize.height > 0)
        setHidden(false);
    setFrame({0, m_contentSize.height, scrollView.frame().width(), m_height});
    updateIsShow(scrollView);
}

void PDFooterRefreshView::contentOffsetDidChange(ScrollView& scrollView) {
    updateIsShow(scrollView);
    const double y = scrollView.contentOffset().y;
    const double content = scrollView.contentSize().height;
    if (y < content - scrollView.bounds().height())
        return;
    const double beyondFrame = y - (content - scrollView.frame().height());
    setCenter({center().x, content + beyondFrame / 2});
    setProgress(std::clamp(beyondFrame / m_height, 0.0, 1.0));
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
    m_layers.setStrokeEnd(progress);
    if (pullBeyondEnd(*scrollView) > m_height && !scrollView->isDragging() && !isHidden() &&
        m_isFlash) {
        addRefreshAnimation();
        m_isFlash = false;
        std::weak_ptr<View> weak = weak_from_this();
        std::weak_ptr<View> weakScroll = m_scrollView;
        const EdgeInsets open{m_originOffset, 0, m_height, 0};
        View::animate(
            kOpenDuration,
            [weakScroll, open] {
                if (auto scroll = std::static_pointer_cast<ScrollView>(weakScroll.lock()))
                    scroll->setContentInset(open);
            },
            [weak](bool) {
                auto self = std::static_pointer_cast<PDFooterRefreshView>(weak.lock());
                if (self && self->m_handleBlock)
                    self->m_handleBlock();
            });
        return;
    }
    if (m_isShow)
        m_layers.setStrokeEnd(1);
}

void PDFooterRefreshView::stopRefreshing() {
    std::weak_ptr<View> weak = weak_from_this();
    std::weak_ptr<View> weakScroll = m_scrollView;
    const EdgeInsets closed{m_originOffset, 0, 0, 0};
    View::animate(
        kCloseDuration, 0,
        [weak, weakScroll, closed] {
            if (auto self = weak.lock())
                self->setAlpha(0);
            if (auto scroll = std::static_pointer_cast<ScrollView>(weakScroll.lock()))
                scroll->setContentInset(closed);
        },
        [weak](bool) {
            auto self = std::static_pointer_cast<PDFooterRefreshView>(weak.lock());
            if (!self)
                return;
            self->setAlpha(1);
            self->addPullAnimation();
            if (!self->m_isShow)
                self->m_layers.setStrokeEnd(0);
            self->m_layers.stopSweep();
        });
}

void PDFooterRefreshView::drawContent(cairo_t* cr) {
    m_layers.draw(cr);
}

void UIScrollViewFooterRefresh::pd_addFooterRefreshWithNavigationBar_andActionHandler(
    const ScrollViewPtr& scrollView, bool withNavigationBar, std::function<void()> handler) {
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
