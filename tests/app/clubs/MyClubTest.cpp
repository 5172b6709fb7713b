/*
 * Tests the my-clubs screen against a fake service that answers both of its lists page by page.
 * The fixture answers each list in one of three ways, chosen by a shared answer mode: pages of two
 * clubs up to a per-list lastPage and none after, a failure, or a reply without clubs. Every
 * request first passes a gate named list/page, so a test can hold one answer back. open() signs
 * in, starts the app, clears the recorded requests and pushes a fresh screen. After that, pullUp
 * and pullDown drive the screen's footer and header and settle.
 */
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "Utils/Tools/AccountRecord.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/MoreCell.h"
#include "clubs/MyClubViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/app/clubs/MyClubViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Pages serves page data, Failure a 500 with an empty object, and WithoutClubs a success code with
// no club list.
enum class Answer { Pages, Failure, WithoutClubs };

class MyClubTest : public HomeHarness {
protected:
    void SetUp() override {
        HomeHarness::SetUp();
        // Registered in SetUp, so the screen's first load finds an answer; a test may register its
        // own afterwards, as the distance test does.
        answerList("/v2/my/followingClubs", "following");
        answerList("/v2/my/managedClubs", "managed");
    }
    // Pages up to lastPage hold two clubs each; later pages none.
    void answerList(const std::string& path, const std::string& key) {
        service().answer("GET", path, [this, key](const RecordedRequest& request) {
            const std::string page = request.query("page").value_or("");
            // The gate name is list/page, for example following/1. A test that closed that gate
            // can hold this answer back until it opens it.
            gate.pass(key + "/" + page);
            if (answer == Answer::Failure)
                return Reply::json(Value::dictionary({}), 500);
            if (answer == Answer::WithoutClubs)
                return Reply::json(Value::dictionary({{"code", "0"}}));
            // With lastPage 5, page 5 still holds clubs and page 6 gets an empty array.
            const bool beyond = std::stoi(page) > lastPage[key];
            // Both lists answer under the followingClubs key.
            return Reply::json(Value::dictionary(
                {{"code", "0"},
                 {"followingClubs", beyond ? Value::array({}) : pageOfClubs(key, page)}}));
        });
    }

    void open() {
        signIn();
        start("31.2,121.4");
        // Clearing drops the requests made while starting, so counts and last() see only the
        // screen's own.
        service().clear();
        screen = std::make_shared<MyClubViewController>();
        screen->setHidesBottomBarWhenPushed(true);
        homeStack().pushViewController(screen, false);
        settle();
    }
    void pullUp() {
        MyClubViewControllerTestApi(*screen).refreshFooter()->beginRefreshing();
        settle();
    }
    void pullDown() {
        MyClubViewControllerTestApi(*screen).refreshHeader()->beginRefreshing();
        settle();
    }
    RecordedRequest last(const std::string& path) {
        // A path never requested yields an empty request instead of failing here.
        return service().lastRequest(path).value_or(RecordedRequest{});
    }
    std::vector<std::string> shown() const {
        return names(MyClubViewControllerTestApi(*screen).clubs());
    }
    // The placeholder's look while shown: how its image fits, else none.
    std::optional<ContentMode> placeholderMode() const {
        auto placeholder = MyClubViewControllerTestApi(*screen).placeholder();
        // The placeholder counts as shown only while it is a direct subview of the screen's view.
        if (!placeholder || placeholder->superview() != screen->view().get())
            return std::nullopt;
        // The placeholder is half the 375-point width and centred: its middle is 93.75 + 93.75 =
        // 187.5 across and 239.75 + 93.75 = 333.5 down.
        EXPECT_EQ(placeholder->frame(), (Rect{93.75, 333.5 - 93.75, 187.5, 187.5}));
        EXPECT_TRUE(placeholder->image() && placeholder->image()->name() == "empty_team");
        return placeholder->contentMode();
    }

    std::shared_ptr<MyClubViewController> screen;
    // Atomic because the reply handler reads it while the test body writes it.
    std::atomic<Answer> answer{Answer::Pages};
    // Both lists end after page 5 unless a test lowers this before open().
    std::map<std::string, int> lastPage{{"following", 5}, {"managed", 5}};
};

const char* kFollowing = "/v2/my/followingClubs";
const char* kManaged = "/v2/my/managedClubs";

