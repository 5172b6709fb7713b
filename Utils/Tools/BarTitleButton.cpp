/*
 * Builds a bar button item around a plain button of the given size with fixed styling. The action
 * runs on touch-up-inside.
 */
#include "Utils/Tools/BarTitleButton.h"

#include "platform/ui/Button.h"

std::shared_ptr<BarButtonItem> BarTitleButton::create(const std::string& title, Size size,
                                                      std::function<void()> action) {
    auto button = make<Button>(Rect{0, 0, size.width, size.height});
    button->setTitle(title);
    button->setTitleFont(Font::system(15));
    button->setBackgroundColor(Color::clear());
    button->setCornerRadius(3);
    button->setClipsToBounds(true);
    button->addTarget(ControlEvent::TouchUpInside, std::move(action));
    // The item holds the button as its custom view; the caller keeps only the item.
    return BarButtonItem::withCustomView(button);
}
