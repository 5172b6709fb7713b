/*
 * Measures the in-app web view on a generated article of about 200 KB with 50 PNG pictures, all
 * served by a scripted local service. ArticleService builds the page, style sheet and pictures,
 * Screen hosts a 375 x 667 window holding the web view, and runUntilLoaded pumps the main run loop
 * until loading ends. Three benchmarks follow: load to first paint, one scrolled frame of the
 * loaded page, and the heap taken by a parsed, laid-out document. The two web view benchmarks
 * reset the platform at their start and end, and both build their service and screen outside the
 * timed loop.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/WindowPaint.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/web/WebDocument.h"
#include "platform/web/WebView.h"
#include "tests/support/FakeWebService.h"

namespace {

constexpr int kPictures = 50;
constexpr std::size_t kPageBytes = 200 * 1024;

// Encodes a flat-coloured 320 x 180 PNG whose red and green come from index mod 5 and mod 7: index
// 3 gives (0.6, 0.43, 0.5) and index 8 gives (0.6, 0.14, 0.5). Colours repeat every 35 indices, so
// pictures 0 and 35 have the same bytes.
std::string pictureBytes(int index) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 180);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, (index % 5) / 5.0, (index % 7) / 7.0, 0.5);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string png;
    // The stream callback appends each chunk to the string passed as closure and reports success
    // every time, so the whole PNG collects in `png`.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    return png;
}

// A 200 KB article: headings, paragraphs of Chinese text, lists, tables and 50
// pictures, with a style sheet.
std::string articlePage() {
    std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>赛事</title>"
        "<link rel=\"stylesheet\" href=\"page.css\"></head><body>";
    const std::string paragraph =
        "<p>春季城市联赛面向全国所有战队开放报名，比赛项目包括英雄联盟、王者荣耀和绝地求生。"
        "每支战队可选择就近的认证俱乐部作为比赛场馆，线上海选之后，各城市的前八名战队将进入"
        "城市赛，城市冠军晋级总决赛。Teams sign up online and play at a club near them.</p>";
    int section = 0;
    // Adds whole sections until the text reaches kPageBytes, so the page can overshoot by up to
    // one section. Only sections 0 to 49 get a picture, referring to img/0.png to img/49.png
    // relative to the page; later sections carry none.
    while (html.size() < kPageBytes) {
        html += "<h2>第" + std::to_string(section + 1) + "节</h2>";
        if (section < kPictures)
            html += "<img src=\"img/" + std::to_string(section) + ".png\">";
        html += paragraph + paragraph;
        html += "<ul><li>实名认证</li><li>替补名单</li><li>签到时间</li></ul>";
        html +=
            "<table><tr><th>阶段</th><th>时间</th></tr><tr><td>海选</td><td>3月</td></tr>"
            "</table><p><a href=\"next.html\">下一页</a></p>";
        ++section;
    }
    return html + "</body></html>";
}

// Answers /a/page.html, /a/page.css and /a/img/N.png, the paths the page's relative links resolve
// to under /a/. `url` is the absolute address to load. Construction encodes all 50 pictures, so it
// runs before the timed loops.
struct ArticleService {
    FakeWebService service;
    std::string url;

    ArticleService() {
        service.answer("GET", "/a/page.html", 200, articlePage(), "text/html; charset=utf-8");
        service.answer("GET", "/a/page.css", 200,
                       "body{font-size:15px;line-height:1.6;color:#202020}"
                       "img{width:100%}h2{color:#f60}table{width:100%}td,th{border:1px solid #ddd}",
                       "text/css");
        for (int i = 0; i < kPictures; ++i) {
            service.answer("GET", "/a/img/" + std::to_string(i) + ".png", 200, pictureBytes(i),
                           "image/png");
        }
        url = service.url("/a/page.html");
    }
};

// The web view fills the window below a 64-point top strip (64 + 603 = 667). Member initializers
// run before the constructor body, so both views exist when the view is added and the window is
// made key. The destructor clears the key window again.
struct Screen {
    std::shared_ptr<Window> window = make<Window>(Rect{0, 0, 375, 667});
    WebViewPtr web = make<WebView>(Rect{0, 64, 375, 603});
    Screen() {
        window->addSubview(web);
        window->makeKeyAndVisible();
    }
    ~Screen() { Application::shared().setKeyWindow(nullptr); }
};

// Drains pending work first, then, while the view reports loading, waits up to 0.05 s for events
// and drains them again. Pictures may still be arriving when it returns; callers settle those
// separately.
void runUntilLoaded(WebView& web) {
    RunLoop& loop = RunLoop::main();
    loop.runUntilIdle();
    while (web.isLoading()) {
        loop.waitForEvents(0.05);
        loop.runUntilIdle();
    }
}

// From the request to the first frame of the laid-out page (its pictures follow).
void BM_WebViewLoadToFirstPaint(benchmark::State& state) {
    PlatformReset::resetAll();
    ArticleService article;
    Screen screen;
    cairo_surface_t* surface = windowSurface(*screen.window);
    // Each timed round is request, load, layout and a 2x paint into the reused surface.
    for (auto _ : state) {
        screen.web->loadRequest(article.url);
        runUntilLoaded(*screen.web);
        screen.window->layoutTree();
        Painter::paintInto(surface, *screen.window, 2);
        state.PauseTiming();
        RunLoop::main().settle();  // the pictures of this round land outside the timing
        // Emptying the memory cache, still with timing paused, makes each round start without the
        // previous round's decoded pictures.
        ImageCache::clearMemory();
        state.ResumeTiming();
    }
    cairo_surface_destroy(surface);
    PlatformReset::resetAll();
}
BENCHMARK(BM_WebViewLoadToFirstPaint)->Unit(benchmark::kMillisecond);

// One frame while scrolling the loaded page (pictures in): move, then paint the
// window at 2x. Most frames copy painted bands; a frame that reaches a new band
// paints it, which the slowest frame shows.
void BM_WebViewScrollFrame(benchmark::State& state) {
    PlatformReset::resetAll();
    ArticleService article;
    Screen screen;
    screen.web->loadRequest(article.url);
    runUntilLoaded(*screen.web);
    // Settling after the load lets the pictures arrive before any frame is timed, so every frame
    // paints the complete page.
    RunLoop::main().settle();
    cairo_surface_t* surface = windowSurface(*screen.window);
    double offset = 0;
    double slowest = 0;
    for (auto _ : state) {
        // Each frame is also timed by hand, so the slowest single frame can be kept beside the
        // average.
        const auto start = std::chrono::steady_clock::now();
        // Moves 37 points per frame and wraps to the top once past the maximum offset: with a
        // maximum of 1000, offsets run 37, 74, ..., 999, then 1036 is over and becomes 0.
        offset += 37;
        if (offset > screen.web->maxContentOffset().y)
            offset = 0;
        screen.web->setContentOffset({0, offset});
        screen.window->layoutTree();
        Painter::paintInto(surface, *screen.window, 2);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
    }
    // The page height shows how far the scrolling ranged; the slowest frame is taken across all
    // iterations.
    state.counters["page_height"] = screen.web->contentSize().height;
    state.counters["slowest_frame_ms"] = slowest;
    cairo_surface_destroy(surface);
    PlatformReset::resetAll();
    ImageCache::clearMemory();
}
BENCHMARK(BM_WebViewScrollFrame)->Unit(benchmark::kMillisecond);

// Memory the parsed and laid-out page takes (without its pictures).
void BM_WebDocumentMemory(benchmark::State& state) {
    const std::string html = articlePage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Trimming before each reading lets the difference in in-use heap bytes (uordblks) cover
        // the document built in between; the figure of the last iteration is reported.
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        auto page = std::make_unique<WebDocument>(html, "http://127.0.0.1/a/page.html",
                                                  std::map<std::string, std::string>{},
                                                  WebDocument::Hooks{});
        page->layout(375, 603);
        // The page is still alive here, so the reading includes its parse tree and layout; it is
        // freed when the iteration ends.
        bytes = mallinfo2().uordblks - before;
        // Using the page's size keeps the compiler from dropping the document's construction.
        benchmark::DoNotOptimize(page->size());
    }
    state.counters["page_KB"] = static_cast<double>(html.size()) / 1024;
    state.counters["laid_out_KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_WebDocumentMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
