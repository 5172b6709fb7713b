/*
 * Keeps a header or footer refresh view in step with its scroll view's offset. attach() puts the
 * view into the scroll view and registers an offset observer, and each scroll then runs
 * scrollViewMoved(). That method moves the view, tracks Idle/Pulling from pullDistance() while
 * dragging, and starts a refresh when the user lets go in Pulling. A refresh widens the content
 * inset by m_addedInset and calls the delegate. endRefreshing() or detach() later gives that inset
 * back through giveInsetBack(), and m_closing keeps the view visible while the content slides
 * back.
 */
#include "platform/widgets/PullRefreshView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/TableView.h"
#include "platform/ui/TextLayout.h"

namespace {

constexpr double kIndicatorSide = 16;
constexpr double kIndicatorGap = 10;

// A single line, because the status sits beside the indicator in a row only kHeight tall.
TextStyle statusStyle() {
    TextStyle style;
    style.font = Font::system(14);
    style.color = Color::gray();
    style.maxLines = 1;
    return style;
}

// Draws the shaft 1 pt inside the box, with wings 5 pt wide and 5 pt back from the tip.
void drawArrow(cairo_t* cr, const Rect& box, bool pointsDown) {
    const double x = box.midX();
    const double top = box.minY() + 1;
    const double bottom = box.maxY() - 1;
    const double tip = pointsDown ? bottom : top;
    const double wing = pointsDown ? tip - 5 : tip + 5;
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x, bottom);
    cairo_move_to(cr, x - 5, wing);
    cairo_line_to(cr, x, tip);
    cairo_line_to(cr, x + 5, wing);
    cairo_stroke(cr);
}

void drawSpinner(cairo_t* cr, const Rect& box) {
    cairo_new_sub_path(cr);
    // A 270° arc whose radius is 1 pt short of half the box, so the stroke stays inside the box.
    cairo_arc(cr, box.midX(), box.midY(), box.width() / 2 - 1, 0, 1.5 * M_PI);
    cairo_stroke(cr);
}

}  // namespace

PullRefreshView::PullRefreshView(Kind kind, std::weak_ptr<PullRefreshDelegate> delegate)
    : delegate(std::move(delegate)), m_kind(kind) {
    // Stays hidden until a pull or a refresh shows it.
    setHidden(true);
}

PullRefreshView::~PullRefreshView() {
    auto scroll = m_scrollView.lock();
    if (!scroll)
        return;
    // Only the non-animated path is used here, because the animated one calls shared_from_this(),
    // which cannot work during destruction.
    scroll->removeOffsetObserver(m_observer);
    if (isRefreshing())
        giveInsetBack(*scroll, false);
}

std::shared_ptr<PullRefreshView> PullRefreshView::header(
    const ScrollViewPtr& scrollView, std::weak_ptr<PullRefreshDelegate> delegate) {
    return attach(Kind::Header, scrollView, std::move(delegate));
}

std::shared_ptr<PullRefreshView> PullRefreshView::footer(
    const ScrollViewPtr& scrollView, std::weak_ptr<PullRefreshDelegate> delegate) {
    return attach(Kind::Footer, scrollView, std::move(delegate));
}

std::shared_ptr<PullRefreshView> PullRefreshView::attach(
    Kind kind, const ScrollViewPtr& scrollView, std::weak_ptr<PullRefreshDelegate> delegate) {
    if (!scrollView)
        return nullptr;
    // Two headers on one list would both answer one pull.
    const auto subviews = scrollView->subviews();
    for (const auto& subview : subviews) {
        auto earlier = std::dynamic_pointer_cast<PullRefreshView>(subview);
        if (earlier && earlier->m_kind == kind)
            earlier->free();
    }
    auto view = std::make_shared<PullRefreshView>(kind, std::move(delegate));
    // Index 0 puts it behind the rows, so content slides over it.
    scrollView->insertSubview(view, 0);
    view->m_scrollView = scrollView;
    // The observer captures a weak pointer, because the scroll view keeps the observer and also
    // holds the view; a strong capture would keep both alive.
    std::weak_ptr<PullRefreshView> weak = view;
    view->m_observer = scrollView->addOffsetObserver([weak](ScrollView& scroll) {
        if (auto self = weak.lock())
            self->scrollViewMoved(scroll);
    });
    view->place(*scrollView);
    return view;
}

