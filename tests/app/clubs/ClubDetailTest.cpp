/*
 * Builds the canned club record and opens the page from it. startWith scripts the load answer
 * before start, so the later push finds it. openClub pushes a page for an id and waits for it to
 * settle, and startAndOpen chains the two.
 */
#include "tests/app/clubs/ClubDetailTest.h"

// Item n, counting from 1, gets thumbnail thumb-n and image photo-n; three of these make the
// default strip.
Value ClubDetailTest::photos(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        // Not web addresses: the image cache settles them at once, nothing leaves the host.
        list.append(Value::dictionary({{"thumbnailUrl", "thumb-" + n}, {"imgUrl", "photo-" + n}}));
    }
    return list;
}

// Member ids start at 500, nicknames end in the 0-based index, and avatars are empty.
Value ClubDetailTest::members(int count) {
    Value list = Value::array();
    for (int i = 0; i < count; ++i) {
        list.append(Value::dictionary({{"memberId", 500 + i},
                                       {"memberNickname", "队员" + std::to_string(i)},
                                       {"memberAvatar", ""}}));
    }
    return list;
}

// The default record has approval, top 500, level 4, coordinates, three photos, eight members and
// a share card without a thumbnail, which is what the page tests assert against.
Value ClubDetailTest::clubRecord() {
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
    record.set("imgs", photos(3));
    record.set("members", members(8));
    record.set("shareObj", Value::dictionary({{"shareHeader", "星辰电竞俱乐部 | Zantor"},
                                              {"shareBody", "来和我们一起打比赛"},
                                              {"thumbnailUrl", ""},
                                              {"shareUrl", "https://m.example/clubs/1024"}}));
    return record;
}

void ClubDetailTest::startWith(const Value& record, const std::string& id) {
    // The record is wrapped under data with code "1", the form the page accepts.
    service().answerJson("GET", "/v2/clubs/" + id,
                         Value::dictionary({{"code", "1"}, {"msg", "获取成功"}, {"data", record}}));
    start("off");
    // The home tab's notice about location services is not what these tests look at.
    dismissAlerts(*this);
}

std::shared_ptr<ClubDetailsViewController> ClubDetailTest::openClub(const Value& id) {
    // The id is set before the push, since the tests above expect the load for that id once the
    // page settles.
    auto page = std::make_shared<ClubDetailsViewController>();
    page->setClubId(id);
    return pushAndSettle(*this, homeStack(), page);
}

std::shared_ptr<ClubDetailsViewController> ClubDetailTest::startAndOpen(const Value& record) {
    startWith(record);
    return openClub();
}
