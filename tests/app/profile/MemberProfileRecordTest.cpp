#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AssignToObject.h"
#include "profile/MemberProfileRecord.h"
#include "profile/SelfActiveModel.h"
#include "profile/SelfModel.h"

namespace {

Value json(const std::string& text) {
    return Value::parseJson(text);
}

TEST(MemberProfileRecordTest, NameLineShowsMaleOnlyForM) {
    struct Case {
        std::string record;
        std::string nameLine;
    };
    const Case cases[] = {
        {R"({"nickname": "小明", "gender": "m"})", "小明   男"},
        {R"({"nickname": "小红", "gender": "f"})", "小红   女"},
        {R"({"nickname": "阿杰", "gender": ""})", "阿杰   女"},
        {R"({"nickname": "阿杰"})", "阿杰   女"},
        {R"({"nickname": "阿杰", "gender": null})", "阿杰   女"},
        {R"({"nickname": null, "gender": "M"})", "   女"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemberProfileRecord(json(c.record)).nameLine(), c.nameLine) << c.record;
    }
}

TEST(MemberProfileRecordTest, CountsTextShowsNumbersAndTextsAndNothingForAbsentCounts) {
    struct Case {
        std::string record;
        std::string counts;
    };
    const Case cases[] = {
        {R"({"fans": 12, "followings": "3"})", "粉丝:12   |    关注:3"},
        {R"({"fans": "0", "followings": 0})", "粉丝:0   |    关注:0"},
        {R"({})", "粉丝:   |    关注:"},
        {R"({"fans": null, "followings": null})", "粉丝:   |    关注:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemberProfileRecord(json(c.record)).countsText(), c.counts) << c.record;
    }
}

TEST(MemberProfileRecordTest, FollowingCountsWhenItsTextIsOne) {
    struct Case {
        std::string record;
        bool following;
    };
    const Case cases[] = {
        {R"({"following": "1"})", true},
        {R"({"following": 1})", true},
        {R"({"following": "0"})", false},
        {R"({"following": true})", true},
        {R"({})", false},
        {R"({"following": null})", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MemberProfileRecord(json(c.record)).isFollowing(), c.following) << c.record;
    }
}

TEST(MemberProfileRecordTest, KeepsTheAnswersDataAndAnEmptyDictionaryForAnythingElse) {
    const auto record = MemberProfileRecord::fromAnswer(
        json(R"({"code": "1", "data": {"memberId": 42, "nickname": "小明", "extra": [1]}})"));
    EXPECT_EQ(record.memberIdText(), "42");
    EXPECT_EQ(record.nickname(), "小明");
    EXPECT_EQ(record["extra"].size(), 1u);

    for (const char* answer : {R"({"data": [1, 2]})", R"({"data": null})", R"([])", "not json"}) {
        const auto empty = MemberProfileRecord::fromAnswer(json(answer));
        EXPECT_TRUE(empty.isEmpty()) << answer;
        EXPECT_TRUE(empty.dictionary().isDictionary()) << answer;
        EXPECT_EQ(empty.memberIdText(), "") << answer;
        EXPECT_EQ(empty.nameLine(), "   女") << answer;
    }
}

TEST(MemberProfileRecordTest, ListsFollowTheArraysOrderAndStayParallel) {
    MemberProfileLists lists;
    lists.fill(MemberProfileRecord(json(R"({
        "accounts": [
            {"accountName": "影流之主", "gameName": "英雄联盟", "gameServerName": "艾欧尼亚",
             "gameThumbnailUrl": "http://x/lol.png", "gameId": 7, "rank": "钻石"},
            "not an object",
            {"accountName": null}
        ],
        "imgs": [
            {"imgId": 11, "imgUrl": "http://x/1.png", "imgThubnailUrl": "http://x/1s.png"},
            {"imgUrl": "http://x/no-id.png"},
            {"imgId": "12", "imgUrl": "http://x/2.png"},
            {"imgId": 99},
            {"imgId": 13, "imgUrl": null},
            7,
            {"imgId": "14", "imgUrl": "http://x/3.png"}
        ]})")));

    ASSERT_EQ(lists.games.size(), 2u);
    EXPECT_EQ(lists.games[0]->accountName.text(), "影流之主");
    EXPECT_EQ(lists.games[0]->gameName.text(), "英雄联盟");
    EXPECT_EQ(lists.games[0]->gameServerName.text(), "艾欧尼亚");
    EXPECT_EQ(lists.games[0]->gameThumbnailUrl.text(), "http://x/lol.png");
    EXPECT_EQ(lists.games[1]->accountName.text(), "");

    EXPECT_EQ(*lists.photoUrls,
              (std::vector<std::string>{"http://x/1.png", "http://x/2.png", "http://x/3.png"}));
    EXPECT_EQ(*lists.photoIds, (std::vector<std::string>{"11", "12", "14"}));
    ASSERT_EQ(lists.album.size(), 3u);
    EXPECT_EQ(lists.album[0]->imgThubnailUrl.text(), "http://x/1s.png");
    EXPECT_EQ(lists.album[2]->imgUrl.text(), "http://x/3.png");
}

TEST(MemberProfileRecordTest, ANewFillRefillsTheSharedPhotoListsInPlace) {
    MemberProfileLists lists;
    lists.fill(MemberProfileRecord(json(R"({"imgs": [{"imgId": 1, "imgUrl": "a"}]})")));
    const auto urls = lists.photoUrls;
    const auto ids = lists.photoIds;

    for (const char* record :
         {R"({"imgs": [{"imgId": 2, "imgUrl": "b"}, {"imgId": 3, "imgUrl": "c"}]})",
          R"({"imgs": "none", "accounts": {"accountName": "x"}})", R"({})"}) {
        lists.fill(MemberProfileRecord(json(record)));
        EXPECT_EQ(lists.photoUrls, urls) << record;
        EXPECT_EQ(lists.photoIds, ids) << record;
        EXPECT_EQ(urls->size(), lists.album.size()) << record;
        EXPECT_EQ(ids->size(), lists.album.size()) << record;
    }
    EXPECT_TRUE(urls->empty());
    EXPECT_TRUE(lists.games.empty());
}

TEST(MemberProfileRecordTest, SummaryAndActivityModelsIgnoreKeysTheyDoNotDeclare) {
    const auto summary = SelfModel::fromDictionary(
        json(R"({"nickname": "小明", "points": 300, "age": null, "unknown": "x", "gender": "m"})"));
    EXPECT_EQ(summary->nickname.text(), "小明");
    EXPECT_EQ(summary->points.text(), "300");
    EXPECT_EQ(summary->gender.text(), "m");
    EXPECT_EQ(summary->age.text(), "");
    EXPECT_TRUE(summary->memberId.isNone());

    SelfActiveModel::registerKeys();
    SelfActiveModel activity;
    KeyValueFilling::fill(activity, json(R"({"title": "挑战赛", "memberId": 3})"));
    EXPECT_TRUE(AssignToObject::dictionaryWithModel(activity).empty());
    EXPECT_TRUE(
        AssignToObject::customModel_fromArr("SelfActiveModel", json(R"([{"title": 1}])")).size() ==
        1);
}

}  // namespace
