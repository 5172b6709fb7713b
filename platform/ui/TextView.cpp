/*
 * Implements the wrapping, scrolling text view on top of ScrollView and EditableText. layout()
 * builds a TextBlocks layout from textStyle() on first use and keeps it in m_layout. A change of
 * font, colour, alignment, inset or size drops that layout through relayout(). An edit goes
 * through textDidChange, which patches the kept layout; if work is left, it schedules
 * continuePendingLayout on the main run loop, which runs one slice at a time until hasPending() is
 * false. Hit offsets, caret scrolling, content size and painting all measure from textOrigin().
 * With empty text or no width to wrap in, they fall back to EditableText or a one-line caret.
 */
#include "platform/ui/TextView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TextBlocks.h"

// Sets the content height from the insets and whatever text there is, so the scroll area is right
// before the first paint.
TextView::TextView(const Rect& frame) : ScrollView(frame) {
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    setAlwaysBounceVertical(false);
    updateContentSize();
}

// The pending callback captures this, so its timer is cancelled before the view goes.
TextView::~TextView() {
    if (m_pendingTimer)
        RunLoop::main().cancel(m_pendingTimer);
}

// A pending slice belongs to the dropped layout, so its timer is cancelled as well; the next
// layout() call lays out the whole text again.
void TextView::relayout() {
    m_layout.reset();
    if (m_pendingTimer)
        RunLoop::main().cancel(m_pendingTimer);
    m_pendingTimer = 0;
}

// With no kept layout there is nothing to patch, and the next layout() builds it from the current
// text. Otherwise only the touched paragraphs are laid out now, and the rest is carried on from
// the run loop.
void TextView::textDidChange(const Change& change) {
    if (m_layout) {
        m_layout->replace(text(), change.start, change.removed, change.inserted);
        schedulePendingLayout();
    }
    updateContentSize();
    setNeedsDisplay();
}

// Keeps at most one timer outstanding: a call while one is set, or when nothing is pending, does
// nothing.
void TextView::schedulePendingLayout() {
    if (m_pendingTimer || !m_layout || !m_layout->hasPending())
        return;
    m_pendingTimer = RunLoop::main().schedule(0, [this] { continuePendingLayout(); });
}

// The id is cleared first so that the schedulePendingLayout at the end can set a new one for the
// next slice.
void TextView::continuePendingLayout() {
    m_pendingTimer = 0;
    if (!m_layout)
        return;
    m_layout->continuePending(text());
    updateContentSize();
    setNeedsDisplay();
    schedulePendingLayout();
}

void TextView::setFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    relayout();
    updateContentSize();
    setNeedsDisplay();
}

// Colour is part of TextStyle, so the layout is rebuilt; unlike the font and inset setters, this
// one does not recompute the content size.
void TextView::setTextColor(const Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    relayout();
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    relayout();
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& inset) {
    if (inset == m_inset)
        return;
    m_inset = inset;
    relayout();
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
    if (editable == m_editable)
        return;
    // Editing is ended while the view still counts as editable.
    if (!editable)
        resignFirstResponder();
    m_editable = editable;
}

bool TextView::shouldBeginEditing() {
    auto observer = delegate.lock();
    // With no delegate, or one already gone, editing may begin.
    return !observer || observer->textViewShouldBeginEditing(*this);
}

