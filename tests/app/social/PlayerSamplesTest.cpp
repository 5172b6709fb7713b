/*
 * Cross-checks the bundled sample answers against each other. Every route in routes.d/members.json
 * must point to an answer with code "1", and each GET profile must carry the member id its path
 * names. Profiles are keyed by the text after "/v2/members/", with "*" as the catch-all, whose id
 * goes unchecked. The collected profiles must then cover every member that the club sample and the
 * player tab samples list.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/foundation/Value.h"
#include "profile/MemberProfileRecord.h"
#include "tests/support/SampleFiles.h"

namespace {

constexpr const char* kMembersPrefix = "/v2/members/";

}  // namespace

// Every member the club page and the player tab list, the sample member among
// them, opens a profile of his own; each has game banners and six photos but one,
// which has none.
TEST(PlayerSamplesTest, ProfilesMatchTheirRoutesAndTheMembersThatOpenThem) {
    const Value routes = sample_files::json("routes.d/members.json");
    ASSERT_TRUE(routes.isArray());
    std::map<std::string, MemberProfileRecord> profiles;
    for (const Value& route : routes.items()) {
        const std::string path = route["path"].string();
        SCOPED_TRACE(path);
        const Value answer = sample_files::json(route["file"].string());
        ASSERT_TRUE(answer.isDictionary());
        EXPECT_EQ(answer["code"].text(), "1");
        if (route["method"].string() != "GET")
            continue;
        const auto record = MemberProfileRecord::fromAnswer(answer);
        // A path of "/v2/members/1001" gives the key "1001"; the prefix length is cut off every
        // path.
        const std::string id = path.substr(std::string(kMembersPrefix).size());
        if (id != "*") {
            EXPECT_EQ(record.memberIdText(), id);
        }
        profiles[id] = record;
    }
    ASSERT_TRUE(profiles.count("*"));

    // Exactly one profile, the catch-all included, may fill neither games nor album. Every other
    // profile must list six photos and a thumbnail for each game.
    int bare = 0;
    for (const auto& [id, record] : profiles) {
        SCOPED_TRACE(id);
        MemberProfileLists lists;
        lists.fill(record);
        if (lists.games.empty() && lists.album.empty()) {
            ++bare;
            continue;
        }
        EXPECT_EQ(lists.album.size(), 6u);
        for (const auto& game : lists.games) {
            EXPECT_FALSE(game->gameThumbnailUrl.text().empty());
        }
    }
    EXPECT_EQ(bare, 1);

    const Value club = sample_files::json("clubdetail/club-1024.json")["data"];
    int listed = 0;
    for (const Value& member : club["members"].items()) {
        ++listed;
        EXPECT_TRUE(profiles.count(member["memberId"].text())) << member["memberId"].text();
    }
    EXPECT_GT(listed, 0);
    // The player tab's rows open the profile with their own nickname.
    int players = 0;
    for (const Value& route : sample_files::json("routes.d/players.json").items()) {
        const Value answer = sample_files::json(route["file"].string());
        // Player answers come either as a bare array or wrapped in a "data" field, and both shapes
        // are read here.
        const Value rows = answer.isArray() ? answer : answer["data"];
        for (const Value& row : rows.items()) {
            ++players;
            const std::string id = row["memberId"].text();
            ASSERT_TRUE(profiles.count(id)) << id;
            // The nicknames must agree, so a row opens a profile that carries the name the row
            // lists.
            EXPECT_EQ(profiles[id].nickname(), row["nickname"].text()) << id;
        }
    }
    EXPECT_GT(players, 0);
    EXPECT_TRUE(profiles.count("1001")) << "the sample member";
}
