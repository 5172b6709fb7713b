#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "bench/HostileSamples.h"
#include "platform/render/Image.h"
#include "tests/support/EncodedPictures.h"
#include "tests/support/FakeWebService.h"

// Pages whose work grows with their pictures, tried as a user meets them: the app's own
// program, headless, on the event description whose page is under test, its pictures
// from a scripted service. Reported as for the other hostile answers (peak memory,
// time, their ratios to the goals of hostile answers), with their ratios to the goals
// of these pages (150 MB, 5 s) and whether the page showed whole.

namespace {

constexpr double kPageGoalBytes = 150.0 * 1024 * 1024;
constexpr double kPageGoalSeconds = 5;

// Runs the road to the page and reports it against the page's goals too; `pictures`
// served every picture when `fetched` of them were asked for.
void runPage(benchmark::State& state, const std::string& page, const std::string& shows,
             const FakeWebService& pictures, std::size_t fetched) {
    const HostileSamples samples("events/event-31.json", withValue("content", page));
    runCase(state, samples, std::string(kToEventDescription) + "frame\n", shows);
    const double peak = state.counters["peak_rss_mb"] * 1024 * 1024;
    state.counters["page_memory_goal_ratio"] = peak / kPageGoalBytes;
    state.counters["page_time_goal_ratio"] = state.counters["seconds"] / kPageGoalSeconds;
    state.counters["pictures_fetched"] = static_cast<double>(pictures.requests().size());
    state.counters["whole"] =
        state.counters["shown"] > 0 && pictures.requests().size() == fetched ? 1 : 0;
}

// A gallery of 400 floated boxes, each a photo (640 x 480, its own address) and its
// caption, laid out again as the photos come: it shows whole, however many came.
void BudgetGalleryPage(benchmark::State& state) {
    constexpr int kBoxes = 400;
    const auto photo = std::make_shared<std::string>(
        encoded_pictures::jpeg(640, 480, encoded_pictures::JpegLayout::Baseline));
    FakeWebService pictures;
    std::string page =
        "<style>.g{float:left;width:110px;margin:4px}.g img{width:110px}"
        ".g p{margin:2px 0;font-size:12px}</style><h3>赛程</h3>";
    for (int i = 0; i < kBoxes; ++i) {
        const std::string path = "/gallery/" + std::to_string(i) + ".jpg";
        pictures.answer("GET", path, [photo](const RecordedRequest&) {
            return Reply{200, *photo, "image/jpeg", {}};
        });
        page += "<div class=\"g\"><img src=\"" + pictures.url(path) + "\"><p>第" +
                std::to_string(i + 1) + "张 决赛现场</p></div>";
    }
    runPage(state, page, "第1张 决赛现场", pictures, kBoxes);
}
BENCHMARK(BudgetGalleryPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// A 4096 x 4096 picture of soft light, as a phone's screenshot or a drawing is saved.
std::string softPicture(bool png) {
    constexpr int kSide = 4096;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* light =
        cairo_pattern_create_radial(kSide / 3.0, kSide / 3.0, 0, kSide / 2.0, kSide / 2.0, kSide);
    cairo_pattern_add_color_stop_rgb(light, 0, 0.95, 0.85, 0.6);
    cairo_pattern_add_color_stop_rgb(light, 1, 0.1, 0.2, 0.5);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    cairo_destroy(cr);
    const Image image(surface, 1, "");
    const Bytes bytes = png ? image.pngBytes() : image.jpegBytes(0.85);
    return std::string(bytes.begin(), bytes.end());
}

// One 4096 x 4096 picture shown 300 times at 40 sizes: it decodes once, at the
// largest, and the smaller sizes come from it.
void runOnePictureAtManySizes(benchmark::State& state, bool png) {
    constexpr int kShown = 300;
    constexpr int kSizes = 40;
    const auto picture = std::make_shared<std::string>(softPicture(png));
    state.counters["picture_mb"] = static_cast<double>(picture->size()) / (1024 * 1024);
    FakeWebService pictures;
    const std::string path = png ? "/pictures/one.png" : "/pictures/one.jpg";
    const std::string type = png ? "image/png" : "image/jpeg";
    pictures.answer("GET", path, [picture, type](const RecordedRequest&) {
        return Reply{200, *picture, type, {}};
    });
    std::string page = "<h3>赛程</h3><p>";
    for (int i = 0; i < kShown; ++i) {
        const std::string side = std::to_string(16 + 2 * (i % kSizes));
        page += "<img width=\"" + side + "\" height=\"" + side + "\" src=\"" + pictures.url(path) +
                "\">";
    }
    page += "</p><p>完</p>";
    runPage(state, page, "赛程", pictures, 1);
}

void BudgetOnePngAtManySizesPage(benchmark::State& state) {
    runOnePictureAtManySizes(state, true);
}
BENCHMARK(BudgetOnePngAtManySizesPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetOneJpegAtManySizesPage(benchmark::State& state) {
    runOnePictureAtManySizes(state, false);
}
BENCHMARK(BudgetOneJpegAtManySizesPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
