/*
 * Drives the club list screen (MoreViewController) that the located home screen's footer opens,
 * against a scripted "/v2/clubs/local" route whose answers are built from each request's province,
 * order and page. The fixture's handler passes every request through the gate, so a test can hold
 * chosen loads back, and it answers 500 while failing is set. Tests open the list, then pull up,
 * pull down or pick filter entries, and check the requests sent and the rows shown. They cover how
 * failed and overlapping loads leave the rows and page, how a club's empty distance is filled in,
 * and where a row tap leads.
 */
#include <atomic>
#include <optional>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/MoreCell.h"
#include "clubs/MoreViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/app/clubs/MoreCellTestApi.h"
#include "tests/app/clubs/MoreViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

class ClubListTest : public HomeHarness {
protected:
    void SetUp() override {
        HomeHarness::SetUp();
        // Runs on the service's thread. For province 上海, order distance and page 2 the gate key is
        // "上海/distance/2" and the answer's clubs are named "上海/distance/p2-a" and "-b", so every
        // row shows which request it came from.
        service().answer("GET", "/v2/clubs/local", [this](const RecordedRequest& request) {
            const std::string key = request.query("province").value_or("") + "/" +
                                    request.query("orderBy").value_or("");
            const std::string page = request.query("page").value_or("");
            gate.pass(key + "/" + page);
            // Checked after the gate, so a held load still fails if failing was set while it
            // waited; the 500 answer carries an empty dictionary.
            if (failing)
                return Reply::json(Value::dictionary({}), 500);
            return Reply::json(pageOfClubs(key, page));
        });
    }

    // The list as the located home screen's footer opens it.
    void openFromHome() {
        signIn();
        // The argument is "lat,lon": the first list load is expected to carry lat 30.500000 and
        // lon 114.250000.
        start("30.5,114.25");
        // Dropping the recorded requests before the tap leaves only the list's own loads, so the
        // first test can expect exactly one.
        service().clear();
        ASSERT_TRUE(tap("点击加载更多..."));
        settle();
        more = topScreenAs<MoreViewController>();
        ASSERT_TRUE(more);
    }
    void pullUp() {
        // Starts the footer's refresh as a pull-up would, then settles so that the load it sends
        // has answered before the test checks anything.
        MoreViewControllerTestApi(*more).refreshFooter()->beginRefreshing();
        settle();
    }
    void pullDown() {
        MoreViewControllerTestApi(*more).refreshHeader()->beginRefreshing();
        settle();
    }
    // Opens a filter column by its title and taps an entry, without waiting for the answer.
    void choose(const std::string& columnTitle, const std::string& entry) {
        // No settle follows, so a caller can start another load before this one answers, as the
        // overlap test does.
        ASSERT_TRUE(tap(columnTitle));
        ASSERT_TRUE(tap(entry));
    }
    // Hands back a default RecordedRequest when no list load was recorded, so the caller's
    // expectations fail instead of reading an empty optional.
    RecordedRequest lastLoad() {
        auto request = service().lastRequest("/v2/clubs/local");
        return request.value_or(RecordedRequest{});
    }
    std::vector<std::string> shown() const {
        // Model names in row order, compared with pageNames lists such as 上海/distance p1-a, p1-b.
        return names(MoreViewControllerTestApi(*more).dataArr());
    }

    std::shared_ptr<MoreViewController> more;
    // Atomic because the test thread sets it while the handler reads it on the service's thread.
    std::atomic<bool> failing{false};
};