TEST_F(MyClubTest, TabsLoadTheirListsAndPullsPageThroughThem) {
    open();
    EXPECT_EQ(screen->title(), "我的俱乐部");
    // Exactly one request goes out: the screen loads once when it appears.
    ASSERT_EQ(service().requests("GET", kFollowing).size(), 1u);
    const RecordedRequest first = last(kFollowing);
    EXPECT_EQ(first.query("page"), "1");
    EXPECT_EQ(first.query("userId"), "42");
    EXPECT_EQ(first.query("accessToken"), "tok");
    EXPECT_EQ(MyClubViewControllerTestApi(*screen).listURL(), service().url(kFollowing));
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
    EXPECT_FALSE(placeholderMode());
    EXPECT_EQ(spinnersShown(screen->view()), 0);
    EXPECT_TRUE(expectText("following/p1-a"));
    // The first tab's indicator starts at x 10 with width 375/2 − 30 = 157.5.
    EXPECT_EQ(MyClubViewControllerTestApi(*screen).tabIndicator()->frame(),
              (Rect{10, 48, 375.0 / 2 - 30, 2}));
    // The table sits below the 50.3-point tab bar and fills the rest of 667 − 64, so its height is
    // 552.7.
    EXPECT_EQ(MyClubViewControllerTestApi(*screen).tableView()->frame(),
              (Rect{0, 50.3, 375, 667 - 64 - 50.3}));

    pullUp();
    pullUp();
    // Two pulls after page 1 ask for page 3 and append, so pages 1 to 3 are shown.
    EXPECT_EQ(last(kFollowing).query("page"), "3");
    EXPECT_EQ(shown(), pageNames("following", 1, 3));
    EXPECT_TRUE(checkTableDataSource(*MyClubViewControllerTestApi(*screen).tableView()));

    // The other tab asks its own page 1 and replaces the rows.
    ASSERT_TRUE(tap("我管理的"));
    // Switching tabs asks for managed page 1 with the same credentials and replaces the rows.
    settle();
    EXPECT_EQ(MyClubViewControllerTestApi(*screen).tabIndicator()->frame(),
              (Rect{375.0 / 2 + 15, 48, 375.0 / 2 - 30, 2}));
    const RecordedRequest managed = last(kManaged);
    EXPECT_EQ(managed.query("page"), "1");
    EXPECT_EQ(managed.query("userId"), "42");
    EXPECT_EQ(managed.query("accessToken"), "tok");
    EXPECT_EQ(shown(), pageNames("managed", 1, 1));
    pullUp();
    EXPECT_EQ(last(kManaged).query("page"), "2");
    EXPECT_EQ(shown(), pageNames("managed", 1, 2));

    // Back on the first tab (and tapping it again) loads page 1 afresh.
    ASSERT_TRUE(tap("我关注的"));
    settle();
    EXPECT_EQ(MyClubViewControllerTestApi(*screen).tabIndicator()->frame(),
              (Rect{15, 48, 375.0 / 2 - 30, 2}));
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
    pullUp();
    // Tapping the already selected tab still resets to page 1 after a pull reached page 2.
    ASSERT_TRUE(tap("我关注的"));
    settle();
    EXPECT_EQ(last(kFollowing).query("page"), "1");
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
    pullUp();
    // A pull down after page 2 reloads from page 1 and replaces the rows.
    pullDown();
    EXPECT_EQ(last(kFollowing).query("page"), "1");
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
}

