/*
 * Moves a window's focus between text inputs: taking it resigns any other first responder first;
 * releasing clears it only when this input holds it; neither acts without a window.
 */
#include "platform/ui/TextInput.h"

#include "platform/ui/Window.h"

void TextInput::takeFocus(TextInput& input) {
    Window* window = input.inputView().window();
    if (!window)
        return;
    TextInput* previous = window->firstResponder();
    if (previous && previous != &input)
        previous->resignFirstResponder();
    window->setFirstResponder(&input);
}

void TextInput::releaseFocus(TextInput& input) {
    if (Window* window = input.inputView().window(); window && window->firstResponder() == &input)
        window->setFirstResponder(nullptr);
}