TEST_F(ClubListTest, OpensOnShanghaiByDistanceThenPagesAndFiltersChooseWhatLoads) {
    openFromHome();
    // The tap sends exactly one load: page 1 of 上海 ordered by distance, measured from the start
    // position.
    ASSERT_EQ(service().requests("GET", "/v2/clubs/local").size(), 1u);
    RecordedRequest first = lastLoad();
    EXPECT_EQ(first.query("province"), "上海");
    EXPECT_EQ(first.query("orderBy"), "distance");
    EXPECT_EQ(first.query("page"), "1");
    EXPECT_EQ(first.query("lon"), "114.250000");
    EXPECT_EQ(first.query("lat"), "30.500000");
    EXPECT_EQ(more->title(), "俱乐部");
    EXPECT_TRUE(more->hidesBottomBarWhenPushed());
    EXPECT_TRUE(expectText("定位城市"));
    EXPECT_TRUE(expectText("按距离"));
    EXPECT_EQ(MoreViewControllerTestApi(*more).filterMenu()->frame(), (Rect{0, 0, 375, 36}));
    // The table starts at 36.6, just below the 36-high filter menu, and is 667 - 100 = 567 high.
    EXPECT_EQ(MoreViewControllerTestApi(*more).tableView()->frame(),
              (Rect{0, 36.6, 375, 667 - 100}));
    EXPECT_EQ(MoreViewControllerTestApi(*more).filterMenu()->titleOfColumn(0), "定位城市");
    EXPECT_EQ(MoreViewControllerTestApi(*more).provinceNames().size(), 34u);
    EXPECT_EQ(shown(), pageNames("上海/distance", 1, 1));
    EXPECT_EQ(spinnersShown(more->view()), 0);
    EXPECT_TRUE(expectText("上海/distance/p1-a"));

    // Pull-ups append the next pages below.
    pullUp();
    // Each pull-up asks for the page after the last one loaded (2, then 3), and the rows grow to
    // pages 1 through 3, six names in all.
    EXPECT_EQ(lastLoad().query("page"), "2");
    pullUp();
    EXPECT_EQ(lastLoad().query("page"), "3");
    EXPECT_EQ(shown(), pageNames("上海/distance", 1, 3));
    EXPECT_TRUE(checkTableDataSource(*MoreViewControllerTestApi(*more).tableView()));

    // A new order starts over at page 1 and replaces the rows; the next pull-up asks page 2.
    choose("按距离", "按热度");
    settle();
    EXPECT_EQ(lastLoad().query("orderBy"), "popular");
    EXPECT_EQ(lastLoad().query("page"), "1");
    EXPECT_EQ(lastLoad().query("province"), "上海");
    EXPECT_EQ(shown(), pageNames("上海/popular", 1, 1));
    EXPECT_EQ(MoreViewControllerTestApi(*more).filterMenu()->titleOfColumn(1), "按热度");
    pullUp();
    EXPECT_EQ(lastLoad().query("page"), "2");
    EXPECT_EQ(shown(), pageNames("上海/popular", 1, 2));

    // A pull-down reloads page 1 alone.
    pullDown();
    EXPECT_EQ(lastLoad().query("page"), "1");
    EXPECT_EQ(shown(), pageNames("上海/popular", 1, 1));

    // A province keeps the order and replaces the rows.
    pullUp();
    choose("定位城市", "北京");
    settle();
    EXPECT_EQ(lastLoad().query("province"), "北京");
    EXPECT_EQ(lastLoad().query("orderBy"), "popular");
    EXPECT_EQ(lastLoad().query("page"), "1");
    EXPECT_EQ(shown(), pageNames("北京/popular", 1, 1));
    EXPECT_TRUE(expectText("北京"));
    // A null list view means the province list closed once the choice was made.
    EXPECT_FALSE(MoreViewControllerTestApi(*more).filterMenu()->listView())
        << "the choice closed the list";
}

TEST_F(ClubListTest, AFailedLoadKeepsTheRowsAndThePageItWouldHaveAdvanced) {
    openFromHome();
    pullUp();
    failing = true;
    // Page 2 is loaded and page 3 fails: the page does not advance, and the rows stay at pages 1
    // and 2 with the footer stopped.
    pullUp();
    EXPECT_EQ(lastLoad().query("page"), "3");
    EXPECT_EQ(shown(), pageNames("上海/distance", 1, 2));
    EXPECT_FALSE(MoreViewControllerTestApi(*more).refreshFooter()->isRefreshing());
    // A failed page-1 reload keeps the four rows rather than clearing them, and the header stops
    // refreshing.
    pullDown();
    EXPECT_EQ(shown(), pageNames("上海/distance", 1, 2));
    EXPECT_FALSE(MoreViewControllerTestApi(*more).refreshHeader()->isRefreshing());
    EXPECT_EQ(spinnersShown(more->view()), 0);

    failing = false;
    pullUp();
    EXPECT_EQ(lastLoad().query("page"), "3") << "the failed page is asked again";
    EXPECT_EQ(shown(), pageNames("上海/distance", 1, 3));
}

