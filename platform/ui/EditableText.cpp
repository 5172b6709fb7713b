/*
 * Holds a UTF-8 byte string with an anchor and a caret. Every edit a person makes goes through
 * replaceRange, which checks the byte limit and asks shouldChangeText. If allowed, it applies the
 * change, bumps m_revision, puts the caret after the inserted bytes, then calls textDidChange and
 * didType. Text set from code goes through replaceAll, which skips the asking and didType. Caret
 * moves go through moveCaret and select, which snap to TextBoundaries stops and report only real
 * moves. Entry points that run hooks hold a strong reference to inputView() for the length of the
 * call.
 */
#include "platform/ui/EditableText.h"

#include <cairo.h>

#include <algorithm>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/View.h"

void EditableText::replaceAll(std::string text) {
    // The change is built before the move, while m_text still has its old size: replacing "abc"
    // with "hello" records start 0, removed 3, inserted 5.
    const Change change{0, m_text.size(), text.size()};
    m_text = std::move(text);
    ++m_revision;
    m_anchor = m_caret = m_text.size();
    textDidChange(change);
}

void EditableText::setText(const std::string& text) {
    // An equal text sends nothing and leaves the selection where it was.
    if (text == m_text)
        return;
    replaceAll(text);
}

void EditableText::typeText(std::string text) {
    // Unlike setText, this replaces even an equal text and then fires didType.
    auto keep = inputView().weak_from_this().lock();
    replaceAll(std::move(text));
    didType();
}

bool EditableText::becomeFirstResponder() {
    // Already editing succeeds without running the hooks again. An input that takes no keys cannot
    // gain focus, and shouldBeginEditing can still refuse.
    if (m_editing)
        return true;
    if (!takesKeys())
        return false;
    auto keep = inputView().weak_from_this().lock();
    if (!shouldBeginEditing())
        return false;
    // Focus is taken and m_editing is set before the notifications, so hooks that ask
    // isFirstResponder see the new state.
    takeFocus(*this);
    m_editing = true;
    focusDidChange();
    didBeginEditing();
    return true;
}

bool EditableText::resignFirstResponder() {
    if (!m_editing)
        return true;
    auto keep = inputView().weak_from_this().lock();
    // m_editing is cleared first, so a hook that resigns again returns at once.
    m_editing = false;
    releaseFocus(*this);
    focusDidChange();
    didEndEditing();
    return true;
}

std::string EditableText::selectedText() const {
    return m_text.substr(selectionStart(), selectionEnd() - selectionStart());
}

void EditableText::select(std::size_t anchor, std::size_t caret) {
    // Both ends are clamped to the text length, and an unchanged pair sends no selectionDidChange.
    anchor = std::min(anchor, m_text.size());
    caret = std::min(caret, m_text.size());
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_anchor = anchor;
    m_caret = caret;
    selectionDidChange();
}

void EditableText::moveCaret(std::size_t offset, bool extend) {
    offset = std::min(offset, m_text.size());
    // The offset snaps back to the stop at or before it, so the caret never lands inside a
    // character. Without extend the anchor follows, which collapses the selection.
    const std::size_t at = boundaries(offset).stopAtOrBefore(offset);
    select(extend ? m_anchor : at, at);
}

void EditableText::selectAll() {
    select(0, m_text.size());
}

bool EditableText::replaceRange(std::size_t start, std::size_t end,
                                const std::string& replacement) {
    auto keep = inputView().weak_from_this().lock();
    // The size after the edit is the old size minus the removed bytes plus the inserted bytes. The
    // edit is refused only if it also grows the text, so deletions and same-size replacements
    // still work on text already over the limit. Example: limit 10 and text of 10 bytes; replacing
    // 2 bytes with 3 gives 11, which is refused.
    if (m_text.size() - (end - start) + replacement.size() > maxTextBytes() &&
        replacement.size() > end - start) {
        tellLimited(maxTextBytes(), false);
        return false;
    }
    // The revision is saved before asking. A delegate that sets the text from inside
    // shouldChangeText is then caught, and start and end, which refer to the old text, are not
    // applied to the new one.
    const unsigned revision = m_revision;
    // A delegate that set the text itself while asked has made the change.
    if (!shouldChangeText(start, end, replacement) || revision != m_revision)
        return false;
    m_text.replace(start, end - start, replacement);
    ++m_revision;
    // The caret lands just after the inserted bytes with nothing selected: replacing [2, 5) with
    // "xy" puts it at 4.
    m_anchor = m_caret = start + replacement.size();
    textDidChange({start, end - start, replacement.size()});
    didType();
    return true;
}

