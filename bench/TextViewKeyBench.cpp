#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Font.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextBoundaries.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

// A feedback text of that many KB: paragraphs of a line or two each.
std::string paragraphs(std::size_t kilobytes) {
    std::string text;
    for (int i = 1; text.size() < kilobytes * 1024; ++i)
        text +=
            "第" + std::to_string(i) + "条：比赛视频加载慢，wifi 下也要等 10 秒，希望能改进。\n";
    return text;
}

// The same length as one paragraph: words and CJK without a line end.
std::string oneParagraph(std::size_t kilobytes) {
    std::string text;
    while (text.size() < kilobytes * 1024)
        text += "比赛视频加载慢 wifi slow ";
    return text;
}

// One key in the middle of the feedback screen's text view (a character typed, then
// taken back by the next key), and the frame that shows it, at 2x as the window
// paints. Laid out and read bytes are per key: they stay the same at any length.
// What a key leaves to the run loop (the moved lines past what it lays out at once)
// runs after its frame, untimed, and is counted apart.
void keyInTextView(benchmark::State& state, const std::string& text) {
    PlatformReset::resetAll();
    auto window = make<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto view = make<TextView>(Rect{10, 10, 355, 120});
    view->setFont(Font::system(15));
    window->addSubview(view);
    view->setText(text);
    view->becomeFirstResponder();
    view->moveCaret(text.size() / 2);
    cairo_surface_destroy(Painter::paint(*view, 2));
    const std::size_t laidOut = TextLayout::bytesLaidOut();
    const std::size_t read = TextBoundaries::bytesRead();
    bool typed = false;
    std::size_t idleLaidOut = 0;
    double idleSeconds = 0;
    for (auto _ : state) {
        if (typed)
            view->deleteBackward();
        else
            view->insertText("字");
        typed = !typed;
        cairo_surface_t* frame = Painter::paint(*view, 2);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(frame));
        cairo_surface_destroy(frame);
        state.PauseTiming();
        const std::size_t before = TextLayout::bytesLaidOut();
        const auto started = std::chrono::steady_clock::now();
        RunLoop::main().runUntilIdle();
        idleSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        idleLaidOut += TextLayout::bytesLaidOut() - before;
        state.ResumeTiming();
    }
    const auto keys = static_cast<double>(state.iterations());
    state.counters["laid_out_bytes_per_key"] =
        static_cast<double>(TextLayout::bytesLaidOut() - laidOut - idleLaidOut) / keys;
    state.counters["idle_laid_out_bytes_per_key"] = static_cast<double>(idleLaidOut) / keys;
    state.counters["idle_ms_per_key"] = idleSeconds * 1000 / keys;
    state.counters["read_bytes_per_key"] =
        static_cast<double>(TextBoundaries::bytesRead() - read) / keys;
    state.SetLabel(std::to_string(state.range(0)) + " KB");
    PlatformReset::resetAll();
}

void BM_TextViewKey(benchmark::State& state) {
    keyInTextView(state, paragraphs(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_TextViewKey)->Arg(4)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// One paragraph of numbered words, as people write: a key lays out the block of it
// around the caret and the lines it moves into the next one.
void BM_TextViewKeyInWords(benchmark::State& state) {
    std::string text = "start";
    for (int i = 1; text.size() < static_cast<std::size_t>(state.range(0)) * 1024; ++i)
        text += " w" + std::to_string(10000 + i).substr(1) + " lorem ipsum";
    keyInTextView(state, text);
}
BENCHMARK(BM_TextViewKeyInWords)->Arg(4)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// The whole text one paragraph repeating a phrase: a key lays out the block of it
// around the caret, and when the phrase meets the width so that the key moves every
// later line by a character (as it does here), those lines too.
void BM_TextViewKeyInOneParagraph(benchmark::State& state) {
    keyInTextView(state, oneParagraph(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_TextViewKeyInOneParagraph)->Arg(4)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// The worst case: CJK only, every character as wide, so that a key moves every
// later line of its paragraph by a character and they are all laid out again.
void BM_TextViewKeyShiftingEveryLine(benchmark::State& state) {
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0)) * 1024)
        text += "比赛视频加载慢";
    keyInTextView(state, text);
}
BENCHMARK(BM_TextViewKeyShiftingEveryLine)->Arg(4)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
