/*
 * Builds configured search bars: create sets placeholder, search key and grey colours, and
 * createWide then resizes the bar's text field.
 */
#include "Utils/Tools/NameSearchBar.h"

namespace {
constexpr double kFirstHeight = 25;
}

SearchBarPtr NameSearchBar::create(double width) {
    // 25 is only a starting height; sizeToFit then gives the bar its natural height at this width.
    auto bar = make<SearchBar>(Rect{0, 0, width, kFirstHeight});
    bar->sizeToFit();
    bar->setPlaceholder(kPlaceholder);
    bar->setReturnKeyType(ReturnKeyType::Search);
    bar->setBarTintColor(Color::rgb(248, 248, 248));
    bar->setBackgroundImageName("");
    bar->setBackgroundColor(Color::white(0.97));
    return bar;
}

SearchBarPtr NameSearchBar::createWide(double width) {
    SearchBarPtr bar = create(width);
    bar->textField()->setFrame({0, 0, width, kWideFieldHeight});
    return bar;
}
