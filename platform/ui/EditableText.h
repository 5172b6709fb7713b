#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/foundation/Geometry.h"
#include "platform/ui/TextBoundaries.h"
#include "platform/ui/TextInput.h"

typedef struct _cairo cairo_t;

// The editing a text field and a text view share: the text with its caret and
// selection, typing and deleting there by whole characters, moving the caret by
// keys and the mouse, copy, cut and paste through the clipboard, and taking and
// leaving the window's keys. Every change of the text asks the input (and so its
// delegate) first. The input says whether it takes keys, where its text shows and
// what its delegate allows, and hears what changed.
class EditableText : public TextInput {
public:
    // The most a paste takes from the clipboard, in bytes.
    static constexpr std::size_t kPasteLimit = 64 * 1024;
    // Posted when an edit was cut or refused at a limit, so the person learns that
    // not all of it was taken: userInfo {"limit": bytes, "paste": whether a paste
    // was cut, else an edit refused at the most the input holds}.
    static constexpr const char* kDidLimitText = "EditableTextDidLimitText";

    const std::string& text() const override { return m_text; }
    // Sends no events, as on the platform; the caret goes to the end.
    void setText(const std::string& text);

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override { return m_editing; }
    bool insertText(const std::string& typed) override;
    // Deletes the selection, else the character before the caret, as the delegate allows.
    void deleteBackward() override;
    void pressKey(EditKey key, bool extend) override;
    void pressPointer(Point local, int clicks, bool extend) override;
    void movePointer(Point local) override;

    // The selection in bytes of the text, [start, end); empty: the caret at start.
    std::size_t selectionStart() const { return std::min(m_anchor, m_caret); }
    std::size_t selectionEnd() const { return std::max(m_anchor, m_caret); }
    std::string selectedText() const;
    // The caret moves to the offset (bytes, at a character's start); `extend` keeps
    // the other end of the selection where it is.
    void moveCaret(std::size_t offset, bool extend = false);
    void selectAll();
    // What they did; false when there was nothing to do or it was refused.
    bool copy();
    bool cut();
    bool paste();

protected:
    // The caret's byte offset in the text (the moving end of the selection).
    std::size_t caret() const { return m_caret; }
    // What a change of the text replaced: the bytes [start, start + removed) of the
    // text before it are [start, start + inserted) of the text after it.
    struct Change {
        std::size_t start = 0;
        std::size_t removed = 0;
        std::size_t inserted = 0;
    };
    // A change as typing makes it: the whole text replaced, the caret at its end,
    // then the input's typing events.
    void typeText(std::string text);
    // The caret, a bar in the system tint from its top point down.
    static constexpr double kCaretWidth = 2;
    static void drawCaret(cairo_t* cr, Point top, double height);
    // The selection's highlight behind the text.
    static void drawSelection(cairo_t* cr, const Rect& rect);

    // Whether the input takes keys now (a read-only view does not).
    virtual bool takesKeys() const { return true; }
    virtual bool shouldBeginEditing() { return true; }
    virtual void didBeginEditing() {}
    virtual void didEndEditing() {}
    // The return key; true when the input takes it as a command, not a new line.
    virtual bool takesReturnKey() { return false; }
    // Asked before typing replaces the bytes [start, end) of the text.
    virtual bool shouldChangeText(std::size_t start, std::size_t end,
                                  const std::string& replacement);
    // The most the text holds after a person's edit, in bytes; an edit past it is
    // refused (a paste takes what fits), and the person told.
    virtual std::size_t maxTextBytes() const { return static_cast<std::size_t>(-1); }
    // Whether the text may leave through copy and cut (a secure text may not), and
    // how the caret steps through it.
    virtual bool allowsCopy() const { return true; }
    virtual TextBoundaries::Stops caretStops() const { return TextBoundaries::Stops::Characters; }
    // Clipboard text as the input takes it (a one-line field joins the lines).
    virtual std::string pasteable(std::string pasted) const { return pasted; }
    // Where the input shows its text: the offset nearest a point of its own, the
    // offset on the line above (-1) or below (+1) the offset, and the line the
    // offset is on. One line by default: up goes to the start, down to the end.
    virtual std::size_t offsetAt(Point local) = 0;
    virtual std::size_t offsetOnNextLine(std::size_t offset, int direction);
    virtual std::pair<std::size_t, std::size_t> lineAround(std::size_t offset);
    // The text changed, by typing or set: the input repaints what shows it.
    virtual void textDidChange(const Change& change) = 0;
    // Typing changed the text (after textDidChange).
    virtual void didType() {}
    // The caret or the selection moved without a change of the text.
    virtual void selectionDidChange() = 0;
    // The input took or left the keys.
    virtual void focusDidChange() = 0;

private:
    // Replaces the selection as typing does, asking first; false when refused.
    bool replaceSelection(const std::string& replacement);
    // Replaces [start, end) with the text, asking first; the caret after it.
    bool replaceRange(std::size_t start, std::size_t end, const std::string& replacement);
    // Where the caret may stand near an offset.
    TextBoundaries boundaries(std::size_t around) const {
        return TextBoundaries(m_text, around, caretStops());
    }
    // Tells the person that an edit was cut or refused at `limit` bytes.
    static void tellLimited(std::size_t limit, bool paste);
    // The whole text replaced by `text`, the caret at its end.
    void replaceAll(std::string text);
    // The selection set, told when it moved.
    void select(std::size_t anchor, std::size_t caret);

    std::string m_text;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    // Counts the changes of the text, to see one made while a change was asked.
    unsigned m_revision = 0;
    bool m_editing = false;
};
