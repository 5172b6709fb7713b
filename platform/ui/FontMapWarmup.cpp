#include "platform/ui/FontMapWarmup.h"

#include <pango/pangocairo.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ui/TextLayout.h"

namespace FontMapWarmup {

namespace {

// Text in the system face and in CJK, as the first screens show it.
constexpr const char* kSample = "Ag\xE4\xB8\xAD\xE6\x96\x87";
constexpr double kSizes[] = {17, 15, 13};

struct State {
    std::mutex mutex;
    std::thread thread;
    PangoFontMap* map = nullptr;  // made on the thread, handed over on finish()
    std::atomic<bool> running{false};
    bool handedOver = false;  // once a process
};

State& state() {
    static State s;
    return s;
}

// Runs on the warm-up thread: fontconfig's configuration and font list, then the
// fontsets and glyph shaping of the usual sizes, all in a map of its own (pango's
// default map is per thread).
PangoFontMap* warmedMap() {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    TextLayout::prepareContext(context);
    PangoLayout* layout = pango_layout_new(context);
    for (const double size : kSizes) {
        TextStyle style;
        style.font = Font::system(size);
        PangoFontDescription* description =
            pango_font_description_from_string(style.font.pangoDescription().c_str());
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_set_text(layout, kSample, -1);
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout, &width, &height);
    }
    g_object_unref(layout);
    g_object_unref(context);
    return map;
}

}  // namespace

void start() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.running || s.handedOver)
        return;
    s.running = true;
    s.thread = std::thread([&s] { s.map = warmedMap(); });
}

void finish() {
    auto& s = state();
    if (!s.running.load(std::memory_order_acquire))
        return;
    std::lock_guard lock(s.mutex);
    if (!s.running)
        return;
    s.thread.join();
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(s.map));
    g_object_unref(s.map);
    s.map = nullptr;
    s.running = false;
    s.handedOver = true;
}

bool isRunning() {
    return state().running;
}

}  // namespace FontMapWarmup
