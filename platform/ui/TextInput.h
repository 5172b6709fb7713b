#pragma once

#include <string>

#include "platform/foundation/Geometry.h"

class View;

// The keys that edit a text beside typing and deleting back: the caret's moves
// (Shift stretches the selection with them), forward delete, and the commands.
enum class EditKey { Left, Right, Up, Down, Home, End, DeleteForward, SelectAll, Copy, Cut, Paste };

// What the window's keys go to: a text field or an editable text view. One input
// of a window is its first responder at a time.
class TextInput {
public:
    virtual ~TextInput() = default;

    virtual bool becomeFirstResponder() = 0;
    virtual bool resignFirstResponder() = 0;
    virtual bool isFirstResponder() const = 0;
    // Typed text at the caret, in place of the selection; false when it was refused.
    virtual bool insertText(const std::string& typed) = 0;
    virtual void deleteBackward() = 0;
    // An editing key; `extend` (Shift held) stretches the selection with a move.
    virtual void pressKey(EditKey key, bool extend) = 0;
    // A mouse press at a point of the input's own: one click places the caret, two
    // select the word there, three the whole line; `extend` stretches the selection
    // to the point instead. While the button is held, the selection follows it.
    virtual void pressPointer(Point local, int clicks, bool extend) = 0;
    virtual void movePointer(Point local) = 0;
    virtual const std::string& text() const = 0;
    // The view that is this input.
    virtual View& inputView() = 0;

protected:
    // Makes the input its window's first responder, resigning the one before.
    static void takeFocus(TextInput& input);
    // The window forgets the input when it is the first responder.
    static void releaseFocus(TextInput& input);
};
