#pragma once

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/support/AppHarness.h"

// Filling in the forms of the top screen as the user would.

// Focuses the field with the placeholder and types the text.
void typeInto(RunningApp& app, const std::string& placeholder, const std::string& text);
// Presses the delete key so many times.
void deleteBackward(RunningApp& app, int count = 1);
// A field of the top screen by its placeholder.
TextFieldPtr fieldOf(const RunningApp& app, const std::string& placeholder);
// A button of the top screen or its right bar items by its title, enabled or not.
ButtonPtr buttonOf(const RunningApp& app, const std::string& title);
// Taps the button where it is on screen, as a finger would, even when it is
// disabled or shows another title by then.
void tapButton(RunningApp& app, const ButtonPtr& button);
// Messages of the alerts now shown, oldest first.
std::vector<std::string> alertMessages(const RunningApp& app);
