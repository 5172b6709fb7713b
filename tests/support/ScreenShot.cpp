#include "tests/support/ScreenShot.h"

#include <filesystem>

#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

// Writes a laid-out window as a PNG under the test build's screens folder and returns the path, or
// an empty string on failure.
std::string writeScreenShot(Window& window, const std::string& name) {
    const std::filesystem::path folder = ZANTOR_SCREENS_DIR;
    std::error_code ignored;
    // A failure to create the folder is ignored and shows up instead as writePng returning false.
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (name + ".png")).string();
    // Layout runs first so the picture shows the current frames.
    window.layoutTree();
    return Painter::writePng(window, path) ? path : std::string();
}
