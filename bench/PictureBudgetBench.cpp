#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/AppProgram.h"
#include "platform/foundation/Paths.h"
#include "platform/render/Image.h"
#include "tests/support/EncodedPictures.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/LargePictures.h"

// Budgets for pictures, tried as a user meets them: the app's own program, headless,
// with an empty home, against a scripted service whose pictures are phone photos
// (4096 x 4096) or files made to be slow to decode. Reported for each case: the
// program's peak resident memory (MB), its seconds from start to end, their ratios to
// the goals (150 MB for the screens of photos, 500 MB for the rest; 60 s), and
// whether the screen showed what it should.

namespace {

constexpr const char* kShanghai = "31.230416,121.473701";
constexpr const char* kSampleHost = "https://img.zantor.example/";
constexpr double kMb = 1024.0 * 1024.0;
constexpr double kGoalSeconds = 60;
constexpr int kPhotoSide = 4096;

// A photo-like picture: soft light over a few shapes, as a phone takes them.
cairo_surface_t* photoSurface(int side, int seed) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, side, side);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.2 + 0.1 * (seed % 5), 0.4, 0.7);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.9, 0.6, 0.3 + 0.1 * (seed % 3));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod((seed + 1) * 977.0 * (i + 1), side);
        const double y = std::fmod((seed + 3) * 613.0 * (i + 2), side);
        cairo_set_source_rgba(cr, (i % 3) / 2.0, (i % 5) / 4.0, (i % 7) / 6.0, 0.6);
        cairo_arc(cr, x, y, side / 20.0 + i * 7, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// A few photos of each kind, made once: the addresses differ, not the bytes.
constexpr int kPhotoKinds = 4;

const std::string& photoJpeg(int seed) {
    static std::vector<std::string> made(kPhotoKinds);
    std::string& photo = made[static_cast<std::size_t>(seed % kPhotoKinds)];
    if (photo.empty()) {
        const Bytes bytes = Image(photoSurface(kPhotoSide, seed), 1, "").jpegBytes(0.85);
        photo.assign(bytes.begin(), bytes.end());
    }
    return photo;
}

const std::string& photoPng(int seed) {
    static std::vector<std::string> made(kPhotoKinds);
    std::string& photo = made[static_cast<std::size_t>(seed % kPhotoKinds)];
    if (photo.empty()) {
        const Bytes bytes = Image(photoSurface(kPhotoSide, seed), 1, "").pngBytes();
        photo.assign(bytes.begin(), bytes.end());
    }
    return photo;
}

std::string sampleAnswer(const std::string& file) {
    std::string text;
    Paths::readFile(Bundle::resourcesDir() + "/samples/" + file, text);
    return text;
}

// The answer with every sample picture pointing at the service, each answered with
// the picture `pictureFor` gives its path.
std::string withPictures(FakeWebService& service, std::string answer,
                         const std::function<std::string(const std::string&)>& pictureFor) {
    const std::string host = kSampleHost;
    for (std::size_t at = answer.find(host); at != std::string::npos; at = answer.find(host, at)) {
        const std::size_t end = answer.find('"', at);
        const std::string path =
            "/pictures/" + answer.substr(at + host.size(), end - at - host.size());
        service.answer("GET", path, 200, pictureFor(path), "image/jpeg");
        const std::string url = service.url(path);
        answer.replace(at, end - at, url);
        at += url.size();
    }
    return answer;
}

// A small picture for everything that is not under test.
std::string smallPicture() {
    static const std::string png = large_pictures::blackPng(120, 120);
    return png;
}

void answerHome(FakeWebService& service,
                const std::function<std::string(const std::string&)>& pictureFor) {
    service.answer("GET", "/v2/clubs/around", 200,
                   withPictures(service, sampleAnswer("home/clubs-around.json"), pictureFor));
    service.answer("GET", "/v2/slides", 200,
                   withPictures(service, sampleAnswer("home/slides.json"), pictureFor));
    service.answer("GET", "/v2/clubs/local", 200,
                   withPictures(service, sampleAnswer("home/clubs-local.json"), pictureFor));
    service.answer("POST", "/v2/province", 200, sampleAnswer("home/province.json"));
}

ProgramRun runApp(const FakeWebService& service, const std::string& script) {
    const std::string home = freshHome();
    ProgramRun run = runProgram({ZANTOR_APP_PROGRAM, "--headless", "--script", script, "--home",
                                 home, "--service", service.baseUrl(), "--location", kShanghai,
                                 "--chat", "127.0.0.1:1"});
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return run;
}

// Runs the script once an iteration; `shown` is the text the last outline must hold.
void measure(benchmark::State& state, const FakeWebService& service, const std::string& text,
             const std::string& shown, double goalMb) {
    const std::string script = scriptFile(text + "sleep 0.1\n");
    if (script.empty()) {
        state.SkipWithError("cannot write the script");
        return;
    }
    ProgramRun worst;
    bool showed = true;
    for (auto _ : state) {
        const ProgramRun run = runApp(service, script);
        if (!run.succeeded) {
            state.SkipWithError("the script did not run");
            break;
        }
        showed = showed && run.output.find(shown) != std::string::npos;
        worst.peakBytes = std::max(worst.peakBytes, run.peakBytes);
        worst.seconds = std::max(worst.seconds, run.seconds);
    }
    std::filesystem::remove(script);
    state.counters["peak_rss_mb"] = worst.peakBytes / kMb;
    state.counters["seconds"] = worst.seconds;
    state.counters["memory_goal_ratio"] = worst.peakBytes / kMb / goalMb;
    state.counters["time_goal_ratio"] = worst.seconds / kGoalSeconds;
    state.counters["shown"] = showed ? 1 : 0;
}

// The frames a scrolled screen draws, a page at a time.
std::string scrolled(int pages) {
    std::string text = "settle\nframe\n";
    for (int i = 0; i < pages; ++i)
        text += "swipe up\nsettle\nframe\n";
    return text;
}

// Twenty players on the players tab, scrolled to the last, each avatar the
// picture `avatar` gives for him (at an address of its own).
void playerTabWithAvatars(benchmark::State& state,
                          const std::function<const std::string&(int)>& avatar) {
    FakeWebService service;
    answerHome(service, [](const std::string&) { return smallPicture(); });
    std::string players = "[";
    for (int i = 0; i < 20; ++i) {
        const std::string id = std::to_string(3000 + i);
        const std::string path = "/pictures/avatars/photo-" + id;
        service.answer("GET", path, 200, avatar(i), "image/jpeg");
        players += std::string(i ? "," : "") + R"({"memberId":)" + id + R"(,"nickname":"玩家)" +
                   id + R"(","avatar":")" + service.url(path) +
                   R"(","gender":"m","age":"20","points":"100","items":[],"desc":"周末开黑",)"
                   R"("lat":"31.2","lon":"121.4","activeDate":"2026-12-12 10:00:00"})";
    }
    players += "]";
    service.answer("GET", "/v2/members", [players](const RecordedRequest& request) {
        const bool first = request.query("page").value_or("1") == "1";
        return Reply{200, first ? players : "[]", "application/json", {}};
    });
    measure(state, service, "tap 玩家\n" + scrolled(6) + "dump\n", "玩家3019", 150);
    state.counters["picture_kb"] = static_cast<double>(avatar(0).size()) / 1024;
}