double PullRefreshView::footerTop(const ScrollView& scroll) const {
    const EdgeInsets inset = scroll.contentInset();
    // Leaves out the footer's own added inset, so the viewport is measured as it was before the
    // refresh.
    const double bottom = inset.bottom - (isFooter() ? m_addedInset : 0);
    const double viewport = scroll.bounds().height() - inset.top - bottom;
    // For example, with 300 of content in a 600-high view and no insets, this gives 600, so a
    // short list's footer sits at the bottom of the screen.
    return std::max(scroll.contentSize().height, viewport);
}

double PullRefreshView::pullDistance(const ScrollView& scroll) const {
    const EdgeInsets inset = scroll.contentInset();
    const double offset = scroll.contentOffset().y;
    if (isHeader())
        return -(offset + inset.top - m_addedInset);
    // Example for the footer: with 1000 of content, a height of 600 and an offset of 470, the
    // visible bottom is 1070, giving a distance of 70.
    const double visibleBottom = offset + scroll.bounds().height() - (inset.bottom - m_addedInset);
    return visibleBottom - footerTop(scroll);
}

void PullRefreshView::place(const ScrollView& scroll) {
    const double y = isHeader() ? -kHeight : footerTop(scroll);
    setFrame({0, y, scroll.bounds().width(), kHeight});
}

void PullRefreshView::scrollViewMoved(ScrollView& scroll) {
    // Runs on every move, so the footer follows changes in content size and width.
    place(scroll);
    if (isRefreshing())
        return;
    const double distance = pullDistance(scroll);
    if (scroll.isDragging()) {
        setState(distance > kHeight ? PullRefreshState::Pulling : PullRefreshState::Idle);
    } else if (m_state == PullRefreshState::Pulling) {
        startRefreshing(scroll);  // let go far enough
        return;
    }
    // m_closing keeps it visible while the content slides back after a refresh.
    setHidden(distance <= 0 && !m_closing);
}

void PullRefreshView::setState(PullRefreshState state) {
    if (state == m_state)
        return;
    m_state = state;
    setNeedsDisplay();
}

void PullRefreshView::beginRefreshing() {
    auto scroll = m_scrollView.lock();
    if (!scroll || isRefreshing())
        return;
    startRefreshing(*scroll);
}

void PullRefreshView::startRefreshing(ScrollView& scroll) {
    // Holds the view alive, since the delegate call below may free() it and drop its last owner.
    auto keep = std::static_pointer_cast<PullRefreshView>(shared_from_this());
    setState(PullRefreshState::Refreshing);
    setHidden(false);
    EdgeInsets inset = scroll.contentInset();
    if (isHeader()) {
        m_addedInset = kHeight;
        inset.top += m_addedInset;
    } else {
        // Covers the gap under a short list as well as the view's height. In the example above, 60
        // + 600 − 300 = 360. footerTop() still reads the old inset here, which is 0 when no
        // refresh is under way.
        m_addedInset = kHeight + footerTop(scroll) - scroll.contentSize().height;
        inset.bottom += m_addedInset;
    }
    View::animate(kEndDuration, [&] {
        scroll.setContentInset(inset);
        // Begun from code away from the edge: bring the view into sight.
        const Point offset = scroll.contentOffset();
        if (isHeader() && offset.y > scroll.minContentOffset().y)
            scroll.setContentOffset({offset.x, scroll.minContentOffset().y});
        if (isFooter() && offset.y < scroll.maxContentOffset().y)
            scroll.setContentOffset({offset.x, scroll.maxContentOffset().y});
    });
    if (auto listener = delegate.lock())
        listener->onPullRefresh(*this);
}

