#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/TextInput.h"

class AudioOutput;
class Window;
typedef struct _cairo_surface cairo_surface_t;

struct WindowOptions {
    // Test hook: quit after this many frames, writing the last one read back from
    // the window to shotPath as a PNG.
    int frames = 0;
    std::string shotPath;
    // Test hook: told, before each wait for an event, how long the host means to
    // sleep (milliseconds).
    std::function<void(int milliseconds)> beforeWait;
    // Test hook: told, after each frame, what it repainted (window points; empty
    // when nothing changed).
    std::function<void(const std::vector<Rect>& areas)> painted;
    // Test hook: the wall clock the status bar's clock is read from (milliseconds
    // since the epoch); empty: the system's.
    std::function<std::int64_t()> wallClockMs;
};

// What the window module calls in the program that loads it, handed to its entry:
// the module links none of the program's code and the program exports nothing.
struct WindowProgram {
    // The main run loop: seconds to its next timer (negative: none), its due work.
    double (*nextTimerDelay)();
    void (*runPending)();
    // Whether views animate now: the host paints frames while they do.
    bool (*animating)();
    // What to call when a task is posted to the main run loop from any thread, so
    // that a host asleep waiting for events wakes; empty: nothing.
    void (*setWakeHook)(std::function<void()> hook);
    // The app's window, or null before there is one.
    Window* (*window)();
    Size (*screenSize)();
    void (*setScreenScale)(double scale);
    void (*scrollAt)(Window& window, Point at, double dx, double dy);
    void (*typeText)(Window& window, const std::string& text);
    void (*deleteBackward)(Window& window);
    // Editing keys and the mouse on the focused text input (see Window::pressText).
    void (*pressKey)(Window& window, EditKey key, bool extend);
    bool (*pressText)(Window& window, Point at, int clicks, bool extend);
    void (*moveTextPointer)(Window& window, Point at);
    // Where copy, cut and paste go; empty functions: the clipboard of the process.
    void (*useClipboard)(std::function<std::string()> read,
                         std::function<void(const std::string&)> write);
    // Input as the headless driver gives it.
    void (*back)();
    // The left button as a finger: pressed, moved while held, let go; `age`: how
    // many seconds before now the event happened (the finger's speed is read from
    // the events' own times).
    void (*press)(Point at, double age);
    void (*moveFinger)(Point at, double age);
    void (*lift)(Point at, double age);
    void (*rotate)(const std::string& orientation);
    // A frame of the window and the status bar in an ARGB32 frame (see WindowFrame):
    // repainted where it changed since the last frame drawn (all of it when `whole`)
    // and in `also` (points), the rest of the frame keeping what it had, the bar's
    // clock showing the wall clock's `wallClockMs`; what it repainted, in points.
    std::vector<Rect> (*drawFrame)(cairo_surface_t* frame, Window& window, double scale, bool whole,
                                   const std::vector<Rect>& also, std::int64_t wallClockMs);
    // Where films and chat voice sound; empty: nowhere.
    void (*setAudioMaker)(std::function<std::unique_ptr<AudioOutput>()> maker);
    void (*setVoicePlayer)(std::function<void(const std::vector<std::int16_t>& pcm)> player);
    // Ends the process now, from inside a call of the window's library (its display
    // went away): what the app stored reaches the disk, then the process exits with
    // `status`, running no exit handlers and no destructors, as it ends on SIGTERM.
    void (*endAtOnce)(int status);
};

// The window host (SDL2) is a module of its own, "zantor-window.so" beside the
// executable (see LoadableModule), loaded only when a window is asked for: a headless
// run never loads SDL and the libraries it pulls in.
namespace WindowModule {

constexpr const char* kFileName = "zantor-window.so";
// Shows the launched app in a window until it closes; the process exit code, 1 when
// the module or the window cannot be opened.
int run(const WindowOptions& options);

}  // namespace WindowModule

// The module's entry, looked up by name.
extern "C" int zantorRunWindowHost(const WindowOptions* options, const WindowProgram* program);
