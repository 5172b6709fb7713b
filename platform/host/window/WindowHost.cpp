#include "platform/host/window/WindowHost.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <vector>

#include "platform/host/StatusBar.h"
#include "platform/host/window/SdlAudioOutput.h"
#include "platform/ui/Window.h"

namespace {

constexpr Uint32 kFrameMs = 16;      // at most 60 frames a second
constexpr double kWheelStep = 40;    // points per wheel notch
constexpr Sint64 kMinuteMs = 60000;  // the status bar's clock turns each minute

SDL_AudioDeviceID g_voiceDevice = 0;

// One wake-up event in the queue at a time, however many tasks were posted.
std::atomic<bool> g_wakeQueued{false};

Sint64 msSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The window's content is lost or shown anew: the whole picture goes again.
bool losesContent(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return true;
        default:
            return false;
    }
}

// Decoded chat voice (8 kHz 16-bit mono) goes to the default output.
void playVoice(const std::vector<std::int16_t>& pcm) {
    if (!g_voiceDevice) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return;
        SDL_AudioSpec wanted{};
        wanted.freq = 8000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        g_voiceDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (!g_voiceDevice) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
    }
    SDL_ClearQueuedAudio(g_voiceDevice);
    SDL_QueueAudio(g_voiceDevice, pcm.data(), static_cast<Uint32>(pcm.size() * 2));
    SDL_PauseAudioDevice(g_voiceDevice, 0);
}

// The system's clipboard, through SDL while the window is open.
std::string readClipboard() {
    char* text = SDL_GetClipboardText();
    std::string read = text ? text : "";
    SDL_free(text);
    return read;
}

void writeClipboard(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace

WindowHost::WindowHost(Options options, const WindowProgram& program)
    : m_options(std::move(options)), m_program(program) {}

WindowHost::~WindowHost() {
    close();
}

bool WindowHost::open() {
    // The window's surface is the machine's own (shared memory on X11): SDL would
    // otherwise open GL to see whether GL is faster, and software GL is not.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before the display opens: it may go while the window is being made.
    m_displayLoss = std::make_unique<DisplayLoss>(m_program.endAtOnce);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::cerr << "cannot start video: " << SDL_GetError() << "\n";
        return false;
    }
    m_videoStarted = true;
    // Sound starts with the first film that plays: SDL's audio keeps a thread that
    // watches for devices while it is on.
    m_program.setAudioMaker([] { return SdlAudioOutput::open(); });
    m_size = m_program.screenSize();
    SDL_Rect display{};
    const bool roomForDouble = SDL_GetDisplayBounds(0, &display) == 0 &&
                               display.w >= 2 * m_size.width && display.h >= 2 * m_size.height;
    m_density = roomForDouble ? 2 : 1;
    m_program.setScreenScale(m_density);
    const int width = static_cast<int>(std::ceil(m_size.width * m_density));
    const int height = static_cast<int>(std::ceil(m_size.height * m_density));

    m_window = SDL_CreateWindow("Zantor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_SHOWN);
    if (!m_window || !makeFrame() || !SDL_GetWindowSurface(m_window)) {
        std::cerr << "cannot open the window: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_StartTextInput();
    m_program.setVoicePlayer(playVoice);
    // Work posted from other threads (answers, chat) wakes the sleeping loop at once.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<Uint32>(-1)) {
        m_wakeEvent = wakeEvent;
        g_wakeQueued = false;
        m_program.setWakeHook([type = m_wakeEvent] {
            if (g_wakeQueued.exchange(true))
                return;
            SDL_Event wake{};
            wake.type = type;
            if (SDL_PushEvent(&wake) != 1)
                g_wakeQueued = false;
        });
    }
    m_program.useClipboard(readClipboard, writeClipboard);
    return true;
}

bool WindowHost::makeFrame() {
    const int width = static_cast<int>(std::ceil(m_size.width * m_density));
    const int height = static_cast<int>(std::ceil(m_size.height * m_density));
    if (m_frameSurface)
        SDL_FreeSurface(m_frameSurface);
    if (m_frame)
        cairo_surface_destroy(m_frame);
    if (m_readBack)
        cairo_surface_destroy(m_readBack);
    m_readBack = nullptr;
    m_frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo's ARGB32 is SDL's ARGB8888 in the machine's byte order.
    m_frameSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(m_frame), width, height, 32,
        cairo_image_surface_get_stride(m_frame), SDL_PIXELFORMAT_ARGB8888);
    if (m_frameSurface)
        SDL_SetSurfaceBlendMode(m_frameSurface, SDL_BLENDMODE_NONE);
    m_wholeWanted = true;
    return m_frameSurface != nullptr;
}