bool EditableText::replaceSelection(const std::string& replacement) {
    return replaceRange(selectionStart(), selectionEnd(), replacement);
}

bool EditableText::insertText(const std::string& typed) {
    if (!takesKeys())
        return false;
    // Empty input counts as handled and changes nothing.
    if (typed.empty())
        return true;
    auto keep = inputView().weak_from_this().lock();
    // A newline the input takes as a command is swallowed here and reported as handled, with no
    // edit.
    if (typed == "\n" && takesReturnKey())
        return true;
    return replaceSelection(typed);
}

void EditableText::deleteBackward() {
    if (!takesKeys())
        return;
    // A selection is deleted whole. Otherwise the one stop before the caret is removed, and at
    // offset 0 nothing happens.
    if (m_anchor != m_caret) {
        replaceSelection("");
        return;
    }
    if (m_caret > 0)
        replaceRange(boundaries(m_caret).previousStop(m_caret), m_caret, "");
}

void EditableText::pressKey(EditKey key, bool extend) {
    if (!takesKeys())
        return;
    auto keep = inputView().weak_from_this().lock();
    const bool selected = m_anchor != m_caret;
    switch (key) {
        case EditKey::Left:
            // With a selection and no extend, left and right collapse to the selection's near edge
            // rather than stepping; otherwise they step one stop from the caret.
            moveCaret(
                selected && !extend ? selectionStart() : boundaries(m_caret).previousStop(m_caret),
                extend);
            break;
        case EditKey::Right:
            moveCaret(selected && !extend ? selectionEnd() : boundaries(m_caret).nextStop(m_caret),
                      extend);
            break;
        case EditKey::Up:
            moveCaret(offsetOnNextLine(m_caret, -1), extend);
            break;
        case EditKey::Down:
            moveCaret(offsetOnNextLine(m_caret, 1), extend);
            break;
        case EditKey::Home:
            moveCaret(lineAround(m_caret).first, extend);
            break;
        case EditKey::End:
            moveCaret(lineAround(m_caret).second, extend);
            break;
        case EditKey::DeleteForward:
            // Forward delete removes the selection, else the one stop after the caret; at the end
            // of the text it does nothing.
            if (selected)
                replaceSelection("");
            else if (m_caret < m_text.size())
                replaceRange(m_caret, boundaries(m_caret).nextStop(m_caret), "");
            break;
        case EditKey::SelectAll:
            selectAll();
            break;
        case EditKey::Copy:
            copy();
            break;
        case EditKey::Cut:
            cut();
            break;
        case EditKey::Paste:
            paste();
            break;
    }
}

void EditableText::pressPointer(Point local, int clicks, bool extend) {
    if (!takesKeys())
        return;
    const std::size_t at = offsetAt(local);
    // Three or more clicks select the line around the point, two clicks select a word, and one
    // click places the caret.
    if (clicks >= 3) {
        const auto line = lineAround(at);
        select(line.first, line.second);
    } else if (clicks == 2) {
        // With CodePoints stops a double click selects the whole text instead of a word.
        const auto word = caretStops() == TextBoundaries::Stops::CodePoints
                              ? std::pair<std::size_t, std::size_t>{0, m_text.size()}
                              : boundaries(at).wordAt(at);
        select(word.first, word.second);
    } else {
        moveCaret(at, extend);
    }
}