TEST_F(ClubListTest, OverlappingLoadsKeepOnlyTheLatestAnswer) {
    openFromHome();

    // An older pull answering while a newer filter load is under way changes nothing.
    gate.close("上海/distance/1");
    gate.close("上海/popular/1");
    MoreViewControllerTestApi(*more).refreshHeader()->beginRefreshing();
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/clubs/local", 2));
    choose("按距离", "按热度");
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/clubs/local", 3));
    ASSERT_EQ(RunLoop::main().workInFlight(), 2);
    // The older pull-down answers first; the rows stay the distance page already shown, and the
    // header keeps refreshing because the popular load is still the latest.
    gate.open("上海/distance/1");
    ASSERT_TRUE(pumpUntil([] { return RunLoop::main().workInFlight() == 1; }));
    EXPECT_EQ(shown(), pageNames("上海/distance", 1, 1));
    EXPECT_TRUE(MoreViewControllerTestApi(*more).refreshHeader()->isRefreshing())
        << "the newer load is still under way";
    gate.open("上海/popular/1");
    ASSERT_TRUE(pumpAnswers());
    EXPECT_EQ(shown(), pageNames("上海/popular", 1, 1));
    settle();
    EXPECT_FALSE(MoreViewControllerTestApi(*more).refreshHeader()->isRefreshing());

    // An older filter load answering after the newer one changes nothing either.
    gate.close("北京/popular/1");
    choose("定位城市", "北京");
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/clubs/local", 4));
    choose("按热度", "按推荐");
    ASSERT_TRUE(pumpUntil([] { return RunLoop::main().workInFlight() == 1; }));
    EXPECT_EQ(shown(), pageNames("北京/recommended", 1, 1));
    gate.open("北京/popular/1");
    ASSERT_TRUE(pumpAnswers());
    EXPECT_EQ(shown(), pageNames("北京/recommended", 1, 1));
    // The next pull-up continues the recommended list at page 2.
    pullUp();
    EXPECT_EQ(lastLoad().query("page"), "2");
    EXPECT_EQ(shown(), pageNames("北京/recommended", 1, 2));
}

TEST_F(ClubListTest, AnEmptyDistanceIsMeasuredOnlyFromAHandedOverLocation) {
    struct Case {
        const char* name;
        std::optional<Location> location;
        const char* storedLon;
        // The club's "distance" after the load; none: measured from the location.
        std::optional<std::string> kept;
    };
    const Location fix{30.5, 114.25};
    const Case cases[] = {
        {"handed over", fix, "121.4", std::nullopt},
        {"handed over, no stored position", fix, "", "0.00"},
        {"none handed over", std::nullopt, "121.4", ""},
    };
    signIn();
    start("31.2,121.4");
    // Every load answers the same three clubs: 7 with an empty distance, 8 with none, and 9 with
    // "2.25". Only club 7 changes per case; the other two must come through unchanged.
    service().answerJson(
        "GET", "/v2/clubs/local",
        Value::array({club("7", "", "1"), club("8", Value(), "1"), club("9", "2.25", "0")}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewrites the stored account each round with lat 31.2 and the case's lon, so the stored
        // position is either whole or has an empty lon.
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
            {"memberId", "42"}, {"token", "tok"}, {"lat", "31.2"}, {"lon", c.storedLon}}));
        // A fresh screen per case gets the case's location before it is pushed and loads.
        auto screen = std::make_shared<MoreViewController>();
        screen->setLocation(c.location);
        homeStack().pushViewController(screen, false);
        settle();
        ASSERT_EQ(MoreViewControllerTestApi(*screen).dataArr().size(), 3u);
        const Value distance = MoreViewControllerTestApi(*screen).dataArr()[0]->distance;
        auto cell = std::dynamic_pointer_cast<MoreCell>(
            MoreViewControllerTestApi(*screen).tableView()->cellForRow(IndexPath{0, 0}));
        ASSERT_TRUE(cell);
        if (c.kept) {
            EXPECT_EQ(distance, Value(*c.kept));
            EXPECT_EQ(MoreCellTestApi(*cell).distanceLabel()->text(), "") << "no distance shown";
        } else {
            // From the handed-over fix, not from the stored position (31.2, 121.4).
            const double km = Location{31.23, 121.47}.distanceFrom(fix) / 1000;
            EXPECT_NEAR(distance.doubleValue(), km, 0.5);
            // Six characters, as in "000.00": a three-digit km figure with two decimals.
            EXPECT_EQ(distance.string().size(), std::string("000.00").size());
            EXPECT_EQ(MoreCellTestApi(*cell).distanceLabel()->text(),
                      MoreCell::distanceText(distance));
        }
        EXPECT_TRUE(MoreViewControllerTestApi(*screen).dataArr()[1]->distance.isMissing());
        EXPECT_EQ(MoreViewControllerTestApi(*screen).dataArr()[2]->distance, Value("2.25"));
        // Popped so that the next case pushes and loads its own screen.
        homeStack().popViewController(false);
        settle();
    }
}

TEST_F(ClubListTest, ARowTapOpensTheClubDetailWithoutTheTabBar) {
    openFromHome();
    // Row 1 is the second club of page 1, whose id and name are both "上海/distance/p1-b" in the
    // handler's answer.
    ASSERT_TRUE(tapRow(1));
    settle();
    auto details = topScreenAs<ClubDetailsViewController>();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->clubId(), Value("上海/distance/p1-b"));
    EXPECT_TRUE(details->hidesBottomBarWhenPushed());
    auto row = MoreViewControllerTestApi(*more).tableView()->cellForRow(IndexPath{0, 1});
    // The row may be gone (null); if it is still there, it must not be selected after the push.
    EXPECT_TRUE(!row || !row->isSelected()) << "deselected";
}

}  // namespace
