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

std::string withoutLastCharacter(const std::string& text) {
    if (text.empty())
        return text;
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return text.substr(0, start);
}
