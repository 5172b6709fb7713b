#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/HostileSamples.h"
#include "tests/support/EncodedPictures.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/FrameworkPages.h"

// Budgets for web pages, tried as a user meets them: the app's own program, headless,
// against the sample service whose event description is the page under test, its
// pictures coming from a scripted service. Reported as for the other hostile answers
// (bench/HostileSamples.h): peak memory, time, their ratios to the goals (500 MB,
// 60 s) and whether the screen showed what it should.

namespace {

constexpr int kPictures = 200;
constexpr int kPhotoSide = 4096;
constexpr int kPhotoKinds = 4;

enum class PhotoKind { Rgb, CmykProgressive };

// One line of a photo-like picture: soft light, a few round shapes and the grain of
// a phone's sensor, so that it takes a photo's bytes and decoding time.
void photoLine(int y, int seed, int components, std::vector<JSAMPLE>& line) {
    std::uint32_t grain = 0x9E3779B9u * static_cast<std::uint32_t>(y + 1 + seed * 7919);
    for (int x = 0; x < kPhotoSide; ++x) {
        grain ^= grain << 13;
        grain ^= grain >> 17;
        grain ^= grain << 5;
        const int noise = static_cast<int>(grain % 24) - 12;
        const int cx = x - kPhotoSide / 2 - seed * 300;
        const int cy = y - kPhotoSide / 2;
        const bool inShape = (cx * cx + cy * cy) % (kPhotoSide * 200) < kPhotoSide * 60;
        const int rgb[3] = {60 + x * 150 / kPhotoSide + (inShape ? 40 : 0),
                            90 + y * 120 / kPhotoSide, 180 - x * 90 / kPhotoSide + seed * 10};
        JSAMPLE* out = &line[static_cast<std::size_t>(x * components)];
        for (int c = 0; c < 3; ++c) {
            const int value = std::clamp(rgb[c] + noise, 0, 255);
            out[c] = static_cast<JSAMPLE>(components == 4 ? 255 - value : value);
        }
        if (components == 4)
            out[3] = static_cast<JSAMPLE>(std::clamp(30 + noise, 0, 255));
    }
}

// A 4096 x 4096 photo, as a phone saves it (RGB, baseline) or as print shops and
// some editors do (CMYK, progressive).
std::string encodePhoto(int seed, PhotoKind kind) {
    using encoded_pictures::JpegLayout;
    const JpegLayout layout =
        kind == PhotoKind::CmykProgressive ? JpegLayout::ProgressiveCmyk : JpegLayout::Baseline;
    return encoded_pictures::jpeg(kPhotoSide, kPhotoSide, layout, 88,
                                  [seed](int y, int components, std::vector<JSAMPLE>& line) {
                                      photoLine(y, seed, components, line);
                                  });
}

// The photo made a file of its own: a comment after its start holds the number.
std::string numbered(const std::string& photo, int number) {
    const std::string text = "photo " + std::to_string(number);
    std::string comment("\xFF\xFE", 2);
    comment += static_cast<char>((text.size() + 2) >> 8);
    comment += static_cast<char>((text.size() + 2) & 0xFF);
    return photo.substr(0, 2) + comment + text + photo.substr(2);
}

// The event's description is a schedule over 200 pictures shown 8 x 8, each its own
// 4096 x 4096 photo of this kind: they decode at the size shown, once, within the one
// budget of decoded pictures, the page drawn as they come and once more at the end.
void runPhotoPage(benchmark::State& state, PhotoKind kind) {
    auto photos = std::make_shared<std::vector<std::string>>();
    for (int seed = 0; seed < kPhotoKinds; ++seed)
        photos->push_back(encodePhoto(seed, kind));
    FakeWebService pictures;
    std::string page = "<h3>赛程</h3><p>";
    for (int i = 0; i < kPictures; ++i) {
        const std::string path = "/photos/" + std::to_string(i) + ".jpg";
        pictures.answer("GET", path, [photos, i](const RecordedRequest&) {
            return Reply{200, numbered((*photos)[i % kPhotoKinds], i), "image/jpeg", {}};
        });
        page += "<img width=\"8\" height=\"8\" src=\"" + pictures.url(path) + "\">";
    }
    page += "</p>";
    state.counters["photo_mb"] = static_cast<double>(photos->front().size()) / (1024 * 1024);
    const HostileSamples samples("events/event-31.json", withValue("content", page));
    runCase(state, samples, std::string(kToEventDescription) + "frame\n", "赛程");
}

void BudgetEventPagePhotos(benchmark::State& state) {
    runPhotoPage(state, PhotoKind::Rgb);
}
BENCHMARK(BudgetEventPagePhotos)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BudgetEventPageCmykProgressivePhotos(benchmark::State& state) {
    runPhotoPage(state, PhotoKind::CmykProgressive);
}
BENCHMARK(BudgetEventPageCmykProgressivePhotos)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A page of 777 bytes: one selector of seven descendant steps over 60 nested blocks,
// which the engine's matching would try through every choice of ancestors. The page
// shows the web view's failure, and the app answers: back on the event, it shows it.
void BudgetBacktrackingSelectorPage(benchmark::State& state) {
    std::string page = "<style>x div div div div div div div{color:red}</style><h3>赛程</h3>";
    for (int i = 0; i < 60; ++i)
        page += "<div>";
    page += "深";
    for (int i = 0; i < 60; ++i)
        page += "</div>";
    state.counters["page_bytes"] = static_cast<double>(page.size());
    const HostileSamples samples("events/event-31.json", withValue("content", page));
    runCase(state, samples, std::string(kToEventDescription) + "frame\nback\nsettle\n", "比赛详情");
}
BENCHMARK(BudgetBacktrackingSelectorPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Markup the parser would build without end, as the event's description: its work is
// counted as it builds and stopped at its budget, the tree kept to its depth. The
// screen shows the description's heading.
void runParserPage(benchmark::State& state, const std::string& markup) {
    const std::string page = "<h3>赛程</h3>" + markup;
    state.counters["page_kb"] = static_cast<double>(page.size()) / 1024;
    const HostileSamples samples("events/event-31.json", withValue("content", page));
    runCase(state, samples, std::string(kToEventDescription) + "frame\n", "赛程");
}

// "<div></x>" 10,000 times (90 KB): end tags the parser ignores close nothing, so that
// it builds 10,000 levels.
void BudgetIgnoredEndTagsPage(benchmark::State& state) {
    std::string markup;
    for (int i = 0; i < 10000; ++i)
        markup += "<div></x>";
    runParserPage(state, markup);
}
BENCHMARK(BudgetIgnoredEndTagsPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// 60 formatting tags of their own left open in a paragraph, then 40,000 paragraphs
// (320 KB): the parser opens the 60 again in each, 2.4 million elements.
void BudgetReopenedFormattingPage(benchmark::State& state) {
    std::string markup = "<p>";
    for (int i = 0; i < 60; ++i)
        markup += "<b class=\"b" + std::to_string(i) + "\">";
    markup += "</p>";
    for (int i = 0; i < 40000; ++i)
        markup += "<p>x</p>";
    runParserPage(state, markup);
}
BENCHMARK(BudgetReopenedFormattingPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// Ordinary pages and a hostile word, side by side, as the event's description: the
// page shows, and back on the event the app answers at once. Each page's styling and
// layout are measured against the processor time they take.
void runShownPage(benchmark::State& state, const std::string& page) {
    state.counters["page_kb"] = static_cast<double>(page.size()) / 1024;
    const HostileSamples samples("events/event-31.json", withValue("content", page));
    runCase(state, samples, std::string(kToEventDescription) + "frame\ndump\nback\nsettle\n",
            "赛程");
}

// 600 rows of a schedule (4,300 elements) on a framework's style sheet of 3,700
// selectors (140 KB).
void BudgetFrameworkStyleSheetPage(benchmark::State& state) {
    runShownPage(state, FrameworkPages::announcement(600));
}
BENCHMARK(BudgetFrameworkStyleSheetPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// The same schedule without a style sheet.
void BudgetPlainPage(benchmark::State& state) {
    runShownPage(state, "<h3>赛程</h3>" + FrameworkPages::schedule(600));
}
BENCHMARK(BudgetPlainPage)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// One word of four scripts ("aЯαא" again and again, no space) of this many KB: the
// text library makes a run of each script, so that a word is measured and painted in
// pieces. A page is read up to 1 MB: the word of 1 MB shows its start.
void BudgetMixedScriptWordPage(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024;
    std::string word;
    while (word.size() < bytes)
        word += "aЯαא";
    runShownPage(state, "<h3>赛程</h3><p>" + word + "</p>");
}
BENCHMARK(BudgetMixedScriptWordPage)
    ->Arg(100)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