// Phone photos (each its own), baseline JPEG.
void BM_BudgetPlayerTabPhotoAvatars(benchmark::State& state) {
    playerTabWithAvatars(state, photoJpeg);
}
BENCHMARK(BM_BudgetPlayerTabPhotoAvatars)->Unit(benchmark::kMillisecond)->Iterations(1);

// 4096 x 4096 CMYK progressive JPEGs: their decoder holds the whole coefficients
// (128 MB) at any scale, more than the decode memory: refused, placeholders shown.
void BM_BudgetPlayerTabCmykProgressiveAvatars(benchmark::State& state) {
    static const std::string cmyk = encoded_pictures::jpeg(
        kPhotoSide, kPhotoSide, encoded_pictures::JpegLayout::ProgressiveCmyk);
    playerTabWithAvatars(state, [](int) -> const std::string& { return cmyk; });
}
BENCHMARK(BM_BudgetPlayerTabCmykProgressiveAvatars)->Unit(benchmark::kMillisecond)->Iterations(1);

// GIFs of one 4096 x 4096 frame in a few KB, decoded at the size shown.
void BM_BudgetPlayerTabOneGiantFrameGifAvatars(benchmark::State& state) {
    static const std::string gif = encoded_pictures::stripedGif(kPhotoSide, kPhotoSide, 64);
    playerTabWithAvatars(state, [](int) -> const std::string& { return gif; });
}
BENCHMARK(BM_BudgetPlayerTabOneGiantFrameGifAvatars)->Unit(benchmark::kMillisecond)->Iterations(1);

// A club whose photos (and their thumbnails) are 4096 x 4096 PNG photos: its page,
// scrolled, then its photos one after another full screen.
void BM_BudgetClubPhotoPngs(benchmark::State& state) {
    FakeWebService service;
    answerHome(service, [](const std::string&) { return smallPicture(); });
    int seed = 0;
    service.answer("GET", "/v2/clubs/1024", 200,
                   withPictures(service, sampleAnswer("clubdetail/club-1024.json"),
                                [&seed](const std::string& path) {
                                    return path.find("/photos/") != std::string::npos
                                               ? photoPng(seed++)
                                               : smallPicture();
                                }));
    // The first photo of the strip, then the others a page each, full screen.
    std::string viewer = "tap-at 55 358\nsettle\nframe\n";
    for (int i = 1; i < 6; ++i)
        viewer += "swipe left\nsettle\nframe\n";
    measure(state, service,
            "settle\ntap 星辰电竞俱乐部\n" + scrolled(0) + viewer + "expect 6/6\nback\n" +
                scrolled(2) + "dump\n",
            "俱乐部队员", 150);
}
BENCHMARK(BM_BudgetClubPhotoPngs)->Unit(benchmark::kMillisecond)->Iterations(1);

// The home tab with one picture made slow to decode among the others: a 4096 x 4096
// progressive JPEG of 1,893 scans, or a GIF of 200,000 one-pixel frames. The rest of
// the home tab's pictures still come.
void homeWithSlowPicture(benchmark::State& state, const std::string& slow) {
    FakeWebService service;
    std::string slowPath;  // the first picture of the home tab's answers
    answerHome(service, [&](const std::string& path) {
        if (slowPath.empty())
            slowPath = path;
        return path == slowPath ? slow : smallPicture();
    });
    measure(state, service, "settle\nframe\ndump\n", "星辰电竞俱乐部", 500);
}

void BM_BudgetHomeSlowJpeg(benchmark::State& state) {
    homeWithSlowPicture(state, large_pictures::progressiveJpeg(kPhotoSide, kPhotoSide, 1893));
}
BENCHMARK(BM_BudgetHomeSlowJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BudgetHomeSlowGif(benchmark::State& state) {
    homeWithSlowPicture(state, large_pictures::onePixelFramesGif(1000, 1000, 200000));
}
BENCHMARK(BM_BudgetHomeSlowGif)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
