#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/WindowModule.h"
#include "tests/support/ScopedEnv.h"

// The window host over the app launched in this process, fed SDL events as the
// machine's mouse and keyboard make them. Window points are pixels here: the
// screen does not fit twice on the displays the tests use.
class WindowEvents {
public:
    // SDL on that video driver ("offscreen" needs no display), its event queue held
    // between runs of the host.
    explicit WindowEvents(const std::string& videoDriver = "offscreen")
        : m_driver("SDL_VIDEODRIVER", videoDriver), m_audio("SDL_AUDIODRIVER", "dummy") {
        m_started = SDL_Init(SDL_INIT_EVENTS) == 0;
    }
    ~WindowEvents() { SDL_Quit(); }
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    bool started() const { return m_started; }

    // Runs the host for one frame with the events queued first: it handles them
    // all, then paints. The app's clock does not move.
    static void run(std::vector<SDL_Event> events) {
        queue(std::move(events));
        WindowOptions options;
        options.frames = 1;
        options.wallClockMs = stillWallClock;
        ASSERT_EQ(WindowModule::run(options), 0);
    }
    // The wall clock of the status bar in tests (milliseconds since the epoch): it
    // stands still in the middle of a minute, so that no frame repaints the bar for a
    // minute the machine's clock turned meanwhile.
    static std::int64_t stillWallClock() { return 28'000'000LL * 60'000 + 30'000; }
    // Queues the events as they are: one with a time of its own (at()) keeps it;
    // the others have none and happen when the host handles them, on the app's
    // clock (pushed, SDL would stamp them with the real time, which the manual
    // clock does not follow).
    static void queue(std::vector<SDL_Event> events) {
        for (auto& event : events)
            ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
    }
    // The event as made `ms` milliseconds after `start` on SDL's ticks (the host
    // reads a finger's speed from its events' own times).
    static SDL_Event at(SDL_Event event, Uint32 start, Uint32 ms) {
        event.common.timestamp = start + ms;
        return event;
    }
    // A start for at(): SDL's ticks now (never 0, which is no time).
    static Uint32 now() { return SDL_GetTicks() + 1; }

    // `clicks`: 2 for the second press of a double click, as SDL counts them.
    static SDL_Event button(Uint32 type, int x, int y, Uint8 clicks = 1) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The pointer moved to the point, the left button held or not.
    static SDL_Event motion(int x, int y, bool held = true) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // The pointer moving from one point to the other in steps, the button held.
    static std::vector<SDL_Event> moves(int x1, int y1, int x2, int y2, int steps = 8) {
        std::vector<SDL_Event> events;
        for (int step = 1; step <= steps; ++step)
            events.push_back(motion(x1 + (x2 - x1) * step / steps, y1 + (y2 - y1) * step / steps));
        return events;
    }
    // The left button pressed at one point, moved to the other and let go there.
    static std::vector<SDL_Event> drag(int x1, int y1, int x2, int y2) {
        std::vector<SDL_Event> events{button(SDL_MOUSEBUTTONDOWN, x1, y1)};
        for (const auto& move : moves(x1, y1, x2, y2))
            events.push_back(move);
        events.push_back(button(SDL_MOUSEBUTTONUP, x2, y2));
        return events;
    }
    static std::vector<SDL_Event> click(int x, int y, Uint8 clicks = 1) {
        return {button(SDL_MOUSEBUTTONDOWN, x, y, clicks), button(SDL_MOUSEBUTTONUP, x, y, clicks)};
    }
    static std::vector<SDL_Event> doubleClick(int x, int y) {
        std::vector<SDL_Event> events = click(x, y);
        for (const auto& second : click(x, y, 2))
            events.push_back(second);
        return events;
    }
    // A key pressed with the modifiers held (KMOD_SHIFT, KMOD_LCTRL).
    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event text(const char* typed) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", typed);
        return e;
    }
    static SDL_Event wheel(int x, int y, int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        return e;
    }

private:
    ScopedEnv m_driver;
    ScopedEnv m_audio;
    bool m_started = false;
};
