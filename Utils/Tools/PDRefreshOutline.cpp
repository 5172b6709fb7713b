/*
 * Draws and drives the brand refresh outline. addPullAnimation builds a text outline that
 * drawContent strokes in red up to m_strokeEnd; addRefreshAnimation adds a second outline painted
 * with a moving white band, whose phase comes from the run-loop clock since m_sweepStart.
 * openToRefresh animates the scroll view's inset open and then calls the handler, while
 * stopRefreshing fades out, closes to the subclass's closedInset and re-arms the pull outline.
 * Observers registered on the scroll view call back into the subclass and are removed in the
 * destructor.
 */
#include "Utils/Tools/PDRefreshOutline.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/OutlineStroke.h"
#include "platform/ui/WeakBinding.h"

namespace {

const Color kBrandRed = Color::rgb(234, 84, 87);
constexpr double kRepaintInterval = 1.0 / 30;
// The gradient spans 2.5 widths left of the view and moves 3.5 widths per cycle.
constexpr double kGradientStart = -2.5;
// The gradient runs from (shift - 2.5) to shift widths with white at its middle, so the white sits
// at (shift - 1.25) widths. It is off the left edge at shift 0, crosses the view for shift 1.25 to
// 2.25 (phase about 0.36 to 0.64), and is off the right edge at shift 3.5.
constexpr double kSweepTravel = 3.5;

// The standard ease-in curve, cubic Bezier (0.42, 0) (1, 1): progress for time t.
double easeIn(double t) {
    const auto bezier = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    // Bisects the curve parameter s until the x coordinate (controls 0.42 and 1) reaches t, then
    // returns the y coordinate (controls 0 and 1) at that s. Forty halvings narrow s to under
    // 1e-12, and t = 0 or 1 gives 0 or 1.
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (bezier(0.42, 1, mid) < t ? lo : hi) = mid;
    }
    return bezier(0, 1, (lo + hi) / 2);
}

// Runs body on the scroll view while it lives.
template <typename Body>
auto whileScrollViewAlive(std::weak_ptr<View> scrollView, Body body) {
    return whileAlive(std::move(scrollView), [body = std::move(body)](View& view) {
        body(static_cast<ScrollView&>(view));
    });
}

// Runs body on the refresh view while it lives.
template <typename Body>
auto whileOutlineAlive(std::weak_ptr<View> outline, Body body) {
    return whileAlive(std::move(outline), [body = std::move(body)](View& view, auto&&... args) {
        body(static_cast<PDRefreshOutline&>(view), std::forward<decltype(args)>(args)...);
    });
}

TextOutline centredOutline(const std::string& text, Size size) {
    // Both outlines use the same font and are centred in the view's width and the refresh height,
    // so matching texts draw in the same place.
    return TextOutline::centred(text, Font::named("HelveticaNeue-UltraLight", 26), size);
}

}  // namespace

PDRefreshOutline::PDRefreshOutline(ScrollView& scrollView, const Rect& frame,
                                   bool withNavigationBar, double height,
                                   std::function<void()> handler, Texts texts)
    : View(frame),
      m_scrollView(scrollView.weak_from_this()),
      m_originOffset(withNavigationBar ? kNavigationBarOffset : 0),
      m_height(height),
      m_handleBlock(std::move(handler)),
      m_texts(texts) {
    // The observers may outlive this view inside the scroll view's lists only until
    // the destructor removes them; they never touch a freed view.
    m_offsetObserver = scrollView.addOffsetObserver(
        [this](ScrollView& observed) { scrollViewDidScroll(observed); });
    // Arming in the constructor makes the whole outline and the flash flag ready before the first
    // pull.
    addPullAnimation();
}

PDRefreshOutline::~PDRefreshOutline() {
    if (m_sweepTimer)
        RunLoop::main().cancel(m_sweepTimer);
    // Once the scroll view is gone, there is nothing left to unregister from.
    if (auto* scrollView = associatedScrollView()) {
        scrollView->removeOffsetObserver(m_offsetObserver);
        if (m_sizeObserver)
            scrollView->removeContentSizeObserver(m_sizeObserver);
    }
}

void PDRefreshOutline::observeContentSize(ScrollView& scrollView) {
    m_sizeObserver = scrollView.addContentSizeObserver(
        [this](ScrollView& observed, Size) { contentSizeDidChange(observed); });
}

ScrollView* PDRefreshOutline::associatedScrollView() const {
    // Null once the scroll view has been destroyed; this view holds it only weakly.
    return static_cast<ScrollView*>(m_scrollView.lock().get());
}

