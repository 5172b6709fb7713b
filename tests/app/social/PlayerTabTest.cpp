/*
 * Drives the player tab end to end through PlayerTabHarness by scripting member pages, tapping the
 * tab's buttons, pulling and tapping rows. It then checks the rows, the requests sent and the
 * stored position. PlayerPositionTest covers which lat and lon each load sends for each record
 * state and order. PlayerTabTest covers listing, paging, dropping the signed-in member and late
 * answers, and PlayerRowTest covers one row's texts and pictures. Table-driven tests call TearDown
 * then SetUp for each case, so every case starts from a fresh app and service.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Utils/Tools/OVUtils.h"
#include "platform/device/Geodesy.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/widgets/ProgressHud.h"
#include "social/PlayerDetailViewController.h"
#include "tests/app/social/PlayerCellTestApi.h"
#include "tests/app/social/PlayerTabHarness.h"
#include "tests/app/social/PlayerViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

using Names = std::vector<std::string>;

class PlayerTabTest : public PlayerTabHarness {};

// A null button means only the first load is checked. sentLat and sentLon are the expected query
// values, and storesFallback says whether lat and lon end up stored in the defaults.
struct PositionCase {
    const char* name;
    const char* position;  // of the record
    const char* button;    // none: the first load
    const char* order;
    const char* sentLat;
    const char* sentLon;
    bool storesFallback;
};

class PlayerPositionTest : public PlayerTabHarness {
protected:
    // The record is written after launching and before the tab opens, so the tab's first load sees
    // it. A button case then expects exactly one more request.
    void check(const PositionCase& c) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        launchApp();
        writeRecord("", c.position);
        openTab();
        // The stored lat and lon are removed before the tap, so a fallback stored by the first
        // load cannot leak into the tapped order's storage check.
        if (c.button) {
            UserDefaults::standard().removeObject("lat");
            UserDefaults::standard().removeObject("lon");
            ASSERT_TRUE(tap(c.button));
            settle();
        }
        const auto sent = loads();
        ASSERT_EQ(sent.size(), c.button ? 2u : 1u);
        // Sorting makes the check independent of query order. Exactly these four items means
        // neither userId nor accessToken is sent.
        NameValueList items = sent.back().queryItems;
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items,
                  (NameValueList{
                      {"lat", c.sentLat}, {"lon", c.sentLon}, {"order", c.order}, {"page", "1"}}))
            << "no credentials";
        EXPECT_EQ(PlayerViewControllerTestApi(*tab()).order(), c.order);
        const Value storedLat = OVUtils::objectForKey("lat");
        const Value storedLon = OVUtils::objectForKey("lon");
        if (c.storesFallback) {
            EXPECT_EQ(storedLat.text(), "31.171558");
            EXPECT_EQ(storedLon.text(), "121.388820");
        } else {
            EXPECT_TRUE(storedLat.isNone());
            EXPECT_TRUE(storedLon.isNone());
        }
    }
};

// Under distance, an empty or absent position sends the fallback and stores it. A set position is
// sent as it stands and stores nothing.
TEST_F(PlayerPositionTest, TheFirstLoadSendsTheFallbackPositionOnlyWithoutOne) {
    const PositionCase cases[] = {
        {"empty", "", nullptr, "distance", "31.171558", "121.388820", true},
        {"missing", "none", nullptr, "distance", "31.171558", "121.388820", true},
        {"set", "31.23,121.47", nullptr, "distance", "31.23", "121.47", false},
    };
    for (const auto& c : cases)
        check(c);
}

// Points and createDate send the record's position even when empty and store nothing; only a
// return to distance brings the fallback back.
TEST_F(PlayerPositionTest, TheOtherOrdersSendTheRecordsPositionAsItStands) {
    const PositionCase cases[] = {
        {"empty, points", "", "达人", "points", "", "", false},
        {"missing, newness", "none", "菜鸟", "createDate", "", "", false},
        {"set, newness", "31.23,121.47", "菜鸟", "createDate", "31.23", "121.47", false},
        {"empty, back to distance", "", "附近", "distance", "31.171558", "121.388820", true},
    };
    for (const auto& c : cases)
        check(c);
}

// On a 667-high screen the table loses 64 for navigation, 44 for the tab bar and 50 for the button
// bar, leaving 509 from y 50. The marker sits 10 in from the left of the first 125-wide button,
// 105 wide, on the bar's bottom 2 points.
TEST_F(PlayerTabTest, TheScreenListsTheRowsUnderItsButtons) {
    answerPage("distance", 1, page({{1, "甲"}, {2, "乙"}}));
    openTab();
    EXPECT_EQ(tab()->title(), "玩家");
    EXPECT_EQ(tab()->view()->backgroundColor(), Color::rgb(248, 248, 248));
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).tableView()->frame(),
              (Rect{0, 50, 375, 667 - 64 - 44 - 50}));
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).tableView()->rowHeight(), 120);
    EXPECT_TRUE(checkTableDataSource(*PlayerViewControllerTestApi(*tab()).tableView()));
    EXPECT_EQ(names(), (Names{"甲", "乙"}));
    EXPECT_FALSE(noDataShown());
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).buttonBar().marker()->frame(),
              (Rect{10, 48, 105, 2}));
    for (const char* title : {"附近", "达人", "菜鸟"})
        EXPECT_TRUE(expectText(title));
}

// Member 1001 arrives as a number on page 2. Signed in as "1001" he is dropped, so the match must
// hold across number and text, while a visitor sees him. Page 1 shows the same two rows in both
// cases.
TEST_F(PlayerTabTest, TheMemberIsTakenOutOfWhicheverPageBringsHim) {
    struct Case {
        const char* name;
        const char* member;
        Names first;
        Names after;
    };
    const Case cases[] = {
        {"signed in", "1001", {"甲", "乙"}, {"甲", "乙", "丙"}},
        {"visitor", "", {"甲", "乙"}, {"甲", "乙", "我", "丙"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        answerPage("distance", 1, page({{1, "甲"}, {2, "乙"}}));
        // The member comes as a number on page 2.
        answerPage("distance", 2, page({{1001, "我"}, {3, "丙"}}));
        launchApp();
        writeRecord(c.member, "");
        openTab();
        EXPECT_EQ(names(), c.first);
        ASSERT_FALSE(loads().empty());
        EXPECT_FALSE(loads()[0].query("userId")) << "sent without credentials";
        EXPECT_FALSE(loads()[0].query("accessToken"));
        ASSERT_TRUE(driver().pullUp());
        settle();
        EXPECT_EQ(names(), c.after);
    }
}

// A page holding only the member leaves no rows and shows the no-data picture centred on the
// screen. 187.5 square gives x (375 - 187.5) / 2 = 93.75 and y (667 - 187.5) / 2 = 239.75.
TEST_F(PlayerTabTest, APageOfOnlyTheMemberShowsTheNoDataPicture) {
    answerPage("distance", 1, Value::array({player("1001", "我")}));
    launchApp();
    writeRecord("1001", "");
    openTab();
    EXPECT_TRUE(PlayerViewControllerTestApi(*tab()).dataArr().empty());
    EXPECT_TRUE(noDataShown());
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).noDataView()->frame(),
              (Rect{93.75, 239.75, 187.5, 187.5}));
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).noDataView()->image()->name(), "no_data");
}

// A "data" envelope is unwrapped, an envelope without a list makes no rows, and array elements
// that are not records are skipped.
TEST_F(PlayerTabTest, AnswersThatAreNoListMakeNoRows) {
    struct Case {
        const char* name;
        Value answer;
        Names shown;
    };
    const Case cases[] = {
        {"envelope with a list",
         Value::dictionary({{"code", "1"}, {"data", Value::array({player(5, "戊")})}}),
         {"戊"}},
        {"envelope with a message", Value::dictionary({{"code", "0"}, {"msg", "出错"}}), {}},
        {"elements that are no records",
         Value::array({Value("x"), Value(), player(6, "己")}),
         {"己"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        answerPage("distance", 1, c.answer);
        openTab();
        EXPECT_EQ(names(), c.shown);
        EXPECT_EQ(noDataShown(), c.shown.empty());
    }
}

// The pages asked for run 1 on opening, 2 and 3 on pulls up, then 3 again, because a failed footer
// pull does not advance. A final header pull asks for 1, and its rows replace the four.
TEST_F(PlayerTabTest, PullsReplaceOrAppendAndAFailedFooterPullAsksForTheSamePageAgain) {
    answerPage("distance", 1, page({{1, "甲"}, {2, "乙"}}));
    answerPage("distance", 2, page({{3, "丙"}}));
    answerPage("distance", 3, page({{4, "丁"}}));
    openTab();
    auto pages = [this] {
        std::vector<std::string> asked;
        for (const auto& load : loads())
            asked.push_back(load.query("page").value_or(""));
        return asked;
    };

    ASSERT_TRUE(driver().pullUp());
    settle();
    EXPECT_EQ(names(), (Names{"甲", "乙", "丙"}));

    // While answers fail, the three rows stay in dataArr, the no-data picture covers them and the
    // footer stops refreshing.
    failNextAnswers(true);
    ASSERT_TRUE(driver().pullUp());
    settle();
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).dataArr().size(), 3u) << "the rows stay";
    EXPECT_TRUE(noDataShown()) << "under the picture";
    EXPECT_FALSE(PlayerViewControllerTestApi(*tab()).refreshFooter()->isRefreshing());

    failNextAnswers(false);
    ASSERT_TRUE(driver().pullUp());
    settle();
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).dataArr().size(), 4u);
    EXPECT_FALSE(noDataShown());

    ASSERT_TRUE(driver().pull());
    settle();
    EXPECT_EQ(names(), (Names{"甲", "乙"}));
    EXPECT_EQ(pages(), (Names{"1", "2", "3", "3", "1"}));
}

// A held distance pull races a points load from the second button, and both answers are released
// together. Only the points rows may land, and no spinner may remain.
TEST_F(PlayerTabTest, AButtonEmptiesTheRowsAtOnceAndAnOlderAnswerIsDropped) {
    answerPage("distance", 1, page({{1, "近一"}}));
    answerPage("points", 1, page({{2, "达一"}, {3, "达二"}}));
    openTab();
    EXPECT_EQ(names(), (Names{"近一"}));

    service().hold("GET", kMembers);
    ASSERT_TRUE(driver().pull());  // a distance load, held
    runPending();
    // Called directly because the spinner covers the buttons and would take a tap; the method
    // itself still runs.
    tab()->clickBtn2();  // the spinner covers the buttons; a caller can still choose
    runPending();
    EXPECT_TRUE(PlayerViewControllerTestApi(*tab()).dataArr().empty());
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).tableView()->numberOfRows(0), 0);
    // The second button starts at 125, and the marker keeps its 10 inset.
    EXPECT_EQ(PlayerViewControllerTestApi(*tab()).buttonBar().marker()->frame().x(), 125 + 10);
    ASSERT_TRUE(service().waitForRequests("GET", kMembers, 3));

    service().release("GET", kMembers);
    settle();
    EXPECT_EQ(names(), (Names{"达一", "达二"})) << "the distance answer came too late";
    EXPECT_EQ(ProgressHud::allHUDsForView(tab()->view()).size(), 0u) << "no spinner left";
}

// Row 1 opens the detail for member 77, pushed animated and hiding the bottom bar.
TEST_F(PlayerTabTest, ARowOpensThePlayersPage) {
    answerPage("distance", 1, page({{1, "甲"}, {77, "乙"}}));
    openTab();
    ASSERT_TRUE(tapRow(1));
    settle();
    auto detail =
        std::dynamic_pointer_cast<PlayerDetailViewController>(playerStack().topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->member(), "77");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    ASSERT_TRUE(playerStack().lastChange());
    EXPECT_EQ(*playerStack().lastChange(),
              (NavigationController::StackChange{NavigationController::StackChange::Kind::Push,
                                                 "PlayerDetailViewController", true}));
}

// font is the expected point size of the distance label for the case.
struct RowTextCase {
    const char* name;
    const char* position;
    Value activeDate;
    std::string text;
    double font;
};

// The rows' texts and pictures.
class PlayerRowTest : public PlayerTabHarness {
protected:
    // The time text is written in the same pattern as the answers' activeDate. The cases add 10
    // seconds so each one stays clear of a unit boundary, for example 5 minutes 10 seconds still
    // reads as 5 minutes.
    static std::string ago(double seconds) {
        return DateFormat::format(DateFormat::now() - seconds, "yyyy-MM-dd HH:mm:ss");
    }
    // Returns null unless exactly one row is visible, so callers can ASSERT on it.
    std::shared_ptr<PlayerCell> showOne(const Value& onePlayer, const std::string& position) {
        answerPage("distance", 1, Value::array({onePlayer}));
        launchApp();
        writeRecord("", position);
        openTab();
        auto shown = rows();
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    void checkRowText(const RowTextCase& c);
};

// The player sits at 31.23,121.48, a short way from the record's 31.23,121.47 when a position is
// set.
void PlayerRowTest::checkRowText(const RowTextCase& c) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Value one = player(1, "甲");
    one.set("lat", "31.23");
    one.set("lon", "121.48");
    one.set("activeDate", c.activeDate);
    auto cell = showOne(one, c.position);
    ASSERT_TRUE(cell);
    EXPECT_EQ(PlayerCellTestApi(*cell).distanceLabel()->text(), c.text);
    EXPECT_EQ(PlayerCellTestApi(*cell).distanceLabel()->font().size, c.font);
}

// Without a position, the label shows the activity alone in font 13, and an unreadable time leaves
// it empty.
TEST_F(PlayerRowTest, WithoutAPositionTheActivityAloneInFont13) {
    const RowTextCase cases[] = {
        {"minutes", "", ago(5 * 60 + 10), "5分钟前", 13},
        {"no position keys: hours", "none", ago(3 * 3600 + 10), "3小时前", 13},
        {"unreadable time: nothing", "", "2016-13-45 00:00:00", "", 13},
    };
    for (const auto& c : cases)
        checkRowText(c);
}

// The expected distance is computed here with Geodesy::distanceMeters in floats and formatted to
// two decimals in km. A readable time follows it after "|", all in font 11.
TEST_F(PlayerRowTest, WithAPositionTheDistanceBeforeTheActivity) {
    char near[32];
    std::snprintf(near, sizeof near, "%.2fkm",
                  Geodesy::distanceMeters(31.23f, 121.48f, 31.23f, 121.47f) / 1000);
    const RowTextCase cases[] = {
        {"days", "31.23,121.47", ago(2 * 86400 + 10), std::string(near) + "|2天前", 11},
        {"unreadable time", "31.23,121.47", "昨天", near, 11},
        {"no time", "31.23,121.47", Value(), near, 11},
    };
    for (const auto& c : cases)
        checkRowText(c);
}

// "m" and "f" pick the man and woman badges, and any other or missing gender shows no image. A
// numeric age shows as "23", and a null points value shows as empty text.
TEST_F(PlayerRowTest, GenderBadgesAgeAndPoints) {
    struct Case {
        Value gender;
        const char* badge;
    };
    const Case cases[] = {{"m", "man"}, {"f", "woman"}, {"x", ""}, {Value(), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gender.description());
        TearDown();
        SetUp();
        Value one = player(1, "甲");
        one.set("gender", c.gender);
        one.set("age", 23);
        one.set("points", Value());
        auto cell = showOne(one, "");
        ASSERT_TRUE(cell);
        auto image = PlayerCellTestApi(*cell).genderBadge()->image();
        EXPECT_EQ(image ? image->name() : "", c.badge);
        EXPECT_EQ(PlayerCellTestApi(*cell).ageLabel()->text(), "23");
        EXPECT_EQ(PlayerCellTestApi(*cell).pointsLabel()->text(), "") << "never (null)";
        EXPECT_EQ(PlayerCellTestApi(*cell).descLabel()->text(), "打野");
    }
}

// A row shows at most three game icons, and a reused cell must hide icons left over from its
// previous player. After the switch to points, player 4's row must show none, although the row
// above it in the first list showed three.
TEST_F(PlayerRowTest, EachReusedRowShowsOnlyItsOwnGameIcons) {
    auto withGames = [](int id, int games) {
        Value one = player(id, "p" + std::to_string(id));
        std::vector<Value> urls;
        for (int i = 0; i < games; ++i)
            urls.push_back("http://127.0.0.1:1/g" + std::to_string(id) + "-" + std::to_string(i));
        one.set("items", Value::array(urls));
        return one;
    };
    answerPage("distance", 1, Value::array({withGames(1, 5), withGames(2, 0), withGames(3, 3)}));
    answerPage("points", 1, Value::array({withGames(4, 0), withGames(5, 3), withGames(6, 5)}));
    openTab();
    auto shownIcons = [this] {
        std::vector<Names> perRow;
        for (const auto& cell : rows()) {
            Names urls;
            for (const auto& icon : PlayerCellTestApi(*cell).gameIcons())
                if (!icon->isHidden())
                    urls.push_back(icon->imageUrl());
            perRow.push_back(urls);
        }
        return perRow;
    };
    const std::string g = "http://127.0.0.1:1/g";
    EXPECT_EQ(shownIcons(),
              (std::vector<Names>{
                  {g + "1-0", g + "1-1", g + "1-2"}, {}, {g + "3-0", g + "3-1", g + "3-2"}}));
    ASSERT_TRUE(tap("达人"));
    settle();
    EXPECT_EQ(shownIcons(),
              (std::vector<Names>{
                  {}, {g + "5-0", g + "5-1", g + "5-2"}, {g + "6-0", g + "6-1", g + "6-2"}}));
}

}  // namespace
