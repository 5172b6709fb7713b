#pragma once

#include <SDL_stdinc.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/host/WindowModule.h"
#include "platform/host/window/DisplayLoss.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;
struct SDL_Keysym;
typedef int32_t SDL_Keycode;
typedef struct _cairo_surface cairo_surface_t;

// Shows the launched app in an SDL window of the screen size. The left button is a
// finger: a click is a tap, a drag moves the content while the button is held (let
// go, it glides or pages), opens a row's swipe actions or, from the left edge, goes
// back. On the focused text field or text view the button places the caret and
// selects instead (a drag, a double click for a word). The wheel scrolls, keys
// type and edit in the focused field (arrows, Home, End, Shift to select, Return,
// Ctrl+A, C, X, V with the system's clipboard), Escape goes back,
// Ctrl+Left and Ctrl+Right turn the phone to landscape and Ctrl+Up back to
// portrait. Players sound through the machine's sound device, opened when one
// plays. Runs the main loop on the real clock until the window closes, asleep while
// nothing moves. A frame repaints what changed only and shows it through the
// window's own surface (no GL). A window the window manager resized shows the
// picture scaled to fit, and the pointer is mapped to the picture as shown. When its
// display goes away the process ends at once (DisplayLoss), keeping what it stored.
class WindowHost {
public:
    using Options = WindowOptions;

    WindowHost(Options options, const WindowProgram& program);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Returns the process exit code: 0, or 1 when the window cannot be opened or the
    // frame cannot be written.
    int run();

private:
    bool open();
    void close();
    bool makeFrame();
    void followScreenSize();
    bool handle(const SDL_Event& event);  // false: quit
    void handleButton(const SDL_Event& event);
    // A window pixel in the picture's points, wherever the picture is shown.
    Point toPoints(double x, double y) const;
    // Where the picture is shown in the window: all of it at one pixel a pixel, or
    // scaled to fit a window of another size, centred.
    SDL_Rect shownPicture() const;
    Sint64 wallClockMs() const;
    double ageOf(const SDL_Event& event) const;  // seconds
    int waitMs(bool paintNow) const;
    bool framesWanted() const;
    void handleKey(const SDL_Keysym& key);
    // The editing keys: caret moves (Shift stretches the selection) and, with Ctrl,
    // select all, copy, cut and paste.
    static std::optional<EditKey> editMove(SDL_Keycode sym);
    static std::optional<EditKey> editCommand(SDL_Keycode sym);
    // Repaints what changed and shows it; the frame read back from the window when
    // asked.
    void paintFrame(bool readBack);
    void present(const std::vector<Rect>& areas);
    void readBackWindow();
    bool writeReadBack() const;

    Options m_options;
    WindowProgram m_program;
    Size m_size;
    int m_density = 1;
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<DisplayLoss> m_displayLoss;
    cairo_surface_t* m_frame = nullptr;
    SDL_Surface* m_frameSurface = nullptr;  // m_frame's pixels, as SDL blits them
    bool m_wholeWanted = true;              // the window's content was lost
    cairo_surface_t* m_readBack = nullptr;
    int m_framesPainted = 0;
    Uint64 m_lastPaint = 0;
    Window* m_paintedWindow = nullptr;
    Sint64 m_paintedMinute = 0;  // of the clock in the last frame's status bar
    Uint32 m_wakeEvent = 0;
    Uint32 m_newestEvent = 0;  // the timestamp of the newest event handled in this pass
    // The left button went down on the focused text: its moves select.
    bool m_textPointer = false;
};