// The interface turned: the window takes the turned size.
void WindowHost::followScreenSize() {
    const Size size = m_program.screenSize();
    if (size == m_size)
        return;
    m_size = size;
    SDL_SetWindowSize(m_window, static_cast<int>(std::ceil(m_size.width * m_density)),
                      static_cast<int>(std::ceil(m_size.height * m_density)));
    makeFrame();
}

void WindowHost::close() {
    m_program.setWakeHook(nullptr);
    m_wakeEvent = 0;
    m_program.setVoicePlayer(nullptr);
    m_program.useClipboard({}, {});
    if (g_voiceDevice) {
        SDL_CloseAudioDevice(g_voiceDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_voiceDevice = 0;
    }
    m_program.setAudioMaker({});
    if (m_readBack)
        cairo_surface_destroy(m_readBack);
    if (m_frameSurface)
        SDL_FreeSurface(m_frameSurface);
    if (m_frame)
        cairo_surface_destroy(m_frame);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_displayLoss.reset();
    m_readBack = m_frame = nullptr;
    m_frameSurface = nullptr;
    m_window = nullptr;
    m_videoStarted = false;
}

bool WindowHost::handle(const SDL_Event& event) {
    Window* window = m_program.window();
    if (m_wakeEvent != 0 && event.type == m_wakeEvent) {
        g_wakeQueued = false;  // the tasks run after the events
        return true;
    }
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            m_wholeWanted = m_wholeWanted || losesContent(event.window.event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleButton(event);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.state & SDL_BUTTON_LMASK) {
                const Point at = toPoints(event.motion.x, event.motion.y);
                if (!m_textPointer)
                    m_program.moveFinger(at, ageOf(event));
                else if (window)
                    m_program.moveTextPointer(*window, at);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (!window)
                break;
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            m_program.scrollAt(*window, toPoints(event.wheel.mouseX, event.wheel.mouseY),
                               -event.wheel.x * kWheelStep * flip,
                               -event.wheel.y * kWheelStep * flip);
            break;
        }
        case SDL_TEXTINPUT:
            if (window)
                m_program.typeText(*window, event.text.text);
            break;
        case SDL_KEYDOWN:
            handleKey(event.key.keysym);
            break;
        default:
            break;
    }
    return true;
}

void WindowHost::handleButton(const SDL_Event& event) {
    if (event.button.button != SDL_BUTTON_LEFT)
        return;
    Window* window = m_program.window();
    const Point at = toPoints(event.button.x, event.button.y);
    if (event.type == SDL_MOUSEBUTTONUP) {
        if (!m_textPointer)
            m_program.lift(at, ageOf(event));
        m_textPointer = false;
        return;
    }
    // On the focused text the button places the caret and selects, as a desktop
    // text field does; elsewhere it is a finger.
    const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    m_textPointer =
        window && m_program.pressText(*window, at, std::max<int>(1, event.button.clicks), shift);
    if (!m_textPointer)
        m_program.press(at, ageOf(event));
}

SDL_Rect WindowHost::shownPicture() const {
    const int width = cairo_image_surface_get_width(m_frame);
    const int height = cairo_image_surface_get_height(m_frame);
    int shownWidth = width, shownHeight = height;
    SDL_GetWindowSize(m_window, &shownWidth, &shownHeight);
    if (shownWidth == width && shownHeight == height)
        return {0, 0, width, height};
    // Scaled to fit, keeping its shape.
    const double scale = std::min(static_cast<double>(shownWidth) / width,
                                  static_cast<double>(shownHeight) / height);
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    return {(shownWidth - w) / 2, (shownHeight - h) / 2, w, h};
}

Point WindowHost::toPoints(double x, double y) const {
    const SDL_Rect shown = shownPicture();
    const double pixelsX = (x - shown.x) * cairo_image_surface_get_width(m_frame) / shown.w;
    const double pixelsY = (y - shown.y) * cairo_image_surface_get_height(m_frame) / shown.h;
    return {pixelsX / m_density, pixelsY / m_density};
}

