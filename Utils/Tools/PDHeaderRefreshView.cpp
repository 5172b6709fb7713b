#include "Utils/Tools/PDHeaderRefreshView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"

namespace {

const Color kBrandRed = Color::rgb(234, 84, 87);
constexpr double kRepaintInterval = 1.0 / 30;
// The gradient spans 2.5 widths left of the header and moves 3.5 widths per cycle.
constexpr double kGradientStart = -2.5;
constexpr double kSweepTravel = 3.5;

// The standard ease-in curve, cubic Bezier (0.42, 0) (1, 1): progress for time t.
double easeIn(double t) {
    const auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(0.42, 1, mid) < t ? lo : hi) = mid;
    }
    return bezier(0, 1, (lo + hi) / 2);
}

void setColor(cairo_t* cr, const Color& color) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
}

double distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// What a scroll view keeps of its header.
struct HeaderState {
    PDHeaderRefreshViewPtr header;
    double height = 0;
};

constexpr const char* kHeaderKey = "PDHeaderRefreshView";

HeaderState* findState(const ScrollView& scrollView) {
    return static_cast<HeaderState*>(scrollView.attachment(kHeaderKey).get());
}

HeaderState& stateFor(const ScrollView& scrollView) {
    if (auto* state = findState(scrollView))
        return *state;
    auto state = std::make_shared<HeaderState>();
    // Attachments are the scroll view's own bookkeeping, not its look.
    const_cast<ScrollView&>(scrollView).setAttachment(kHeaderKey, state);
    return *state;
}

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
    if (m_sweepTimer)
        RunLoop::main().cancel(m_sweepTimer);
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

void PDHeaderRefreshView::setupDefaultLayer(const std::string& text) {
    m_outline = TextOutline::centred(text, Font::named("HelveticaNeue-UltraLight", 26),
                                     {bounds().size.width, m_height});
    m_strokeEnd = 1;
    setNeedsDisplay();
}

void PDHeaderRefreshView::addPullAnimation() {
    setupDefaultLayer(kBrandText);
    m_hasPathLayer = true;
    m_isFlash = true;
}

void PDHeaderRefreshView::addRefreshAnimation() {
    m_animationPacing = "easeIn";
    m_hasGradient = true;
    setupDefaultLayer(kBrandText);  // the gradient's mask: the whole outline
    m_hasPathLayer = false;
    startAnimating();
}

void PDHeaderRefreshView::startAnimating() {
    if (isAnimating())
        return;
    m_sweepStart = RunLoop::main().now();
    scheduleSweepFrame();
    setNeedsDisplay();
}

void PDHeaderRefreshView::scheduleSweepFrame() {
    // A manual clock paints only on request and each paint reads the clock, so only
    // a real clock needs frames pushed.
    if (m_sweepTimer || RunLoop::main().isManualClock())
        return;
    std::weak_ptr<View> weak = weak_from_this();
    m_sweepTimer = RunLoop::main().schedule(
        kRepaintInterval,
        [weak] {
            if (auto self = weak.lock())
                self->setNeedsDisplay();
        },
        kRepaintInterval);
}

void PDHeaderRefreshView::stopAnimating() {
    m_hasGradient = false;
    m_sweepStart = -1;
    if (m_sweepTimer)
        RunLoop::main().cancel(m_sweepTimer);
    m_sweepTimer = 0;
    setNeedsDisplay();
}

double PDHeaderRefreshView::sweepPhase() const {
    if (!isAnimating())
        return 0;
    const double elapsed = RunLoop::main().now() - m_sweepStart;
    return easeIn(std::fmod(elapsed, kSweepDuration) / kSweepDuration);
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
    m_strokeEnd = progress;
    setNeedsDisplay();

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
            self->stopAnimating();
            self->addPullAnimation();
            self->m_strokeEnd = 0;
        });
}

void PDHeaderRefreshView::strokeOutlinePart(cairo_t* cr, double fraction) const {
    const double limit = std::clamp(fraction, 0.0, 1.0) * m_outline.length();
    if (limit <= 0)
        return;
    double walked = 0;
    bool drawing = false;
    for (const auto& [from, to] : m_outline.lines()) {
        const double length = distance(from, to);
        if (length <= 0)
            continue;
        if (!drawing || walked == 0)
            cairo_move_to(cr, from.x, from.y);
        drawing = true;
        const double part = std::min(1.0, (limit - walked) / length);
        cairo_line_to(cr, from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part);
        walked += length;
        if (walked >= limit)
            break;
    }
    cairo_stroke(cr);
}

void PDHeaderRefreshView::drawContent(cairo_t* cr) {
    if (m_outline.empty())
        return;
    cairo_save(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    if (m_hasPathLayer) {
        setColor(cr, kBrandRed);
        strokeOutlinePart(cr, m_strokeEnd);
    }
    if (m_hasGradient) {
        const double width = bounds().size.width;
        const double shift = kSweepTravel * sweepPhase();
        cairo_pattern_t* gradient =
            cairo_pattern_create_linear((kGradientStart + shift) * width, 0, shift * width, 0);
        for (auto [offset, color] :
             {std::pair{0.0, kBrandRed}, std::pair{0.5, Color::white()}, std::pair{1.0, kBrandRed}})
            cairo_pattern_add_color_stop_rgba(gradient, offset, color.r, color.g, color.b, color.a);
        cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
        cairo_set_source(cr, gradient);
        strokeOutlinePart(cr, 1);
        cairo_pattern_destroy(gradient);
    }
    cairo_restore(cr);
}

void UIScrollViewHeaderRefresh::pd_addHeaderRefreshWithNavigationBar_andActionHandler(
    const ScrollViewPtr& scrollView, bool withNavigationBar, std::function<void()> handler) {
    if (pdHeaderRefreshViewHeight(*scrollView) == 0)
        setPdHeaderRefreshViewHeight(*scrollView, PDHeaderRefreshView::kDefaultHeight);
    if (auto old = pdHeaderRefreshView(*scrollView))
        old->removeFromSuperview();
    auto header = PDHeaderRefreshView::initWithAssociatedScrollView(
        scrollView, withNavigationBar, pdHeaderRefreshViewHeight(*scrollView), std::move(handler));
    setPdHeaderRefreshView(*scrollView, header);
    scrollView->insertSubview(header, 0);
}

PDHeaderRefreshViewPtr UIScrollViewHeaderRefresh::pdHeaderRefreshView(
    const ScrollView& scrollView) {
    auto* state = findState(scrollView);
    return state ? state->header : nullptr;
}

void UIScrollViewHeaderRefresh::setPdHeaderRefreshView(const ScrollView& scrollView,
                                                       PDHeaderRefreshViewPtr view) {
    stateFor(scrollView).header = std::move(view);
}

double UIScrollViewHeaderRefresh::pdHeaderRefreshViewHeight(const ScrollView& scrollView) {
    auto* state = findState(scrollView);
    return state ? state->height : 0;
}

void UIScrollViewHeaderRefresh::setPdHeaderRefreshViewHeight(const ScrollView& scrollView,
                                                             double height) {
    stateFor(scrollView).height = std::max(height, 0.0);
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
