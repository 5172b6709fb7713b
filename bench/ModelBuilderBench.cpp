/*
 * Measures what it costs to turn a 10,000-record JSON message list into model objects, compared
 * with parsing the same JSON alone. Both benchmarks share one JSON answer, built once. The second
 * benchmark first registers the model's nine fields by class name so that AssignToObject can build
 * the objects. It then times parsing and building separately in each iteration.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Utils/Tools/AssignToObject.h"
#include "platform/foundation/KeyValueFilling.h"

namespace {

// Both benchmarks depend on this count: the build benchmark compares it with the number of models
// built and reports items processed from it.
constexpr int kRecords = 10000;

// A system message row as the message list receives it.
class BenchMessageModel : public KeyValueFillable {
public:
    std::string className() const override { return "BenchMessageModel"; }
    // There is one field per declared key; the answer's "extra" dictionary has no field here, so
    // the builder must pass over it.
    Value msgId, msgTitle, msgContent, createTime, msgType, isRead, senderId, senderName,
        senderAvatar;
};

void declareModel() {
    // Links each key to its member so that the builder can fill records by name; this must run
    // before customModel_fromArr is asked for "BenchMessageModel".
    KeyValueFilling::declareFields<BenchMessageModel>(
        "BenchMessageModel", {{"msgId", &BenchMessageModel::msgId},
                              {"msgTitle", &BenchMessageModel::msgTitle},
                              {"msgContent", &BenchMessageModel::msgContent},
                              {"createTime", &BenchMessageModel::createTime},
                              {"msgType", &BenchMessageModel::msgType},
                              {"isRead", &BenchMessageModel::isRead},
                              {"senderId", &BenchMessageModel::senderId},
                              {"senderName", &BenchMessageModel::senderName},
                              {"senderAvatar", &BenchMessageModel::senderAvatar}});
}

// The answer's bytes: 10,000 dictionaries of 10 keys, one of them undeclared.
const Bytes& answerBytes() {
    // Built on the first call and kept, so generating and serialising the list stays outside every
    // timed loop.
    static const Bytes bytes = [] {
        Value list = Value::array();
        for (int i = 0; i < kRecords; ++i) {
            list.append(Value::dictionary(
                {{"msgId", 500000 + i},
                 {"msgTitle", "战队邀请通知 #" + std::to_string(i)},
                 {"msgContent",
                  "星耀电竞俱乐部邀请你加入战队「夜枭」参加周末城市联赛，请在48小时内处理。"},
                 {"createTime", "2026-12-" + std::to_string(1 + i % 28) + " 20:15:00"},
                 {"msgType", i % 4},
                 {"isRead", i % 3 == 0 ? "1" : "0"},
                 {"senderId", std::to_string(10000 + i % 977)},
                 {"senderName", "队长" + std::to_string(i % 977)},
                 {"senderAvatar",
                  "http://img.example.com/avatar/" + std::to_string(i % 977) + ".jpg"},
                 {"extra", Value::dictionary({{"teamId", i % 50}, {"gameId", 3}})}}));
        }
        const std::string text = list.toJson();
        return Bytes(text.begin(), text.end());
    }();
    return bytes;
}

void BM_BareJsonParse(benchmark::State& state) {
    const Bytes& bytes = answerBytes();
    for (auto _ : state) {
        Value answer = Value::parseJson(bytes);
        benchmark::DoNotOptimize(answer);
    }
    // Bytes per second come from the iteration count times the answer's size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

// Parse and build; the counters split the time and give the whole over the parse.
void BM_ParseAndBuildRecords(benchmark::State& state) {
    declareModel();
    const Bytes& bytes = answerBytes();
    using Clock = std::chrono::steady_clock;
    double parseSeconds = 0;
    double buildSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Value answer = Value::parseJson(bytes);
        const auto parsed = Clock::now();
        // The build reads only the already-parsed Value, so its time leaves parsing out.
        auto models = AssignToObject::customModel_fromArr("BenchMessageModel", answer);
        const auto built = Clock::now();
        benchmark::DoNotOptimize(models);
        if (models.size() != kRecords) {
            state.SkipWithError("records missing");
        }
        // Summed over iterations and divided by the iteration count after the loop.
        parseSeconds += std::chrono::duration<double>(parsed - start).count();
        buildSeconds += std::chrono::duration<double>(built - parsed).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["parse_ms"] = parseSeconds / runs * 1000;
    state.counters["build_ms"] = buildSeconds / runs * 1000;
    // For example, 40 ms of parsing and 60 ms of building give 2.5, so the whole job takes two and
    // a half parses.
    state.counters["whole_over_parse"] = (parseSeconds + buildSeconds) / parseSeconds;
    // Items per second count records, 10,000 per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kRecords));
}
BENCHMARK(BM_ParseAndBuildRecords)->Unit(benchmark::kMillisecond);

}  // namespace
