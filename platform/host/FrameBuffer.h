#pragma once

#include <thread>

typedef struct _cairo_surface cairo_surface_t;

// The headless window's frame buffer, as a window system gives a window its
// surface before the app draws: made, with its memory touched, on a thread of its
// own while the app launches, then drawn into frame after frame.
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Starts making a buffer of this many pixels.
    void prepare(int pixelWidth, int pixelHeight);
    // A clear buffer of this size: the prepared one once it is made, else a new one.
    cairo_surface_t* take(int pixelWidth, int pixelHeight);

private:
    void join();

    std::thread m_maker;  // joined before the buffer is touched here
    cairo_surface_t* m_surface = nullptr;
    bool m_clear = false;  // nothing drawn into it yet
};