// The newest event of those handled together happened now; the others that much
// earlier, by their own times.
double WindowHost::ageOf(const SDL_Event& event) const {
    if (event.common.timestamp == 0 || m_newestEvent == 0)
        return 0;
    return std::max(0, static_cast<Sint32>(m_newestEvent - event.common.timestamp)) / 1000.0;
}

Sint64 WindowHost::wallClockMs() const {
    return m_options.wallClockMs ? m_options.wallClockMs() : msSinceEpoch();
}

void WindowHost::handleKey(const SDL_Keysym& key) {
    Window* window = m_program.window();
    if (key.sym == SDLK_ESCAPE)
        m_program.back();
    if (!window)
        return;
    if (key.sym == SDLK_BACKSPACE)
        m_program.deleteBackward(*window);
    if (key.mod & KMOD_CTRL) {
        // Turning the phone: Ctrl+Left, Ctrl+Right, Ctrl+Up for portrait.
        if (key.sym == SDLK_LEFT)
            m_program.rotate("left");
        if (key.sym == SDLK_RIGHT)
            m_program.rotate("right");
        if (key.sym == SDLK_UP)
            m_program.rotate("portrait");
        if (const auto command = editCommand(key.sym))
            m_program.pressKey(*window, *command, false);
        return;
    }
    // The keyboard's return key: a new line in a text view, the field's own key
    // (search, done, next) in a text field.
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)
        m_program.typeText(*window, "\n");
    if (const auto move = editMove(key.sym))
        m_program.pressKey(*window, *move, (key.mod & KMOD_SHIFT) != 0);
}

std::optional<EditKey> WindowHost::editMove(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_LEFT:
            return EditKey::Left;
        case SDLK_RIGHT:
            return EditKey::Right;
        case SDLK_UP:
            return EditKey::Up;
        case SDLK_DOWN:
            return EditKey::Down;
        case SDLK_HOME:
            return EditKey::Home;
        case SDLK_END:
            return EditKey::End;
        case SDLK_DELETE:
            return EditKey::DeleteForward;
        default:
            return std::nullopt;
    }
}

std::optional<EditKey> WindowHost::editCommand(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_a:
            return EditKey::SelectAll;
        case SDLK_c:
            return EditKey::Copy;
        case SDLK_x:
            return EditKey::Cut;
        case SDLK_v:
            return EditKey::Paste;
        default:
            return std::nullopt;
    }
}

void WindowHost::paintFrame(bool readBack) {
    Window* window = m_program.window();
    std::vector<Rect> areas;
    // One reading of the wall clock: the minute the bar shows is the one remembered.
    const Sint64 wall = wallClockMs();
    if (window) {
        std::vector<Rect> also;
        // The clock's new minute.
        if (wall / kMinuteMs != m_paintedMinute)
            also.push_back({0, 0, window->bounds().width(), StatusBar::kHeight});
        areas = m_program.drawFrame(m_frame, *window, m_density,
                                    m_wholeWanted || window != m_paintedWindow, also, wall);
    } else if (m_wholeWanted) {
        cairo_t* cr = cairo_create(m_frame);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_frame);
        areas = {{0, 0, m_size.width, m_size.height}};
    }
    present(areas);
    m_paintedMinute = wall / kMinuteMs;
    m_wholeWanted = false;
    if (readBack)
        readBackWindow();
    if (m_options.painted)
        m_options.painted(areas);
    ++m_framesPainted;
}

// The repainted areas onto the window's surface, and the window shows them.
void WindowHost::present(const std::vector<Rect>& areas) {
    SDL_Surface* shown = SDL_GetWindowSurface(m_window);
    if (!shown || areas.empty())
        return;
    const SDL_Rect picture = shownPicture();
    if (picture.w != m_frameSurface->w || picture.h != m_frameSurface->h) {
        // Another size than the frame's: all of it, scaled, on black.
        SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
        SDL_Rect to = picture;
        SDL_BlitScaled(m_frameSurface, nullptr, shown, &to);
        SDL_UpdateWindowSurface(m_window);
        return;
    }
    std::vector<SDL_Rect> rects;
    for (const Rect& area : areas) {
        const int x1 = std::max(0, static_cast<int>(std::floor(area.minX() * m_density)));
        const int y1 = std::max(0, static_cast<int>(std::floor(area.minY() * m_density)));
        const int x2 = std::min(picture.w, static_cast<int>(std::ceil(area.maxX() * m_density)));
        const int y2 = std::min(picture.h, static_cast<int>(std::ceil(area.maxY() * m_density)));
        if (x2 <= x1 || y2 <= y1)
            continue;
        SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
        SDL_Rect to = rect;
        SDL_BlitSurface(m_frameSurface, &rect, shown, &to);
        rects.push_back(rect);
    }
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
}

