#pragma once

#include <string>

class Window;

// Writes the window as "<test build folder>/screens/NAME.png" (2x pixels) for a
// person to look at; returns the path, empty when it could not be written.
std::string writeScreenShot(Window& window, const std::string& name);
