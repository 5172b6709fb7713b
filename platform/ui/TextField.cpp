/*
 * Paints and edits a one-line field on top of the shared editing behaviour it overrides: text
 * changes, caret moves and focus changes drop or rebuild a cached one-line layout and recompute a
 * sideways scroll so the caret stays in the text rect. A secure field lays out bullet dots, one
 * per code point, and maps byte offsets between the real text and that dot string both ways.
 * Delegate callbacks bracket editing and may veto a change or a clear. The clear button is created
 * lazily as a subview, and textRect() reads the end views' widths that layout leaves.
 */
#include "platform/ui/TextField.h"

#include <cairo.h>

#include <algorithm>

#include "platform/foundation/Utf8.h"
#include "platform/ui/HeldSubview.h"
#include "platform/ui/TextFieldClearButton.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Window.h"

namespace {

// Horizontal inset of the text on each side when a border is drawn.
constexpr double kBorderPadding = 7;
// Room between the caret and the placeholder of an empty field being edited.
constexpr double kPlaceholderGap = 2;
constexpr const char* kDot = "\xE2\x80\xA2";  // •
// Must equal the UTF-8 length of kDot: shownOffset and textOffset convert offsets by multiplying
// and dividing by it.
constexpr std::size_t kDotBytes = 3;
const Color kPlaceholderColor = Color::rgb(199, 199, 205);

// Four dots make a 12-byte string; zero gives an empty one.
std::string dots(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += kDot;
    return out;
}

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

TextField::~TextField() = default;

void TextField::setPlaceholder(const std::string& placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
    if (font == m_font)
        return;
    m_font = font;
    // The cached layout was built with the old font, so it is dropped and rebuilt when next
    // needed; the placeholder setter skips this because the placeholder is never in that layout.
    m_editedLayout.reset();
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    m_editedLayout.reset();
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_editedLayout.reset();
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure) {
    if (secure == m_secure)
        return;
    m_secure = secure;
    // Switching secure swaps the laid-out string between the text and its dots, so the cached
    // layout is stale.
    m_editedLayout.reset();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    replaceEndView(m_leftView, std::move(view));
}

void TextField::setRightView(std::shared_ptr<View> view) {
    replaceEndView(m_rightView, std::move(view));
}

void TextField::replaceEndView(std::shared_ptr<View>& end, std::shared_ptr<View> view) {
    replaceHeldSubview(*this, end, std::move(view));
}

// With no delegate, editing may always begin.
bool TextField::shouldBeginEditing() {
    auto observer = delegate.lock();
    return !observer || observer->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginEditing() {
    if (auto observer = delegate.lock())
        observer->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didEndEditing() {
    if (auto observer = delegate.lock())
        observer->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
}

// The delegate is told of the return key, but its answer does not change the result: the field
// reports that it takes the key either way.
bool TextField::takesReturnKey() {
    if (auto observer = delegate.lock())
        observer->textFieldShouldReturn(*this);
    return true;
}

// start and end are byte offsets of the text with start <= end. Converted to UTF-16 units: for
// "aé" with start 3 and end 3, the prefix of 3 bytes is 2 units and the length is 0; a 4-byte
// emoji counts as 2 units.
bool TextField::shouldChangeText(std::size_t start, std::size_t end,
                                 const std::string& replacement) {
    auto observer = delegate.lock();
    if (!observer)
        return true;
    // The delegate counts UTF-16 units, as the platform does.
    const std::string_view whole = text();
    return observer->shouldChangeCharacters(*this, Utf8::utf16Length(whole.substr(0, start)),
                                            Utf8::utf16Length(whole.substr(start, end - start)),
                                            replacement);
}

// The text changed, so the cached layout is stale; editedLine is run now to bring m_scroll to the
// new caret, and is skipped on empty text because empty editing is drawn without it. Emptiness
// decides the clear button, so it is updated too.
void TextField::textDidChange(const Change&) {
    m_editedLayout.reset();
    if (isFirstResponder() && !text().empty())
        editedLine();
    setNeedsDisplay();
    updateClearButton();
}

void TextField::didType() {
    sendActions(ControlEvent::EditingChanged);
}

// editedLine is called for its effect on m_scroll; the line it returns is not kept.
void TextField::selectionDidChange() {
    // The text scrolls with each move of the caret, as the caret moves.
    if (isFirstResponder() && !text().empty())
        editedLine();
    setNeedsDisplay();
}

// Secure text shows one dot per code point, so each code point must be a stop: a letter with a
// combining accent is two dots and two stops.
TextBoundaries::Stops TextField::caretStops() const {
    return m_secure ? TextBoundaries::Stops::CodePoints : TextBoundaries::Stops::Characters;
}

// A CRLF pair becomes one space, the '\r' being skipped; a lone '\r' or '\n' becomes one space
// each, so "a\n\nb" becomes "a  b".
std::string TextField::pasteable(std::string pasted) const {
    // One line: the lines of the pasted text join with spaces.
    std::string joined;
    joined.reserve(pasted.size());
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        if (pasted[i] == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
            continue;
        joined += pasted[i] == '\r' || pasted[i] == '\n' ? ' ' : pasted[i];
    }
    return joined;
}

std::string TextField::shownText() const {
    return m_secure ? dots(Utf8::codePointCount(text())) : text();
}

// Secure: counts the code points before the offset and takes 3 bytes for each; in "héllo" byte
// offset 3 (after the two-byte é) is 2 code points, so shown offset 6.
std::size_t TextField::shownOffset(std::size_t offset) const {
    if (!m_secure)
        return offset;
    return kDotBytes * Utf8::codePointCount(std::string_view(text()).substr(0, offset));
}

// The inverse walk: shown 6 is 2 dots, so two code points are stepped from 0, giving 3 in "héllo".
// An offset inside a dot rounds down, and the walk stops at the text's end; plain text is only
// clamped to its size.
std::size_t TextField::textOffset(std::size_t shown) const {
    if (!m_secure)
        return std::min(shown, text().size());
    std::size_t pos = 0;
    for (std::size_t dotsBefore = shown / kDotBytes; dotsBefore > 0 && pos < text().size();
         --dotsBefore) {
        Utf8::next(text(), pos);
    }
    return pos;
}

// The cached layout is used only while the field is first responder, so it is dropped here and
// rebuilt on the next edit.
void TextField::focusDidChange() {
    // Left, the text shows from its start again, as the next edit begins.
    if (!isFirstResponder()) {
        m_scroll = 0;
        m_editedLayout.reset();
    }
    setNeedsDisplay();
    updateClearButton();
}

// Never over empty text, whatever the mode; the final return covers a mode value outside the enum.
bool TextField::showsClearButton() const {
    if (text().empty())
        return false;
    switch (clearButtonMode) {
        case ClearButtonMode::Never:
            return false;
        case ClearButtonMode::WhileEditing:
            return isFirstResponder();
        case ClearButtonMode::UnlessEditing:
            return !isFirstResponder();
        case ClearButtonMode::Always:
            return true;
    }
    return false;
}

// The button is made only the first time it must show, and made hidden so the check below sees a
// change and lays it out. The target captures the field weakly, because the field owns the button;
// weak_from_this is empty unless the field is owned by a shared_ptr, and then a tap does nothing.
// Layout frames the button; display is redone because textRect narrows or widens with it.
void TextField::updateClearButton() {
    const bool shows = showsClearButton();
    if (!m_clearButton) {
        if (!shows)
            return;
        m_clearButton = std::make_shared<TextFieldClearButton>();
        std::weak_ptr<View> weak = weak_from_this();
        m_clearButton->addTarget(ControlEvent::TouchUpInside, [weak] {
            if (auto self = std::static_pointer_cast<TextField>(weak.lock()))
                self->clearText();
        });
        m_clearButton->setHidden(true);
        addSubview(m_clearButton);
    }
    if (m_clearButton->isHidden() == !shows)
        return;
    m_clearButton->setHidden(!shows);
    setNeedsLayout();
    setNeedsDisplay();
}

// keep holds the field alive through the delegate call and the edit, even if they drop its other
// owners. The delegate may refuse the clear, and then nothing changes.
void TextField::clearText() {
    if (text().empty() || !isEnabled())
        return;
    auto keep = weak_from_this().lock();
    if (auto observer = delegate.lock(); observer && !observer->textFieldShouldClear(*this))
        return;
    typeText({});
    // A tap on the button is a tap in the field: it starts editing.
    becomeFirstResponder();
}

// Tap handlers take the tap and the field is not focused; otherwise the caret is placed only if
// the field actually became first responder, which the delegate can refuse.
void TextField::tap(Point local) {
    if (hasTapHandlers())
        return View::tap(local);
    if (isEnabled() && becomeFirstResponder())
        pressPointer(local, 1, false);
}

// The clear button is made or hidden first so it can be framed here. End views keep their own
// size, centred vertically, and are re-added if they were moved elsewhere. The button takes the
// field's full height left of the right view: bounds 200 wide at x 0 and a right view 30 wide put
// it from 142 to 170.
void TextField::layoutSubviews() {
    updateClearButton();
    const Rect box = bounds();
    if (m_leftView) {
        if (m_leftView->superview() != this)
            addSubview(m_leftView);
        const Size size = m_leftView->frame().size;
        m_leftView->setFrame({box.x(), box.midY() - size.height / 2, size.width, size.height});
    }
    if (m_rightView) {
        if (m_rightView->superview() != this)
            addSubview(m_rightView);
        const Size size = m_rightView->frame().size;
        m_rightView->setFrame(
            {box.maxX() - size.width, box.midY() - size.height / 2, size.width, size.height});
    }
    if (m_clearButton) {
        const double right = box.maxX() - (m_rightView ? m_rightView->frame().width() : 0);
        m_clearButton->setFrame({right - TextFieldClearButton::kWidth, box.y(),
                                 TextFieldClearButton::kWidth, box.height()});
    }
}

// With a border, a 20-wide left view and the clear button shown in a 200-wide field, the width is
// 200 - 14 - 20 - 28 = 138. It reads showsClearButton, not the button's hidden state.
Rect TextField::textRect() const {
    Rect rect = bounds();
    if (borderStyle != TextBorderStyle::None) {
        rect = rect.insetBy({0, kBorderPadding, 0, kBorderPadding});
    }
    const double left = m_leftView ? m_leftView->frame().width() : 0;
    double right = m_rightView ? m_rightView->frame().width() : 0;
    if (showsClearButton())
        right += TextFieldClearButton::kWidth;
    return rect.insetBy({0, left, 0, right});
}

// The border's four arcs make a rounded rectangle; with radius 0 for Line they meet at square
// corners. The half-point inset puts the 1-point stroke inside the bounds. Filled white, then
// stroked grey.
void TextField::drawContent(cairo_t* cr) {
    const Rect box = bounds();
    if (borderStyle != TextBorderStyle::None) {
        const double radius = borderStyle == TextBorderStyle::RoundedRect ? 5 : 0;
        const Rect r = box.insetBy({0.5, 0.5, 0.5, 0.5});
        cairo_new_sub_path(cr);
        cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -M_PI / 2, 0);
        cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, M_PI / 2);
        cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, M_PI / 2, M_PI);
        cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    TextStyle style;
    style.font = m_font;
    style.alignment = m_alignment;
    style.maxLines = 1;
    const bool empty = text().empty();
    if (isFirstResponder()) {
        if (empty)
            drawEmptyEditing(cr, style);
        else
            drawEditedText(cr);
        return;
    }
    // Not edited: the text, or the placeholder, cut with an ellipsis where it is long.
    style.color = empty ? kPlaceholderColor : m_textColor;
    drawTextInRect(cr, empty ? m_placeholder : shownText(), style, textRect());
}

// Alignment applies only when the line fits; otherwise the line starts scroll to the left of the
// rect. Right alignment leaves kCaretWidth so the caret at the end shows. With the rect at x 10
// and 100 wide and a 60-wide centred line, x is 30.
Point TextField::editedOrigin(const EditedLine& line) const {
    const Rect rect = textRect();
    const Size size = line.layout->size();
    double x = rect.x() - line.scroll;
    if (line.fits) {
        x = rect.x();
        if (m_alignment == TextAlignment::Center)
            x = rect.x() + (rect.width() - size.width) / 2;
        if (m_alignment == TextAlignment::Right)
            x = rect.maxX() - kCaretWidth - size.width;
    }
    return {x, rect.y() + (rect.height() - size.height) / 2};
}

const TextLayout& TextField::editedLayout() {
    if (!m_editedLayout)
        m_editedLayout =
            std::make_unique<TextLayout>(shownText(), editedStyle(), TextLayout::Retained{});
    return *m_editedLayout;
}

// room keeps kCaretWidth free so a caret at the line's end is inside the rect. The scroll moves
// only as far as needed: with room 100, width 300, caret at 250 and scroll 0, the scroll becomes
// 150; a caret moved to 40 then brings it to 40. width - room is positive here, so the clamp range
// is never empty.
TextField::EditedLine TextField::editedLine() {
    EditedLine line;
    line.layout = &editedLayout();
    const TextLayout& layout = *line.layout;
    const double room = textRect().width() - kCaretWidth;
    const double width = layout.size().width;
    line.fits = width <= room;
    if (line.fits) {
        m_scroll = 0;
        return line;
    }
    // Where pango puts the caret, which in a right-to-left run is at its right.
    const double caretX = layout.caretAt(shownOffset(caret())).x();
    double scroll = m_scroll;
    if (caretX - scroll > room)
        scroll = caretX - room;
    if (caretX < scroll)
        scroll = caretX;
    // The line fills the rect: no room before its left end or after its right end.
    line.scroll = std::clamp(scroll, 0.0, width - room);
    m_scroll = line.scroll;
    return line;
}

TextStyle TextField::editedStyle() const {
    TextStyle style;
    style.font = m_font;
    style.color = m_textColor;
    style.alignment = m_alignment;
    style.wraps = false;
    return style;
}

// Selection rects go under the text; the caret shows only with no selection, and is clamped to
// keep it inside the clip.
void TextField::drawEditedText(cairo_t* cr) {
    // The text on one line, scrolled so that the caret shows, clipped to the rect.
    const EditedLine line = editedLine();
    const TextLayout& layout = *line.layout;
    const Point origin = editedOrigin(line);
    const Rect rect = textRect();
    cairo_save(cr);
    cairo_rectangle(cr, rect.x(), 0, rect.width(), bounds().height());
    cairo_clip(cr);
    for (const Rect& r :
         layout.rangeRects(shownOffset(selectionStart()), shownOffset(selectionEnd()))) {
        drawSelection(cr, r.offsetBy(origin.x, origin.y));
    }
    layout.draw(cr, origin);
    if (selectionStart() == selectionEnd()) {
        const double height = TextMeasure::lineHeight(m_font);
        const double x = origin.x + layout.caretAt(shownOffset(caret())).x();
        drawCaret(cr, {std::min(x, rect.maxX() - kCaretWidth), rect.midY() - height / 2}, height);
    }
    cairo_restore(cr);
}

// The placeholder's width is capped at what the rect leaves beside the caret. Centred, the caret
// stands shift left of the centred placeholder; right-aligned, the placeholder ends shift early
// and the caret sits kPlaceholderGap after it.
void TextField::drawEmptyEditing(cairo_t* cr, TextStyle style) {
    // The caret where typing starts, the placeholder beside it rather than under it.
    Rect rect = textRect();
    const double height = TextMeasure::lineHeight(m_font);
    const double shift = kCaretWidth + kPlaceholderGap;
    double caretX = rect.x();
    if (!m_placeholder.empty()) {
        const double width =
            std::min(TextMeasure::boundingSize(m_placeholder, m_font).width, rect.width() - shift);
        switch (m_alignment) {
            case TextAlignment::Left:
                rect = rect.insetBy({0, shift, 0, 0});
                break;
            case TextAlignment::Center:
                rect = rect.insetBy({0, shift, 0, 0});
                caretX = rect.midX() - width / 2 - shift;
                break;
            case TextAlignment::Right:
                rect = rect.insetBy({0, 0, 0, shift});
                caretX = rect.maxX() + kPlaceholderGap;
                break;
        }
        style.color = kPlaceholderColor;
        drawTextInRect(cr, m_placeholder, style, rect);
    } else if (m_alignment == TextAlignment::Center) {
        caretX = rect.midX() - kCaretWidth / 2;
    } else if (m_alignment == TextAlignment::Right) {
        caretX = rect.maxX() - kCaretWidth;
    }
    drawCaret(cr, {caretX, rect.midY() - height / 2}, height);
}

// Empty text has no layout, so any point is offset 0; otherwise the point goes into the layout's
// coordinates and the shown offset back to a text offset.
std::size_t TextField::offsetAt(Point local) {
    if (text().empty())
        return 0;
    const EditedLine line = editedLine();
    const Point origin = editedOrigin(line);
    return textOffset(line.layout->indexAt({local.x - origin.x, local.y - origin.y}));
}

std::vector<std::string> TextField::texts() const {
    const std::string& typed = text();
    if (typed.empty()) {
        if (m_placeholder.empty())
            return {};
        return {m_placeholder};
    }
    return {m_secure ? dots(Utf8::codePointCount(typed)) : typed};
}