TEST_F(MyClubTest, AManagerOfNoClubSeesThePlaceholderOverAnEmptyTable) {
    // Since page 1 > 0, the managed list's very first page comes back empty.
    lastPage["managed"] = 0;
    open();
    ASSERT_TRUE(tap("我管理的"));
    settle();
    EXPECT_TRUE(MyClubViewControllerTestApi(*screen).clubs().empty());
    EXPECT_EQ(MyClubViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
    // An empty list shows the placeholder fitted to its aspect.
    EXPECT_EQ(placeholderMode(), ContentMode::ScaleAspectFit);
    EXPECT_EQ(spinnersShown(screen->view()), 0);
}

TEST_F(MyClubTest, EmptyPagesMissingListsAndFailuresKeepWhatIsShown) {
    lastPage["following"] = 1;
    open();

    // The last page brings nothing: rows stay, the page still counts.
    pullUp();
    // The page count moved on to 2 even though that page was empty.
    EXPECT_EQ(last(kFollowing).query("page"), "2");
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
    EXPECT_FALSE(placeholderMode());

    // A failure keeps the rows, shows the stretched placeholder and keeps the page.
    answer = Answer::Failure;
    pullUp();
    // Page 3 is asked for, which shows the empty page 2 was counted.
    EXPECT_EQ(last(kFollowing).query("page"), "3");
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
    // A failure shows the placeholder stretched to fill over the kept rows, and stops the footer.
    EXPECT_EQ(placeholderMode(), ContentMode::ScaleToFill);
    EXPECT_FALSE(MyClubViewControllerTestApi(*screen).refreshFooter()->isRefreshing());
    EXPECT_EQ(spinnersShown(screen->view()), 0);

    // No "followingClubs": an appending load keeps the rows, a replacing one empties them.
    answer = Answer::WithoutClubs;
    pullUp();
    EXPECT_EQ(last(kFollowing).query("page"), "3") << "the failed page is asked again";
    EXPECT_EQ(shown(), pageNames("following", 1, 1));
    EXPECT_FALSE(placeholderMode());
    pullDown();
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(placeholderMode(), ContentMode::ScaleAspectFit);
}

TEST_F(MyClubTest, OverlappingLoadsKeepOnlyTheLatestAnswer) {
    open();
    // Both page-1 answers are held back, so the header reload and the tab switch overlap.
    gate.close("following/1");
    gate.close("managed/1");
    MyClubViewControllerTestApi(*screen).refreshHeader()->beginRefreshing();
    // The second following request is the header's; the first came from opening.
    ASSERT_TRUE(service().waitForRequests("GET", kFollowing, 2));
    // The spinner covers the tabs; the tab's action stands for a tap that got through.
    screen->clickBtn2();
    ASSERT_TRUE(service().waitForRequests("GET", kManaged, 1));
    EXPECT_EQ(spinnersShown(screen->view()), 1) << "one spinner for both loads";

    gate.open("following/1");
    // Waits until the following answer is handled while only the managed load is still pending.
    ASSERT_TRUE(pumpUntil([] { return RunLoop::main().workInFlight() == 1; }));
    EXPECT_EQ(shown(), pageNames("following", 1, 1)) << "as before both loads";
    // That answer is dropped: the rows are unchanged and the header keeps refreshing while the
    // newer load runs.
    EXPECT_TRUE(MyClubViewControllerTestApi(*screen).refreshHeader()->isRefreshing());
    EXPECT_EQ(spinnersShown(screen->view()), 1);

    gate.open("managed/1");
    ASSERT_TRUE(pumpAnswers());
    settle();
    // Only the latest load, the managed one, fills the rows and ends the refresh.
    EXPECT_EQ(shown(), pageNames("managed", 1, 1));
    EXPECT_FALSE(MyClubViewControllerTestApi(*screen).refreshHeader()->isRefreshing());
    EXPECT_EQ(spinnersShown(screen->view()), 0);
}

TEST_F(MyClubTest, RowsMeasureEmptyDistancesAndATapOpensTheClub) {
    signIn();
    service().answerJson(
        "GET", kFollowing,
        Value::dictionary({{"followingClubs", Value::array({club("5", "", "1")})}}));
    start("31.2,121.4");
    // The position is stored after start and before the screen is built, so the distance below is
    // measured from it.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"memberId", "42"}, {"token", "tok"}, {"lat", "31.2"}, {"lon", "121.4"}}));
    // Built without open(), so the bottom-bar flag is never set on this screen.
    screen = std::make_shared<MyClubViewController>();
    homeStack().pushViewController(screen, false);
    settle();
    ASSERT_EQ(MyClubViewControllerTestApi(*screen).clubs().size(), 1u);
    // (31.23, 121.47) from the stored (31.2, 121.4).
    EXPECT_NEAR(MyClubViewControllerTestApi(*screen).clubs()[0]->distance.doubleValue(), 7.3, 0.2);
    EXPECT_TRUE(expectText(
        MoreCell::distanceText(MyClubViewControllerTestApi(*screen).clubs()[0]->distance)));

    ASSERT_TRUE(tapRow(0));
    settle();
    auto details = topScreenAs<ClubDetailsViewController>();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->clubId(), Value("5"));
    // The details screen hides the bottom bar although this list screen was not told to.
    EXPECT_TRUE(details->hidesBottomBarWhenPushed());
}

}  // namespace
