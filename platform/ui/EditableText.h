#pragma once

#include <cstddef>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/TextInput.h"

typedef struct _cairo cairo_t;

// The editing a text field and a text view share: the text, typing at its end,
// deleting it back by whole characters, and taking and leaving the window's keys.
// The input says whether it takes keys and what its delegate allows, and hears
// what changed.
class EditableText : public TextInput {
public:
    const std::string& text() const override { return m_text; }
    // Sends no events, as on the platform.
    void setText(const std::string& text);

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override { return m_editing; }
    // Typed text at the end; false when the input or its delegate refused it.
    bool insertText(const std::string& typed) override;
    // Deletes the last character (one code point), as the delegate allows.
    void deleteBackward() override;

protected:
    // A change as typing makes it: the text, then the input's typing events.
    void typeText(std::string text);
    // The caret, a bar in the system tint from its top point down.
    static void drawCaret(cairo_t* cr, Point top, double height);

    // Whether the input takes keys now (a read-only view does not).
    virtual bool takesKeys() const { return true; }
    virtual bool shouldBeginEditing() { return true; }
    virtual void didBeginEditing() {}
    virtual void didEndEditing() {}
    // The return key; true when the input takes it as a command, not a new line.
    virtual bool takesReturnKey() { return false; }
    // Asked before typing replaces a range (in UTF-16 units) of the text.
    virtual bool shouldChangeText(std::size_t location, std::size_t length,
                                  const std::string& replacement);
    // The text changed, by typing or set: the input repaints what shows it.
    virtual void textDidChange() = 0;
    // Typing changed the text (after textDidChange).
    virtual void didType() {}
    // The input took or left the keys.
    virtual void focusDidChange() = 0;

private:
    std::string m_text;
    bool m_editing = false;
};
