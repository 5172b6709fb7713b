/*
 * Drives the club search screen on the home stack against a scripted "/v2/clubs/search" route.
 * Keywords are typed into the bar, which is found by its placeholder, and sent with the keyboard's
 * search key as the keywords query. Tests hold, release or drop the route to see the bar, spinner,
 * rows and not-found label at each step, across empty, malformed and failed answers and two
 * searches in flight. Other tests check the window's real Return key, which row opens which club
 * detail, keyboard dismissal, and the bar's length limit with its toast.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "clubs/ClubDetailViewController.h"
#include "clubs/ClubSearchViewController.h"
#include "clubs/MoreCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "tests/app/clubs/ClubSearchViewControllerTestApi.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/app/clubs/MoreCellTestApi.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/TableViewChecker.h"
#include "tests/support/ViewTree.h"
#include "tests/support/WindowEvents.h"

namespace {

// The bar's placeholder text, used to find and focus the bar.
constexpr const char* kPlaceholder = "查找俱乐部...";

class ClubSearchTest : public HomeHarness {
protected:
    // Starts the app with "off" and dismisses every alert left up before pushing the search screen
    // without animation.
    std::shared_ptr<ClubSearchViewController> openSearch() {
        start("off");
        for (const auto& alert : alerts())
            alert->dismiss();
        auto search = makeScreen<ClubSearchViewController>();
        homeStack().pushViewController(search, false);
        settle();
        return search;
    }
    // Types the keywords into the bar and presses the keyboard's search key.
    void search(const std::string& keywords) {
        ASSERT_TRUE(focus(kPlaceholder));
        ASSERT_TRUE(type(keywords));
        ASSERT_TRUE(type("\n"));
    }
    // Three clubs whose distances are "1.26", empty and missing; a search shows none of them.
    static Value clubs() {
        return Value::array(
            {club("1024", "1.26", "1"), club("1088", "", "0"), club("1203", Value(), "1")});
    }
    // True only when the not-found text is among the visible texts, so a hidden label counts as
    // absent.
    bool notFoundShowing() {
        const auto texts = visibleTexts();
        return std::find(texts.begin(), texts.end(), ClubSearchViewController::kNotFoundText) !=
               texts.end();
    }
};

TEST_F(ClubSearchTest, ASearchShowsTheClubsWithoutDistance) {
    auto screen = openSearch();
    EXPECT_TRUE(findText(kPlaceholder));
    service().answerJson("GET", "/v2/clubs/search", clubs());
    // Holding the route keeps the answer back, so the emptied bar, the dismissed keyboard and the
    // spinner can be seen before it lands.
    service().hold("GET", "/v2/clubs/search");

    search("电竞");
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).searchBar()->text(), "")
        << "the bar empties at once";
    EXPECT_FALSE(ClubSearchViewControllerTestApi(*screen).searchBar()->isFirstResponder())
        << "the keyboard goes";
    EXPECT_TRUE(spinnerShowing(*screen));
    service().release("GET", "/v2/clubs/search");
    settle();

    const auto sent = service().lastRequest("/v2/clubs/search");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    EXPECT_EQ(sent->query("keywords"), "电竞");
    EXPECT_FALSE(spinnerShowing(*screen));
    EXPECT_FALSE(notFoundShowing());

    auto table = ClubSearchViewControllerTestApi(*screen).tableView();
    ASSERT_EQ(table->numberOfRows(0), 3);
    EXPECT_TRUE(checkTableDataSource(*table));
    // Rows keep the answer's order (1024, 1088, 1203), each at MoreCell's fixed height with an
    // empty distance label.
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<MoreCell>(table->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(table->rectForRow({0, row}).height(), MoreCell::kHeight);
        EXPECT_EQ(MoreCellTestApi(*cell).distanceLabel()->text(), "")
            << "a search shows no distance";
        EXPECT_EQ(MoreCellTestApi(*cell).nameLabel()->text(),
                  "俱乐部" + std::string(row == 0   ? "1024"
                                         : row == 1 ? "1088"
                                                    : "1203"));
    }
    EXPECT_FALSE(writeScreenShot(*window(), "ClubSearchViewController").empty());
}

// In the window the keyboard's Return key is the bar's search key.
TEST_F(ClubSearchTest, TheWindowsReturnKeySearches) {
    auto screen = openSearch();
    service().answerJson("GET", "/v2/clubs/search", clubs());
    WindowEvents events;
    // SDL's error text is printed if the window's event source could not start.
    ASSERT_TRUE(events.started()) << SDL_GetError();
    ASSERT_TRUE(focus(kPlaceholder));
    // A text event and then a Return key event go through the window rather than through the bar's
    // methods.
    ASSERT_NO_FATAL_FAILURE(
        WindowEvents::run({WindowEvents::text("电竞"), WindowEvents::key(SDLK_RETURN)}));
    settle();
    const auto sent = service().lastRequest("/v2/clubs/search");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->query("keywords"), "电竞");
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 3);
}

TEST_F(ClubSearchTest, AnEmptyAnswerSaysSoUntilTheNextSearch) {
    auto screen = openSearch();
    service().answerJson("GET", "/v2/clubs/search", Value::array());
    search("无此俱乐部");
    settle();
    EXPECT_TRUE(notFoundShowing());
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
    const Rect label = ClubSearchViewControllerTestApi(*screen).notFoundLabel()->frame();
    // The label spans the window's width, 50 down and 40 high.
    EXPECT_EQ(label, (Rect{0, 50, window()->bounds().width(), 40}));
    EXPECT_FALSE(writeScreenShot(*window(), "ClubSearchViewController-none").empty());

    service().answerJson("GET", "/v2/clubs/search", clubs());
    search("星辰");
    // Checked before settling: the label goes as soon as the next search starts, before its
    // answer.
    EXPECT_FALSE(notFoundShowing()) << "the label goes when the search starts";
    settle();
    EXPECT_FALSE(notFoundShowing());
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 3);

    // An answer that is no list finds nothing; elements that are no clubs make no row.
    service().answerJson("GET", "/v2/clubs/search", Value::dictionary({{"code", "0"}}));
    search("坏");
    settle();
    EXPECT_TRUE(notFoundShowing());
    service().answerJson("GET", "/v2/clubs/search",
                         Value::array({Value(), Value("x"), club("1301", "1", "1")}));
    search("杂");
    settle();
    EXPECT_FALSE(notFoundShowing());
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 1);
}

TEST_F(ClubSearchTest, NoEarlierRowShowsWhileASearchRunsOrAfterItFailed) {
    auto screen = openSearch();
    service().answerJson("GET", "/v2/clubs/search", clubs());
    search("电竞");
    settle();
    ASSERT_TRUE(findText("俱乐部1024"));

    // With the search held, the earlier rows clear at once, and a tap on row 0 opens nothing,
    // leaving the search screen on top.
    service().hold("GET", "/v2/clubs/search");
    search("星辰");
    window()->layoutTree();
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(findText("俱乐部1024")) << "the old rows are gone from the screen";
    EXPECT_FALSE(tapRow(0));
    EXPECT_EQ(homeStack().topViewController(), screen);

    // Dropping before the release makes the held request fail, after which the screen shows no
    // rows, no spinner and no not-found label.
    service().drop("GET", "/v2/clubs/search");
    service().release("GET", "/v2/clubs/search");
    settle();
    EXPECT_FALSE(spinnerShowing(*screen)) << "a failure hides the spinner";
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(notFoundShowing()) << "a failure is not an empty answer";
}

TEST_F(ClubSearchTest, OnlyTheLatestSearchIsShown) {
    auto screen = openSearch();
    // Both searches are held until two requests are recorded and are then released together; each
    // answers the three clubs, and the settled screen shows three rows with the spinner gone.
    service().hold("GET", "/v2/clubs/search");
    service().answerJson("GET", "/v2/clubs/search", clubs());
    search("电竞");
    screen->loadDataWithText("星辰");
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/clubs/search", 2));
    service().release("GET", "/v2/clubs/search");
    settle();
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 3);
    EXPECT_FALSE(spinnerShowing(*screen));
}

TEST_F(ClubSearchTest, ARowOpensTheDetailOfTheClubAtItsPosition) {
    auto screen = openSearch();
    // The first element is not a club and makes no row, so row 1 is club 1203, not 1088.
    Value answer =
        Value::array({Value("not a club"), club("1088", "5", "1"), club("1203", "", "1")});
    service().answerJson("GET", "/v2/clubs/search", answer);
    search("电竞");
    settle();
    ASSERT_EQ(ClubSearchViewControllerTestApi(*screen).tableView()->numberOfRows(0), 2);

    ASSERT_TRUE(tapRow(1));
    auto detail =
        std::dynamic_pointer_cast<ClubDetailViewController>(homeStack().topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->clubId(), "1203");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    // The push is animated, and after settling the detail screen has asked for its club's record.
    ASSERT_TRUE(homeStack().lastChange());
    EXPECT_TRUE(homeStack().lastChange()->animated);
    settle();
    EXPECT_TRUE(service().lastRequest("/v2/clubs/1203"));
}

TEST_F(ClubSearchTest, CancelAndATouchOutsideDismissTheKeyboard) {
    auto screen = openSearch();
    ASSERT_TRUE(focus(kPlaceholder));
    ASSERT_TRUE(type("星"));
    // Cancel resigns the bar and clears its text; a touch on the screen also resigns it, and
    // neither one sends a search.
    screen->searchBarCancelButtonClicked(*ClubSearchViewControllerTestApi(*screen).searchBar());
    EXPECT_FALSE(ClubSearchViewControllerTestApi(*screen).searchBar()->isFirstResponder());
    EXPECT_EQ(ClubSearchViewControllerTestApi(*screen).searchBar()->text(), "");

    ASSERT_TRUE(focus(kPlaceholder));
    screen->touchesBegan();
    EXPECT_FALSE(ClubSearchViewControllerTestApi(*screen).searchBar()->isFirstResponder());
    EXPECT_TRUE(service().requests("GET", "/v2/clubs/search").empty());
}

// A bar full to its most takes no more typing, and a toast says how much it holds.
TEST_F(ClubSearchTest, AFullBarTakesNoMoreTypingAndSaysSo) {
    auto screen = openSearch();
    auto bar = ClubSearchViewControllerTestApi(*screen).searchBar();
    ASSERT_TRUE(focus(kPlaceholder));
    // kMaxTextBytes sevens fill the bar exactly with no toast; one more character is refused and
    // the toast appears.
    const std::string full(TextField::kMaxTextBytes, '7');
    type(full);
    ASSERT_EQ(bar->text(), full);
    EXPECT_TRUE(toasts().empty());
    type("8");
    EXPECT_EQ(bar->text(), full);
    EXPECT_EQ(toasts(), std::vector<std::string>{"最多输入 64 KB"});
}

}  // namespace