void EditableText::movePointer(Point local) {
    // A drag always extends, so the anchor stays where the press set it.
    if (takesKeys())
        moveCaret(offsetAt(local), true);
}

// These are the one-line defaults: up goes to offset 0, down goes to the end, and the only line
// spans the whole text.
std::size_t EditableText::offsetOnNextLine(std::size_t, int direction) {
    return direction < 0 ? 0 : m_text.size();
}

std::pair<std::size_t, std::size_t> EditableText::lineAround(std::size_t) {
    return {0, m_text.size()};
}

bool EditableText::copy() {
    // Nothing is copied from an empty selection or when the input forbids copying.
    if (m_anchor == m_caret || !allowsCopy())
        return false;
    Clipboard::setText(selectedText());
    return true;
}

bool EditableText::cut() {
    if (m_anchor == m_caret || !allowsCopy() || !takesKeys())
        return false;
    const std::string taken = selectedText();
    // The clipboard is written only after the delete succeeded, so a refused cut leaves the
    // clipboard as it was.
    if (!replaceSelection(""))
        return false;
    Clipboard::setText(taken);
    return true;
}

bool EditableText::paste() {
    if (!takesKeys())
        return false;
    // A paste takes what fits of its own limit and of the room the input has left.
    const std::size_t kept = m_text.size() - (selectionEnd() - selectionStart());
    const std::size_t room = maxTextBytes() > kept ? maxTextBytes() - kept : 0;
    const std::size_t most = std::min(kPasteLimit, room);
    // The cut steps back over UTF-8 continuation bytes so it never splits a character, and it
    // reports whether anything was cut.
    const auto cutTo = [](std::string& text, std::size_t size) {
        if (text.size() <= size)
            return false;
        while (size > 0 && Utf8::isContinuation(text[size]))
            --size;
        text.resize(size);
        return true;
    };
    std::string pasted = Clipboard::text();
    // The clipboard text is first cut to kPasteLimit, so cleaning works on at most that many
    // bytes. The cleaned text is then cut again to the room left.
    bool cut = cutTo(pasted, kPasteLimit);
    pasted = pasteable(Utf8::wellFormed(pasted));
    cut = cutTo(pasted, most) || cut;
    // Told which limit cut it: a paste's own, or the most the input holds.
    const auto tell = [&] {
        // The notice names kPasteLimit when that was the smaller bound, else maxTextBytes; nothing
        // is posted when nothing was cut.
        if (cut)
            tellLimited(most == kPasteLimit ? kPasteLimit : maxTextBytes(), most == kPasteLimit);
    };
    // A paste that cutting or cleaning left empty changes nothing and returns false, but a cut is
    // still reported.
    if (pasted.empty()) {
        tell();
        return false;
    }
    // When the delegate refuses the paste, no notice is posted.
    if (!replaceSelection(pasted))
        return false;
    tell();
    return true;
}

void EditableText::tellLimited(std::size_t limit, bool paste) {
    // The limit is in bytes. paste is true only when a paste was cut at its own limit;
    // replaceRange passes false.
    NotificationCenter::defaultCenter().post(
        kDidLimitText, Value::dictionary({{"limit", Value(limit)}, {"paste", Value(paste)}}));
}

bool EditableText::shouldChangeText(std::size_t start, std::size_t end,
                                    const std::string& replacement) {
    (void)start;
    (void)end;
    (void)replacement;
    // By default every change is allowed.
    return true;
}

void EditableText::drawCaret(cairo_t* cr, Point top, double height) {
    // The caret is a filled bar kCaretWidth points wide, drawn in the system tint.
    cairo_set_source_rgb(cr, 0, 122 / 255.0, 1);
    cairo_rectangle(cr, top.x, top.y, kCaretWidth, height);
    cairo_fill(cr);
}

void EditableText::drawSelection(cairo_t* cr, const Rect& rect) {
    // The selection uses the caret's tint at a quarter opacity, so the text stays readable under
    // it.
    cairo_set_source_rgba(cr, 0, 122 / 255.0, 1, 0.25);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_fill(cr);
}
