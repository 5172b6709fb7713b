#pragma once

#include <string>

class View;

// What the window's keys go to: a text field or an editable text view. One input
// of a window is its first responder at a time.
class TextInput {
public:
    virtual ~TextInput() = default;

    virtual bool becomeFirstResponder() = 0;
    virtual bool resignFirstResponder() = 0;
    virtual bool isFirstResponder() const = 0;
    // Typed text at the end; false when it was refused.
    virtual bool insertText(const std::string& typed) = 0;
    virtual void deleteBackward() = 0;
    virtual const std::string& text() const = 0;
    // The view that is this input.
    virtual View& inputView() = 0;

protected:
    // Makes the input its window's first responder, resigning the one before.
    static void takeFocus(TextInput& input);
    // The window forgets the input when it is the first responder.
    static void releaseFocus(TextInput& input);
};

// The UTF-8 text without its last character (one code point).
std::string withoutLastCharacter(const std::string& text);