void PullRefreshView::endRefreshing() {
    if (!isRefreshing())
        return;
    // It goes idle even when the scroll view is gone, and then there is no inset left to restore.
    setState(PullRefreshState::Idle);
    auto scroll = m_scrollView.lock();
    if (!scroll)
        return;
    // Reloaded first, so rows that came with the refresh keep the offset in range.
    if (auto table = std::dynamic_pointer_cast<TableView>(scroll))
        table->reloadData();
    giveInsetBack(*scroll, true);
}

void PullRefreshView::giveInsetBack(ScrollView& scroll, bool animated) {
    EdgeInsets inset = scroll.contentInset();
    (isHeader() ? inset.top : inset.bottom) -= m_addedInset;
    m_addedInset = 0;
    if (!animated) {
        scroll.setContentInset(inset);
        setHidden(true);
        return;
    }
    m_closing = true;
    std::weak_ptr<PullRefreshView> weak =
        std::static_pointer_cast<PullRefreshView>(shared_from_this());
    View::animate(
        kEndDuration, [&] { scroll.setContentInset(inset); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self)
                return;
            self->m_closing = false;
            auto scroll = self->m_scrollView.lock();
            // Hides only when no new refresh has started and the content is not still pulled over
            // the view.
            if (!self->isRefreshing() && (!scroll || self->pullDistance(*scroll) <= 0))
                self->setHidden(true);
        });
}

void PullRefreshView::free() {
    // Holds the view alive through removeFromSuperview() in detach(), which may drop its last
    // owner.
    auto keep = weak_from_this().lock();
    detach();
}

void PullRefreshView::detach() {
    auto scroll = m_scrollView.lock();
    // Cleared first, so scrollView() already reports none while it is detaching.
    m_scrollView.reset();
    if (scroll) {
        scroll->removeOffsetObserver(m_observer);
        if (isRefreshing())
            giveInsetBack(*scroll, false);
    }
    m_observer = 0;
    // It is set directly without a repaint, since the view is being hidden and removed.
    m_state = PullRefreshState::Idle;
    setHidden(true);
    removeFromSuperview();
}

std::string PullRefreshView::statusText() const {
    switch (m_state) {
        case PullRefreshState::Idle:
            return isHeader() ? "下拉刷新" : "上拉加载更多";
        case PullRefreshState::Pulling:
            return isHeader() ? "松开即可刷新" : "松开即可加载更多";
        case PullRefreshState::Refreshing:
            return isHeader() ? "正在刷新..." : "正在加载...";
    }
    // Reached only for a value outside the enum.
    return {};
}

std::vector<std::string> PullRefreshView::texts() const {
    return {statusText()};
}

void PullRefreshView::drawContent(cairo_t* cr) {
    const Rect area = bounds();
    const TextStyle style = statusStyle();
    const std::string text = statusText();
    const Size textSize = TextLayout(text, style, cr).size();
    const double groupWidth = kIndicatorSide + kIndicatorGap + textSize.width;
    // The indicator, gap and text are centred as one group, and left is rounded to a whole point.
    // For example, with a width of 320 and text 56 wide, the group is 82 and left = round(160 −
    // 41) = 119.
    const double left = std::round(area.midX() - groupWidth / 2);
    const Rect indicator{left, area.midY() - kIndicatorSide / 2, kIndicatorSide, kIndicatorSide};

    cairo_set_source_rgba(cr, 0.5, 0.5, 0.5, 1);
    cairo_set_line_width(cr, 1.5);
    if (isRefreshing()) {
        drawSpinner(cr, indicator);
    } else {
        // The arrow shows which way the content moves on release.
        const bool pulled = m_state == PullRefreshState::Pulling;
        // The arrow points down for an idle header or a pulling footer, and up for a pulling
        // header or an idle footer.
        drawArrow(cr, indicator, isHeader() != pulled);
    }
    TextLayout(text, style, cr)
        .draw(cr, {indicator.maxX() + kIndicatorGap, area.midY() - textSize.height / 2});
}
