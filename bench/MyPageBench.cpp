/*
 * Benchmarks the in-process profile page of the app, on a harness that is signed in as member 1001
 * and whose scripted service answers with 300 album photos and accepts uploads. launch registers
 * the answers and writes the account record before the app starts, then opens the fourth-index
 * tab; pushPage then puts a fresh MySelfViewController on that tab's navigation stack. The first
 * benchmark times one page from the member answer's release to a painted frame. The second times
 * album scroll frames. The third times a 100-photo upload and reports heap peak growth. Each
 * benchmark tears the app down on every exit path, including skips.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/widgets/MultiImagePicker.h"
#include "profile/AlbumUpload.h"
#include "profile/MySelfViewController.h"
#include "tests/app/profile/MySelfViewControllerTestApi.h"

namespace {

// Number of album entries in the scripted answer, and the album size that the page-load wait and
// the scroll check require.
constexpr int kPhotos = 300;
constexpr int kUploads = 100;
// Tab index that launch selects and whose view controller meStack casts to a NavigationController.
constexpr int kMeTab = 4;

// Picture addresses that are not web addresses settle at once, without a download.
Value memberWithAlbum() {
    // Photo ids run from 5000 to 5299, and each entry carries a full and a thumbnail address.
    Value imgs = Value::array();
    for (int i = 0; i < kPhotos; ++i) {
        imgs.append(Value::dictionary({{"imgId", std::to_string(5000 + i)},
                                       {"imgUrl", "album-" + std::to_string(i)},
                                       {"imgThubnailUrl", "album-small-" + std::to_string(i)}}));
    }
    // Three game accounts give the page's games list some rows.
    Value accounts = Value::array();
    for (int i = 0; i < 3; ++i) {
        accounts.append(Value::dictionary({{"accountName", "玩家" + std::to_string(i)},
                                           {"gameName", "英雄联盟"},
                                           {"gameServerName", "电信一区"},
                                           {"gameThumbnailUrl", "game-" + std::to_string(i)}}));
    }
    return Value::dictionary({{"code", "1"},
                              {"data", Value::dictionary({{"memberId", "1001"},
                                                          {"nickname", "阿瑟"},
                                                          {"gender", "m"},
                                                          {"avatar", "avatar-1001"},
                                                          {"fans", 120},
                                                          {"followings", 33},
                                                          {"accounts", accounts},
                                                          {"imgs", imgs}})}});
}

// The app signed in as 1001 on the me tab, the member answered with 300 photos.
bool launch(RunningApp& app) {
    setUpHomeInShanghai(app);
    // Answers are registered before app.launch(), so the first requests the launched app makes
    // already find them.
    app.service().answerJson("GET", "/v2/members/1001", memberWithAlbum());
    app.service().answerJson("POST", "/v2/imgs/upload",
                             Value::dictionary({{"code", "1"}, {"msg", "上传成功"}}));
    // The record's write result is returned only after launch and settle, so callers always hold a
    // launched app to tear down, even when signing in failed.
    const bool signedIn = AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}});
    app.launch();
    app.tabs()->setSelectedIndex(kMeTab);
    app.settle();
    return signedIn;
}

NavigationController& meStack(RunningApp& app) {
    // The static_cast assumes the tab holds a navigation stack, and at() throws when there are
    // fewer than five tabs.
    return static_cast<NavigationController&>(*app.tabs()->viewControllers().at(kMeTab));
}

std::shared_ptr<MySelfViewController> pushPage(RunningApp& app) {
    auto page = std::make_shared<MySelfViewController>();
    page->setHidesBottomBarWhenPushed(true);
    // The page is pushed without animation (false).
    meStack(app).pushViewController(page, false);
    return page;
}

// From the member's answer being released to the page's first frame painted at 2x:
// parse, 300 album entries and their lists, the page built on the games tab.
void BM_MyPageAnswerToFirstFrame(benchmark::State& state) {
    RunningApp app;
    if (!launch(app)) {
        state.SkipWithError("no member record");
        app.tearDown();
        return;
    }
    auto window = app.window();
    // One surface is made before the loop, reused for every paint, and destroyed after it.
    cairo_surface_t* surface = windowSurface(*window);
    for (auto _ : state) {
        // This setup is untimed. The member GET is held, a new page is pushed, and pending work is
        // run until the service has received its request. Timing resumes just before release, so
        // the measured span starts when the answer is let through.
        state.PauseTiming();
        app.service().hold("GET", "/v2/members/1001");
        auto page = pushPage(app);
        app.runPending();
        app.service().waitForRequests("GET", "/v2/members/1001");
        state.ResumeTiming();
        app.service().release("GET", "/v2/members/1001");
        // Pending work is polled until all 300 album entries are in the page's lists. Only then
        // are the window laid out and painted.
        while (MySelfViewControllerTestApi(*page).lists().album.size() !=
               static_cast<std::size_t>(kPhotos))
            app.runPending();
        window->layoutTree();
        // Painted at scale 2.
        Painter::paintInto(surface, *window, 2);
        // The pop, settle and service clear are untimed, so each iteration starts from the stack
        // it had before its push.
        state.PauseTiming();
        meStack(app).popViewController(false);
        app.settle();
        app.service().clear();
        state.ResumeTiming();
    }
    cairo_surface_destroy(surface);
    app.tearDown();
}
BENCHMARK(BM_MyPageAnswerToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of scrolling the album of 300 tiles: move, lay out, paint at 2x.
void BM_MyPageAlbumScrollFrame(benchmark::State& state) {
    RunningApp app;
    if (!launch(app)) {
        state.SkipWithError("no member record");
        app.tearDown();
        return;
    }
    auto page = pushPage(app);
    app.settle();
    // The || operators short-circuit, so the album view is queried only after the tap succeeds,
    // and its count only once it exists.
    if (!app.tap("相册") || !MySelfViewControllerTestApi(*page).albumView() ||
        MySelfViewControllerTestApi(*page).albumView()->numberOfItems(0) != kPhotos) {
        state.SkipWithError("no album of 300");
        app.tearDown();
        return;
    }
    auto window = app.window();
    auto album = MySelfViewControllerTestApi(*page).albumView();
    std::size_t tiles = 0;
    // The callback runs inside the scroll helper, and tiles keeps the largest visible-cell count
    // seen over all frames.
    scrollFrameEachIteration(state, *window, *album,
                             [&] { tiles = std::max(tiles, album->visibleCells().size()); });
    state.counters["most_tiles_shown"] = static_cast<double>(tiles);
    app.tearDown();
}
BENCHMARK(BM_MyPageAlbumScrollFrame)->Unit(benchmark::kMillisecond);

// A library of 100 photos of 1,000 x 750 (PNG files in the app's home).
std::vector<PickedMediaInfo> libraryOf100(const std::string& home) {
    const std::filesystem::path folder = std::filesystem::path(home) / "library";
    // create_directories succeeds when the folder already exists, so repeated calls reuse it.
    std::filesystem::create_directories(folder);
    // A single gradient is drawn once and written to 100 files, so every photo holds the same
    // pixels under a different name.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 750);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 1000, 750);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.9, 0.4, 0.1);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.3, 0.8);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    std::vector<PickedMediaInfo> picked;
    for (int i = 0; i < kUploads; ++i) {
        PickedMediaInfo info;
        info.name = "photo-" + std::to_string(i) + ".png";
        info.path = (folder / info.name).string();
        cairo_surface_write_to_png(surface, info.path.c_str());
        picked.push_back(info);
    }
    cairo_surface_destroy(surface);
    return picked;
}

// A size of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when unreadable.
long statusKB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 tests only for a prefix. A line like "VmRSS:    81234 kB" gives
        // 81234, because strtol skips the spaces and stops at " kB".
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return 0;
}

// Starts the resident peak again from the present size.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// 100 picked photos of 1,000 x 750: each decoded and encoded as JPEG 0.1, then the
// multipart request sent to loopback and answered. The counters tell the heap's
// peak growth against that of ten decoded photos.
void BM_UploadOf100Photos(benchmark::State& state) {
    RunningApp app;
    if (!launch(app)) {
        state.SkipWithError("no member record");
        app.tearDown();
        return;
    }
    const auto picked = libraryOf100(app.home());
    // 4 bytes per pixel: 10 × 1000 × 750 × 4 / 1024 = 29,296.875 KB, about 28.6 MB.
    const double tenDecodedKB = 10.0 * 1000 * 750 * 4 / 1024;
    long peakKB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.service().clear();
        // Untimed, malloc_trim hands free heap back to the system and the resident peak is reset.
        // The baseline RSS is then read, so the next HWM reading reflects only this iteration.
        malloc_trim(0);
        resetPeak();
        const long before = statusKB("VmRSS:");
        state.ResumeTiming();
        bool answered = false;
        // Both the success and the error callback set answered, so the check below only asks
        // whether any reply arrived.
        AlbumUpload::send(
            AlbumUpload::jpegsOf(picked), [&](const Value&) { answered = true; },
            [&](const HttpError&) { answered = true; });
        app.settle();
        state.PauseTiming();
        // Keeps the largest growth over the three iterations. For example, a baseline of 80,000 KB
        // and an HWM of 110,000 KB give 30,000 KB, reported as about 29.3 MB.
        peakKB = std::max(peakKB, statusKB("VmHWM:") - before);
        if (!answered || app.service().requests("POST", "/v2/imgs/upload").empty() ||
            app.service().requests("POST", "/v2/imgs/upload").at(0).files.size() !=
                static_cast<std::size_t>(kUploads))
            state.SkipWithError("not 100 parts answered");
        if (app.service().requests("POST", "/v2/imgs/upload").at(0).files.size() !=
            static_cast<std::size_t>(kUploads))
            state.SkipWithError("not 100 parts");
        state.ResumeTiming();
    }
    state.counters["peak_rss_growth_MB"] = static_cast<double>(peakKB) / 1024;
    state.counters["ten_decoded_photos_MB"] = tenDecodedKB / 1024;
    app.tearDown();
}
// Fixed at three iterations.
BENCHMARK(BM_UploadOf100Photos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
