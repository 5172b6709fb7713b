#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/media/MediaDecoder.h"
#include "platform/media/VideoPlayerView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"
#include "tests/support/FakeWebService.h"

namespace {

// The sample film over loopback, as films come from the web service.
std::string sampleFilm() {
    static FakeWebService* service = [] {
        auto* made = new FakeWebService();
        std::string film;
        Paths::readFile(Bundle::resourcesDir() + "/samples/films/sample-film.mp4", film);
        made->answer("GET", "/films/sample.mp4", 200, film, "video/mp4");
        return made;
    }();
    return service->url("/films/sample.mp4");
}

// Decoding the whole sample film on one thread, pictures scaled to a 375-point
// wide 16:9 player at 2x (750 x 422), sound decoded and dropped. "realtime" is
// how many seconds of film one second of work decodes (goal: at least 4).
void BM_DecodeAndScaleSampleFilmAt2x(benchmark::State& state) {
    double filmSeconds = 0;
    std::int64_t pictures = 0;
    for (auto _ : state) {
        MediaDecoder decoder;
        std::string error;
        if (!decoder.open(sampleFilm(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        decoder.setTargetSize(750, 422);
        VideoPicture picture;
        SoundChunk sound;
        for (;;) {
            const MediaDecoder::Step step = decoder.next(picture, sound);
            if (step == MediaDecoder::Step::Picture)
                ++pictures;
            if (step == MediaDecoder::Step::End || step == MediaDecoder::Step::Error)
                break;
        }
        filmSeconds += decoder.info().duration;
    }
    state.counters["pictures_per_s"] =
        benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
    state.counters["realtime"] = benchmark::Counter(filmSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndScaleSampleFilmAt2x)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main thread's share of one shown picture: the clock reaches the next
// picture (taking it from the worker's queue and wrapping it for painting), and
// the player is painted at 2x. The worker fills its queue outside the timing.
void BM_PlayerMainThreadCostPerShownPicture(benchmark::State& state) {
    PlatformReset::resetAll();
    auto window = make<Window>(Rect{0, 0, 375, 667});
    auto player = VideoPlayerView::videoPlayerView();
    player->setFrame({0, 0, 375, 375 * 0.5625});
    window->addSubview(player);
    player->cancelAutoFadeOutControlBar();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 422);
    const auto restart = [&] {
        player->setVideoURL(sampleFilm());
        player->cancelAutoFadeOutControlBar();
        RunLoop::main().settle(0);
    };
    restart();
    for (auto _ : state) {
        state.PauseTiming();
        if (player->state() != VideoPlayback::State::Playing)
            restart();
        RunLoop::main().settle(0);  // the worker's queue is full again
        state.ResumeTiming();
        RunLoop::main().advance(0.04);
        Painter::paintInto(surface, *player, 2);
    }
    cairo_surface_destroy(surface);
    player.reset();
    window.reset();
    PlatformReset::resetAll();
}
BENCHMARK(BM_PlayerMainThreadCostPerShownPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
