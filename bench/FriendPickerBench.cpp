#include <benchmark/benchmark.h>

#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/OVUtils.h"
#include "app/MainViewController.h"
#include "bench/HomeInShanghai.h"
#include "bench/WindowPaint.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "teams/SelectMembersViewController.h"
#include "tests/app/teams/SelectMembersViewControllerTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

// Avatar addresses that are not web addresses settle at once with their placeholder.
Value friends(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        list.append(Value::dictionary(
            {{"memberId", i % 2 ? Value(2000 + i) : Value(std::to_string(2000 + i))},
             {"nickname", "好友" + std::to_string(i)},
             {"avatarUrl", "avatar-" + std::to_string(i)}}));
    }
    return list;
}

// One frame of scrolling the invitation picker over 1,000 friends of the friend
// file, which the picker reads for its row count and for every row it shows.
void BM_FriendPickerScrollFrame(benchmark::State& state) {
    RunningApp app;
    setUpHomeInShanghai(app);
    app.launch();
    app.settle();
    if (!FriendListFile::write(friends(1000))) {
        state.SkipWithError("the friend file was not written");
        app.tearDown();
        return;
    }
    auto picker = std::make_shared<SelectMembersViewController>();
    picker->setTeamId("88");
    scrollPushedListEachIteration(
        state, app, picker,
        [](const SelectMembersViewController& screen) {
            return SelectMembersViewControllerTestApi(screen).tableView();
        },
        1000, "no 1,000-row friend list");
}
BENCHMARK(BM_FriendPickerScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
