/*
 * Implements the home-tab harness: fixture set-up and tear-down, static builders for the club,
 * photo, member and full-record dictionaries the scripted service answers with, a launcher that
 * scripts one club record and starts the app, and loops that run the main run loop until work
 * settles. SetUp runs the base set-up before preparing the launcher, and TearDown opens the answer
 * gate before the base tears down. The builders return fresh Values each call, so tests may change
 * them freely.
 */
#include "tests/app/clubs/HomeHarness.h"

#include <chrono>

#include "platform/foundation/RunLoop.h"

void HomeHarness::SetUp() {
    AppHarness::SetUp();
    // The launcher is prepared only once the base fixture exists, so start() in a test always
    // finds it ready.
    launcher.prepare();
}

void HomeHarness::TearDown() {
    // An answer still held back would keep the service from stopping.
    gate.openAll();
    AppHarness::TearDown();
}

Value HomeHarness::club(const std::string& id, const Value& distance, const Value& approved) {
    // Carries a key no model declares ("unknownKey"); distance and approved are added only when
    // not missing, so club("4", "", "0") keeps an empty distance while Value() leaves the key out.
    Value item = Value::dictionary({{"clubId", id},
                                    {"name", "俱乐部" + id},
                                    {"address", "上海市静安区南京西路" + id + "号"},
                                    {"thumbnail", ""},
                                    {"lat", "31.23"},
                                    {"lon", "121.47"},
                                    {"participations", "12"},
                                    {"unknownKey", "ignored"}});
    if (!distance.isMissing())
        item.set("distance", distance);
    if (!approved.isMissing())
        item.set("approved", approved);
    return item;
}

Value HomeHarness::photos(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // Not web addresses: the image cache settles them at once, nothing leaves the host.
        list.append(Value::dictionary({{"thumbnailUrl", "thumb-" + n}, {"imgUrl", "photo-" + n}}));
    }
    return list;
}

Value HomeHarness::members(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        // Member ids count up from 500, so members(8) gives ids 500 to 507 with nicknames ending 0
        // to 7.
        list.append(Value::dictionary({{"memberId", 500 + i},
                                       {"memberNickname", "队员" + std::to_string(i)},
                                       {"memberAvatar", ""}}));
    }
    return list;
}

Value HomeHarness::clubRecord() {
    Value record = Value::dictionary({{"name", "星辰电竞俱乐部"},
                                      {"avatar", ""},
                                      {"approved", "1"},
                                      {"top500", "1"},
                                      {"level", 4},
                                      {"address", "上海市静安区南京西路1266号"},
                                      {"lon", "121.452716"},
                                      {"lat", "31.228911"},
                                      {"content", "上海老牌电竞俱乐部"},
                                      {"following", "0"}});
    // Photos are numbered from 1, so photos(3) gives thumb-1 to thumb-3 with photo-1 to photo-3.
    record.set("imgs", photos(3));
    record.set("members", members(8));
    record.set("shareObj", Value::dictionary({{"shareHeader", "星辰电竞俱乐部 | Zantor"},
                                              {"shareBody", "来和我们一起打比赛"},
                                              {"thumbnailUrl", ""},
                                              {"shareUrl", "https://m.example/clubs/1024"}}));
    return record;
}

void HomeHarness::startWith(const Value& record, const std::string& id) {
    // The record is wrapped in the service envelope with code "1", and only the path for this one
    // id is scripted.
    service().answerJson("GET", "/v2/clubs/" + id,
                         Value::dictionary({{"code", "1"}, {"msg", "获取成功"}, {"data", record}}));
    // Location mode "off" sends the launch down the Shanghai fallback road.
    start("off");
    // The home tab's notice about location services is not what these tests look at.
    dismissAlerts(*this);
}

std::shared_ptr<ClubDetailsViewController> HomeHarness::openClub(const Value& id) {
    // A fresh page for each call; the id is set before the push because the push and settle let
    // its load land.
    auto page = std::make_shared<ClubDetailsViewController>();
    page->setClubId(id);
    return pushAndSettle(*this, homeStack(), page);
}

std::shared_ptr<ClubDetailsViewController> HomeHarness::startAndOpen(const Value& record) {
    startWith(record);
    return openClub();
}

Value HomeHarness::pageOfClubs(const std::string& key, const std::string& page) {
    Value clubs = Value::array({});
    for (const char* letter : {"a", "b"}) {
        // Id and name are both the paged name; the name is set again because club() prefixes it
        // with "俱乐部".
        Value item = club(pagedName(key, page, letter), "1.5", "1");
        item.set("name", pagedName(key, page, letter));
        clubs.append(item);
    }
    return clubs;
}

std::vector<std::string> HomeHarness::names(const std::vector<MoreModelPtr>& clubs) {
    std::vector<std::string> out;
    // Keeps the list order, so a page's contents can be compared with a plain vector of strings.
    for (const auto& model : clubs)
        out.push_back(model->name.string());
    return out;
}

bool HomeHarness::pumpUntil(const std::function<bool()>& done) {
    // Five seconds of real time bound the wait; past it the function returns false without running
    // the loop again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Runs what is queued, then waits up to 0.01 s for new events before checking the
        // condition again.
        RunLoop::main().runPending();
        RunLoop::main().waitForEvents(0.01);
    }
    // Once the condition holds, work it queued is drained as well before returning true.
    RunLoop::main().runUntilIdle();
    return true;
}

bool HomeHarness::pumpAnswers() {
    // Done when the main loop reports no work in flight.
    return pumpUntil([] { return RunLoop::main().workInFlight() == 0; });
}
