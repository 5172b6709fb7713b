/*
 * Times two parts of the app: searching a 1,280 × 720 frame for a QR code, with and without a code
 * in it, and painting one scroll frame of a 1,000-row check-in list. The QR benchmark builds its
 * frame once and decodes it on every iteration. The list benchmark first scripts the loopback
 * service's check-in answer and writes a signed-in member record. It then launches and settles the
 * app and hands an unpushed AttendanceController, with a getter for its table, to
 * scrollPushedListEachIteration, which expects 1,000 rows.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/device/QrDecoder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "profile/AttendanceController.h"
#include "tests/app/profile/AttendanceControllerTestApi.h"
#include "tests/support/AppHarness.h"
#include "tests/support/QrPictures.h"

namespace {

// Searching one 1,280 × 720 camera frame for a QR code (goal: under one 60 Hz
// frame, 16.7 ms). Argument 1: the frame holds a code; 0: it holds none.
void BM_QrSearchFrame(benchmark::State& state) {
    const bool withCode = state.range(0) == 1;
    const ImagePtr frame = withCode ? QrPictures::withCode("https://www.zantor.com/app", 1280, 720)
                                    : QrPictures::blank(1280, 720);
    for (auto _ : state) {
        auto text = QrDecoder::decode(*frame);
        // A decode that finds text in the blank frame, or finds none in the coded one, marks the
        // run skipped, so a failing search cannot pass for a fast one; break then leaves the timed
        // loop at once.
        if (text.has_value() != withCode) {
            state.SkipWithError("wrong search result");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_QrSearchFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Avatar addresses that are not web addresses settle at once with their placeholder.
Value checkIns(int count) {
    // Each row gets a distinct memberId from 3000 upward, so 1,000 rows carry ids 3000 to 3999,
    // and the rows sit under "data" beside "code" "1".
    Value rows = Value::array();
    for (int i = 0; i < count; ++i) {
        rows.append(Value::dictionary({{"memberId", std::to_string(3000 + i)},
                                       {"nickname", "签到会员" + std::to_string(i)},
                                       {"avatar", "avatar-" + std::to_string(i)},
                                       {"desc", "今天也要上分，周末约战私信我"},
                                       {"attenDate", "2026-12-13 08:00:00"}}));
    }
    return Value::dictionary({{"code", "1"}, {"data", rows}});
}

// One frame of scrolling the check-in list of 1,000 rows (goal: under 4.15 ms).
void BM_CheckInListScrollFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    // Registered before launch, so any GET of this path is answered with the 1,000 rows.
    app.service().answerJson("GET", "/v2/attendences", checkIns(1000));
    if (!AccountRecord::writeWhole(
            AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "ON"}})) {
        state.SkipWithError("no member record");
        // Without a member record the app is torn down and the location manager reset, the same
        // cleanup the other benchmarks here use.
        app.tearDown();
        LocationManager::reset();
        return;
    }
    app.launch();
    app.settle();
    // The screen is only created here; the helper pushes it, and the lambda reaches its table
    // through the test API.
    auto screen = std::make_shared<AttendanceController>();
    scrollPushedListEachIteration(
        state, app, screen,
        [](const AttendanceController& screen) {
            return AttendanceControllerTestApi(screen).tableView();
        },
        1000, "no 1,000-row check-in list");
}
BENCHMARK(BM_CheckInListScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
