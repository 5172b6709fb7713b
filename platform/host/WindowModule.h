#pragma once

#include <string>

struct WindowOptions {
    // Test hook: quit after this many frames, writing the last one read back from
    // the window to shotPath as a PNG.
    int frames = 0;
    std::string shotPath;
};

// The window host (SDL2) is a module of its own, "zantor-window.so" beside the
// executable (see LoadableModule), loaded only when a window is asked for: a headless
// run never loads SDL and the libraries it pulls in. The module calls back into the
// program that loads it, which exports its symbols for that.
namespace WindowModule {

constexpr const char* kFileName = "zantor-window.so";
// Shows the launched app in a window until it closes; the process exit code, 1 when
// the module or the window cannot be opened.
int run(const WindowOptions& options);

}  // namespace WindowModule

// The module's entry, looked up by name.
extern "C" int zantorRunWindowHost(const WindowOptions* options);
