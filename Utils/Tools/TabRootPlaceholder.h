#pragma once

#include <string>

class ViewController;

// Gives a tab's root screen its background and a centred label with the tab's name,
// so a tab whose screen is not filled in yet still shows where it is.
void showTabRootPlaceholder(ViewController& screen, const std::string& name);