void PDRefreshOutline::addPullAnimation() {
    m_path = centredOutline(m_texts.pull, {bounds().size.width, m_height});
    m_hasPath = true;
    m_strokeEnd = 1;
    m_isFlash = true;
    setNeedsDisplay();
}

void PDRefreshOutline::addRefreshAnimation() {
    m_animationPacing = kAnimationPacing;
    m_mask = centredOutline(m_texts.sweep, {bounds().size.width, m_height});
    if (!m_texts.pullStaysWhileRefreshing)
        m_hasPath = false;
    setNeedsDisplay();
    // A second call during a refresh keeps the running clock, so the band does not jump back to
    // its start.
    if (hasGradientLayer())
        return;
    m_sweepStart = RunLoop::main().now();
    scheduleSweepFrame();
}

void PDRefreshOutline::setStrokeEnd(double fraction) {
    m_strokeEnd = fraction;
    setNeedsDisplay();
}

void PDRefreshOutline::scheduleSweepFrame() {
    // A manual clock paints only on request and each paint reads the clock, so only
    // a real clock needs frames pushed.
    if (m_sweepTimer || RunLoop::main().isManualClock())
        return;
    // Repeats every 1/30 s and only marks the view for repaint; the nonzero timer id guards
    // against a second repeating timer.
    m_sweepTimer = RunLoop::main().schedule(
        kRepaintInterval,
        whileAlive(weak_from_this(), [](View& owner) { owner.setNeedsDisplay(); }),
        kRepaintInterval);
}

void PDRefreshOutline::stopSweep() {
    // -1 is the not-refreshing mark that hasGradientLayer tests, which also makes sweepPhase
    // return 0.
    m_sweepStart = -1;
    if (m_sweepTimer)
        RunLoop::main().cancel(m_sweepTimer);
    m_sweepTimer = 0;
    setNeedsDisplay();
}

double PDRefreshOutline::sweepPhase() const {
    if (!hasGradientLayer())
        return 0;
    const double elapsed = RunLoop::main().now() - m_sweepStart;
    // For example, 2.25 s after the start, fmod leaves 0.75 s, half of the 1.5 s cycle, which is
    // eased as easeIn(0.5); the phase falls back to 0 at every cycle.
    return easeIn(std::fmod(elapsed, kSweepDuration) / kSweepDuration);
}

void PDRefreshOutline::openToRefresh(const EdgeInsets& inset,
                                     std::function<void(PDRefreshOutline&)> after) {
    // The inset animates over 0.3 s. Only in the completion, after the opening, does the handler
    // run, and then `after`.
    View::animate(kOpenDuration,
                  whileScrollViewAlive(
                      m_scrollView, [inset](ScrollView& scroll) { scroll.setContentInset(inset); }),
                  whileOutlineAlive(weak_from_this(),
                                    [after = std::move(after)](PDRefreshOutline& self, bool) {
                                        if (self.m_handleBlock)
                                            self.m_handleBlock();
                                        if (after)
                                            after(self);
                                    }));
}

void PDRefreshOutline::stopRefreshing() {
    auto fadeOut = whileAlive(weak_from_this(), [](View& self) { self.setAlpha(0); });
    // closedInset() is read when stopRefreshing is called, not when the animation ends.
    auto close = whileScrollViewAlive(m_scrollView, [closed = closedInset()](ScrollView& scroll) {
        scroll.setContentInset(closed);
    });
    View::animate(
        kCloseDuration, 0,
        [fadeOut, close] {
            fadeOut();
            close();
        },
        whileOutlineAlive(weak_from_this(), [](PDRefreshOutline& self, bool) {
            // In the completion, alpha returns to 1 and the sweep stops, then a fresh pull outline
            // is stroked whole and trimmed to restingStrokeEnd (0 unless a subclass overrides it).
            self.setAlpha(1);
            self.stopSweep();
            self.addPullAnimation();
            self.setStrokeEnd(self.restingStrokeEnd());
        }));
}

void PDRefreshOutline::drawContent(cairo_t* cr) {
    // The pull outline is drawn first, and the sweep goes over it only while refreshing.
    if (m_hasPath)
        OutlineStroke::draw(cr, m_path, m_strokeEnd, StrokePaint::solid(kBrandRed));
    if (!hasGradientLayer())
        return;
    const double width = bounds().size.width;
    const double shift = kSweepTravel * sweepPhase();
    const auto sweep = StrokePaint::horizontalGradient(
        (kGradientStart + shift) * width, shift * width,
        {{0.0, kBrandRed}, {0.5, Color::white()}, {1.0, kBrandRed}});
    OutlineStroke::draw(cr, m_mask, 1, sweep);
}