void TextView::didBeginEditing() {
    if (auto observer = delegate.lock())
        observer->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing() {
    if (auto observer = delegate.lock())
        observer->textViewDidEndEditing(*this);
}

void TextView::focusDidChange() {
    setNeedsDisplay();
}

void TextView::didType() {
    scrollCaretIntoView();
    if (auto observer = delegate.lock())
        observer->textViewDidChange(*this);
}

void TextView::selectionDidChange() {
    setNeedsDisplay();
    scrollCaretIntoView();
}

void TextView::tap(Point local) {
    // Tap handlers, or a read-only view, get the ScrollView's default tap. Otherwise the caret is
    // placed by a single press only when focusing succeeds.
    if (hasTapHandlers() || !m_editable)
        return ScrollView::tap(local);
    if (becomeFirstResponder())
        pressPointer(local, 1, false);
}

TextStyle TextView::textStyle() const {
    TextStyle style;
    style.font = m_font;
    style.color = m_textColor;
    style.alignment = m_alignment;
    // The wrap width is the view's width less insets and padding, so any resize must drop the
    // layout.
    style.width = textWidth();
    return style;
}

const TextBlocks& TextView::layout() const {
    // m_layout is mutable so that const queries can build the layout on demand.
    if (!m_layout)
        m_layout = std::make_unique<TextBlocks>(text(), textStyle());
    return *m_layout;
}

Point TextView::textOrigin() const {
    // With the default inset {8, 0, 8, 0}, the origin is (0 + 5, 8) = (5, 8).
    return {m_inset.left + kLinePadding, m_inset.top};
}

std::size_t TextView::offsetAt(Point local) {
    // Moves the view point into layout coordinates. Empty text, or no room to wrap, gives offset
    // 0.
    if (text().empty() || textWidth() <= 0)
        return 0;
    const Point origin = textOrigin();
    return layout().indexAt({local.x - origin.x, local.y - origin.y});
}

std::size_t TextView::offsetOnNextLine(std::size_t offset, int direction) {
    if (text().empty() || textWidth() <= 0)
        return EditableText::offsetOnNextLine(offset, direction);
    const auto next = layout().indexOnNextLine(offset, direction);
    // Where the layout gives no index, EditableText's own line logic answers.
    return next ? *next : EditableText::offsetOnNextLine(offset, direction);
}

std::pair<std::size_t, std::size_t> TextView::lineAround(std::size_t offset) {
    if (text().empty() || textWidth() <= 0)
        return EditableText::lineAround(offset);
    return layout().lineAround(offset);
}

void TextView::scrollCaretIntoView() {
    if (textWidth() <= 0)
        return;
    // For empty text, the caret is one line high at the layout's top-left.
    const Rect at = text().empty() ? Rect{0, 0, kCaretWidth, TextMeasure::lineHeight(m_font)}
                                   : layout().caretAt(caret());
    // Scrolls the least needed. Take a view 100 high with the caret at y 200, 15 high, origin y 8
    // and bottom inset 8: bottom = 8 + 215 + 8 = 231, so y = 131; top - 8 = 200 is not above 131,
    // so y stays. The top test runs last, so it wins when the caret is taller than the view.
    const double top = textOrigin().y + at.y();
    const double bottom = textOrigin().y + std::ceil(at.maxY()) + m_inset.bottom;
    double y = contentOffset().y;
    if (bottom > y + bounds().height())
        y = bottom - bounds().height();
    if (top - m_inset.top < y)
        y = top - m_inset.top;
    setContentOffset(clampedOffset({contentOffset().x, y}));
}

void TextView::setFrame(const Rect& frame) {
    // The size is compared before the base class stores the new frame; a pure move keeps the
    // layout.
    const bool resized = frame.size != this->frame().size;
    ScrollView::setFrame(frame);
    if (resized) {
        relayout();
        updateContentSize();
    }
}

double TextView::textWidth() const {
    // For example, 320 wide with no side insets gives 320 - 10 = 310; the result is never
    // negative.
    return std::max(0.0, bounds().width() - m_inset.left - m_inset.right - 2 * kLinePadding);
}

void TextView::updateContentSize() {
    double height = 0;
    // For example, a text 101.3 high gives ceil 102, plus 8 + 8 insets, for a content height of
    // 118. The content is exactly as wide as the view.
    if (!text().empty() && textWidth() > 0)
        height = std::ceil(layout().size().height);
    setContentSize({bounds().width(), m_inset.top + height + m_inset.bottom});
}

void TextView::drawContent(cairo_t* cr) {
    // A focused empty view still paints, to show its caret.
    if ((text().empty() && !isFirstResponder()) || textWidth() <= 0)
        return;
    const Rect box = bounds();
    cairo_rectangle(cr, 0, 0, box.width(), box.height());
    cairo_clip(cr);
    const TextBlocks& layout = this->layout();
    // The content moves with the scroll offset, as the subviews of a scroll view do.
    const Point offset = presentationBoundsOrigin();
    // Layout coordinates of the visible band run from -origin.y for the view's height, so only
    // selection rects that show are asked for.
    const Point origin{textOrigin().x - offset.x, textOrigin().y - offset.y};
    if (isFirstResponder()) {
        const double top = -origin.y;
        for (const Rect& r :
             layout.rangeRects(selectionStart(), selectionEnd(), top, top + box.height()))
            drawSelection(cr, r.offsetBy(origin.x, origin.y));
    }
    layout.draw(cr, origin);
    // The caret is drawn only for a focused view with an empty selection.
    if (!isFirstResponder() || selectionStart() != selectionEnd())
        return;
    Rect caret = layout.caretAt(this->caret());
    // A zero-height caret rect falls back to one line at the top-left.
    if (caret.height() <= 0)
        caret = {0, 0, kCaretWidth, TextMeasure::lineHeight(m_font)};
    drawCaret(cr, {origin.x + caret.x(), origin.y + caret.y()}, caret.height());
}

std::vector<std::string> TextView::texts() const {
    // An empty text shows as no texts rather than one empty string.
    if (text().empty())
        return {};
    return {text()};
}
