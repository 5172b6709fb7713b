#include "Utils/Tools/PDHeaderRefreshView.h"

#include <algorithm>
#include <cmath>


namespace {

constexpr const char* kHeaderKey = "PDHeaderRefreshView";
using HeaderState = PDRefreshAttachment<PDHeaderRefreshView>;

}  // namespace

PDHeaderRefreshView::PDHeaderRefreshView(ScrollView& scrollView, bool withNavigationBar,
                                         double height, std::function<void()> handler)
    : View(Rect{0, -height, scrollView.bounds().size.width, height}),
      m_scrollView(scrollView.weak_from_this()),
      m_originOffset(withNavigationBar ? kNavigationBarOffset : 0),
      m_height(height),
      m_handleBlock(std::move(handler)) {
    observeContentOffset(scrollView);
    addPullAnimation();
    m_isStop = true;
}

std::shared_ptr<PDHeaderRefreshView> PDHeaderRefreshView::initWithAssociatedScrollView(
    const ScrollViewPtr& scrollView, bool withNavigationBar, double height,
    std::function<void()> handler) {
    return std::make_shared<PDHeaderRefreshView>(*scrollView, withNavigationBar, height,
                                                 std::move(handler));
}

PDHeaderRefreshView::~PDHeaderRefreshView() {
    if (auto* scrollView = associatedScrollView())
        scrollView->removeOffsetObserver(m_observer);
}

ScrollView* PDHeaderRefreshView::associatedScrollView() const {
    return static_cast<ScrollView*>(m_scrollView.lock().get());
}

void PDHeaderRefreshView::observeContentOffset(ScrollView& scrollView) {
    // The observer may outlive this header inside the scroll view's list only until
    // the destructor removes it; it never touches a freed header.
    m_observer = scrollView.addOffsetObserver([this](ScrollView& observed) {
        const double y = observed.contentOffset().y + m_originOffset;
        if (y > 0)
            return;
        setProgress(std::clamp(std::fabs(y) / m_height, 0.0, 1.0));
    });
}

void PDHeaderRefreshView::addPullAnimation() {
    m_layers.setupPathLayer(kBrandText, {bounds().size.width, m_height});
    m_isFlash = true;
}

void PDHeaderRefreshView::addRefreshAnimation() {
    m_animationPacing = PDRefreshOutline::kAnimationPacing;
    // The gradient's mask is the whole outline, which leaves the path layer.
    m_layers.startSweep(kBrandText, {bounds().size.width, m_height});
    m_layers.removePathLayer();
}

void PDHeaderRefreshView::openHeader(std::function<void()> completion) {
    std::weak_ptr<View> weakScroll = m_scrollView;
    const double top = m_height + m_originOffset;
    View::animate(
        kOpenDuration,
        [weakScroll, top] {
            if (auto scroll = std::static_pointer_cast<ScrollView>(weakScroll.lock()))
                scroll->setContentInset({top, 0, 0, 0});
        },
        [completion = std::move(completion)](bool) { completion(); });
}

void PDHeaderRefreshView::setProgress(double progress) {
    auto* scrollView = associatedScrollView();
    if (!scrollView)
        return;
    const double pull = std::fabs(scrollView->contentOffset().y + m_originOffset);
    setCenter({center().x, -pull / 2});
    m_layers.setStrokeEnd(progress);

    if (pull <= m_height || scrollView->isDragging() || !m_isStop || !m_isFlash)
        return;
    m_isFlash = false;
    addRefreshAnimation();
    std::weak_ptr<View> weak = weak_from_this();
    openHeader([weak] {
        auto self = std::static_pointer_cast<PDHeaderRefreshView>(weak.lock());
        if (self && self->m_handleBlock)
            self->m_handleBlock();
    });
}

void PDHeaderRefreshView::startRefreshing() {
    addRefreshAnimation();
    m_isStop = false;
    // A pull during this refresh must not start another one; the next close re-arms it.
    m_isFlash = false;
    std::weak_ptr<View> weak = weak_from_this();
    openHeader([weak] {
        auto self = std::static_pointer_cast<PDHeaderRefreshView>(weak.lock());
        if (!self)
            return;
        if (self->m_handleBlock)
            self->m_handleBlock();
        self->m_isStop = true;
    });
}

void PDHeaderRefreshView::stopRefreshing() {
    std::weak_ptr<View> weak = weak_from_this();
    std::weak_ptr<View> weakScroll = m_scrollView;
    const double top = m_originOffset + 0.1;
    View::animate(
        kCloseDuration, 0,
        [weak, weakScroll, top] {
            if (auto self = weak.lock())
                self->setAlpha(0);
            if (auto scroll = std::static_pointer_cast<ScrollView>(weakScroll.lock()))
                scroll->setContentInset({top, 0, 0, 0});
        },
        [weak](bool) {
            auto self = std::static_pointer_cast<PDHeaderRefreshView>(weak.lock());
            if (!self)
                return;
            self->setAlpha(1);
            self->m_layers.stopSweep();
            self->addPullAnimation();
            self->m_layers.setStrokeEnd(0);
        });
}

void PDHeaderRefreshView::drawContent(cairo_t* cr) {
    m_layers.draw(cr);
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
    std::weak_ptr<ScrollView> weakScroll = scrollView;
    pd_addHeaderRefreshWithNavigationBar_andActionHandler(scrollView, false, [weakScroll, seconds] {
        RunLoop::main().schedule(seconds, [weakScroll] {
            auto scroll = weakScroll.lock();
            if (!scroll)
                return;
            if (auto header = pdHeaderRefreshView(*scroll))
                header->stopRefreshing();
        });
    });
}