// What the window shows, as the test hook writes it.
void WindowHost::readBackWindow() {
    SDL_Surface* shown = SDL_GetWindowSurface(m_window);
    if (!shown)
        return;
    if (m_readBack && (cairo_image_surface_get_width(m_readBack) != shown->w ||
                       cairo_image_surface_get_height(m_readBack) != shown->h)) {
        cairo_surface_destroy(m_readBack);
        m_readBack = nullptr;
    }
    if (!m_readBack)
        m_readBack = cairo_image_surface_create(CAIRO_FORMAT_RGB24, shown->w, shown->h);
    cairo_surface_flush(m_readBack);
    SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                      SDL_PIXELFORMAT_RGB888, cairo_image_surface_get_data(m_readBack),
                      cairo_image_surface_get_stride(m_readBack));
    cairo_surface_mark_dirty(m_readBack);
}

bool WindowHost::writeReadBack() const {
    if (!m_readBack || m_options.shotPath.empty())
        return false;
    return cairo_surface_write_to_png(m_readBack, m_options.shotPath.c_str()) ==
           CAIRO_STATUS_SUCCESS;
}

// Frames come while something moves or asks to be painted, at most one a frame's
// time; otherwise the host sleeps until an event, the run loop's next timer or the
// clock's next minute.
int WindowHost::waitMs(bool paintNow) const {
    if (paintNow)
        return 0;
    const Sint64 sincePaint = static_cast<Sint64>(SDL_GetTicks64() - m_lastPaint);
    // Without a wake-up event posted work is only seen by looking.
    if (framesWanted() || m_wakeEvent == 0)
        return static_cast<int>(std::clamp<Sint64>(kFrameMs - sincePaint, 0, kFrameMs));
    Sint64 wait = kMinuteMs - wallClockMs() % kMinuteMs;
    const double next = m_program.nextTimerDelay();
    if (next >= 0)
        wait = std::min(wait, static_cast<Sint64>(std::ceil(next * 1000)));
    return static_cast<int>(std::max<Sint64>(wait, 0));
}

bool WindowHost::framesWanted() const {
    Window* window = m_program.window();
    return m_wholeWanted || window != m_paintedWindow || (window && window->needsDisplay()) ||
           m_program.animating() || wallClockMs() / kMinuteMs != m_paintedMinute;
}

int WindowHost::run() {
    if (!open()) {
        close();
        return 1;
    }
    const bool counting = m_options.frames > 0;
    bool firstFrame = true;
    for (bool running = true; running;) {
        const int wait = waitMs(counting || firstFrame);
        if (m_options.beforeWait)
            m_options.beforeWait(wait);
        // What came meanwhile, up to a quit.
        std::vector<SDL_Event> batch;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, wait)) {
            batch.push_back(event);
            while (batch.back().type != SDL_QUIT && SDL_PollEvent(&event))
                batch.push_back(event);
        }
        m_newestEvent = 0;
        for (const auto& e : batch) {
            // Ticks wrap around: the later of two is the one a positive difference ahead.
            const Uint32 at = e.common.timestamp;
            if (at != 0 && (m_newestEvent == 0 || static_cast<Sint32>(at - m_newestEvent) > 0))
                m_newestEvent = at;
        }
        for (const auto& e : batch) {
            running = handle(e);
            if (!running)
                break;
        }
        m_program.runPending();
        if (!running)
            break;
        followScreenSize();

        const bool wanted = counting || firstFrame || framesWanted();
        const Uint64 now = SDL_GetTicks64();
        if (!wanted || (!firstFrame && now - m_lastPaint < kFrameMs))
            continue;
        const bool last = counting && m_framesPainted + 1 >= m_options.frames;
        paintFrame(last);
        m_lastPaint = now;
        m_paintedWindow = m_program.window();
        firstFrame = false;
        if (last)
            running = false;
    }
    const bool wroteShot = !counting || m_options.shotPath.empty() || writeReadBack();
    if (!wroteShot)
        std::cerr << "cannot write the frame to " << m_options.shotPath << "\n";
    close();
    return wroteShot ? 0 : 1;
}
