/*
 * Drives PullRefreshView headers and footers through simulated drags on a table or scroll view.
 * The tests check when the delegate is asked to refresh, what status text the view shows, and how
 * the content inset and offset move. ListScreen is both the table's data source and the pull
 * delegate: it records each pull as "header" or "footer" and can run onPull inside the callback.
 * The fixture puts a 375 by 500 table of 20 rows of 44 points in the key window. A pull past 60
 * points starts a refresh that opens a 60-point inset, and endRefreshing hands that inset back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/UiDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/widgets/PullRefreshView.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// A list screen's part: rows for the table, and what the pulls asked for.
class ListScreen : public TableViewDataSource, public PullRefreshDelegate {
public:
    // Returned for every section, because numberOfRows ignores its section argument.
    int rows = 20;
    // Counts row-count queries, which lets a test tell that the table reloaded.
    int rowCountAsks = 0;
    std::vector<std::string> pulls;
    // Runs inside the delegate call after the pull is recorded, so a refresh ended from inside it
    // is still counted.
    std::function<void(PullRefreshView&)> onPull;

    int numberOfRows(TableView&, int) override {
        ++rowCountAsks;
        return rows;
    }
    // Reuses a cell with the "row" identifier when the table has one, and otherwise makes a new
    // one.
    TableViewCellPtr cellForRow(TableView& table, const IndexPath&) override {
        auto cell = table.dequeueReusableCell("row");
        return cell ? cell : make<TableViewCell>(TableViewCellStyle::Default, "row");
    }
    void onPullRefresh(PullRefreshView& view) override {
        pulls.push_back(view.isHeader() ? "header" : "footer");
        if (onPull)
            onPull(view);
    }
};

class PullRefreshViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        table = make<TableView>(Rect{0, 0, 375, 500});
        table->dataSource = screen;
        keyWindow()->addSubview(table);
        table->reloadData();  // 20 rows of 44: content 880 high
    }

    // What the headless driver's "pull" does to the top screen's list.
    void pullDown(double distance = 120) {
        // A positive y drag pulls the content down from the top, bringing the header into view.
        // The default of 120 is past the 60-point threshold.
        table->beginDragging();
        table->dragBy(0, distance);
        table->endDragging();
    }
    // Starts from the maximum offset so that the upward drag begins at the end of the content,
    // where a footer pull counts.
    void pullUpAtTheEnd(double distance = 120) {
        table->setContentOffset(table->maxContentOffset());
        table->beginDragging();
        table->dragBy(0, -distance);
        table->endDragging();
    }
    // Runs the main loop until inset and offset animations are over.
    void settle() { RunLoop::main().settle(); }

    // Held through a shared_ptr so that a test can reset it and check how the view behaves without
    // its delegate.
    std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>();
    TableViewPtr table;
};

// The header sits in the table and stays hidden at rest. A full pull calls the delegate once and
// shows the refreshing text. It also holds a 60-point top inset, so the content rests at offset
// -60 with the header at the top of the window.
TEST_F(PullRefreshViewTest, TheDriversPullRefreshesOnceAndEndRefreshingGivesTheInsetBack) {
    auto header = PullRefreshView::header(table, screen);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->superview(), table.get());
    EXPECT_TRUE(header->isHidden());

    pullDown();
    EXPECT_EQ(screen->pulls, std::vector<std::string>{"header"});
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->texts(), std::vector<std::string>{"正在刷新..."});
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(table->contentInset().top, 60);
    settle();
    EXPECT_EQ(table->contentOffset().y, -60);  // held open
    EXPECT_EQ(header->frameInWindow().y(), 0);

    const int asksBefore = screen->rowCountAsks;
    // endRefreshing reloads the table, restores the idle text and animates the inset back.
    header->endRefreshing();
    EXPECT_GT(screen->rowCountAsks, asksBefore);  // the table reloads
    EXPECT_EQ(header->texts(), std::vector<std::string>{"下拉刷新"});
    EXPECT_FALSE(header->isHidden());  // it slides away with the content
    // Partway through that animation, the bounds origin lies between -60 and 0. After settling,
    // the inset and offset are 0 and the header is hidden again.
    RunLoop::main().advance(0.15);
    EXPECT_GT(table->presentationBoundsOrigin().y, -60);
    EXPECT_LT(table->presentationBoundsOrigin().y, 0);
    settle();
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_TRUE(header->isHidden());
    EXPECT_EQ(screen->pulls.size(), 1u);
}

// Builds a separate window with a view controller so that UiDriver works on the key window's top
// screen. Its dump lists the visible texts, which shows whether the header is in sight.
TEST_F(PullRefreshViewTest, TheHeadlessDriversPullRefreshesTheTopScreensList) {
    auto home = std::make_shared<ViewController>();
    auto window = make<Window>(Rect{0, 0, 375, 667});
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    auto list = make<TableView>(Rect{0, 0, 375, 603});
    list->dataSource = screen;
    home->view()->addSubview(list);
    auto header = PullRefreshView::header(list, screen);
    UiDriver driver;
    EXPECT_EQ(driver.dump().find("下拉刷新"), std::string::npos);  // out of sight at rest

    // The driver's pull triggers a header refresh, just as a manual drag does.
    ASSERT_TRUE(driver.pull());
    EXPECT_EQ(screen->pulls, std::vector<std::string>{"header"});
    driver.settle();
    EXPECT_NE(driver.dump().find("正在刷新..."), std::string::npos) << driver.dump();
    header->endRefreshing();
    driver.settle();
    // After the end has settled, neither the refreshing text nor the idle text is in sight.
    EXPECT_EQ(driver.dump().find("刷新"), std::string::npos) << driver.dump();
}

TEST_F(PullRefreshViewTest, OnlyAPullBeyondSixtyPointsThatIsLetGoRefreshes) {
    struct Case {
        std::vector<double> moves;  // finger moves while dragging
        std::string textWhileHeld;
        bool refreshes;
    };
    // A refresh needs a net pull of more than 60 points when the finger lets go. 60 is not enough,
    // 61 is, and 40 + 40 = 80 is. 120 - 70 = 50 falls back under the threshold. The status text
    // while held shows whether letting go would refresh.
    const std::vector<Case> cases = {
        {{30}, "下拉刷新", false},       {{60}, "下拉刷新", false},
        {{61}, "松开即可刷新", true},    {{40, 40}, "松开即可刷新", true},
        {{120, -70}, "下拉刷新", false},  // pulled back before letting go
        {{-200}, "下拉刷新", false},      // scrolled the other way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves.front());
        screen->pulls.clear();
        // Each case starts with no inset at offset 0, and frees its header at the end, so one case
        // cannot leave a refresh or a second header for the next.
        table->setContentInset({});
        table->setContentOffset({0, 0});
        // A new header replaces any earlier one on the same table.
        auto header = PullRefreshView::header(table, screen);
        table->beginDragging();
        for (double move : c.moves)
            table->dragBy(0, move);
        EXPECT_EQ(header->statusText(), c.textWhileHeld);
        table->endDragging();
        settle();
        EXPECT_EQ(header->isRefreshing(), c.refreshes);
        EXPECT_EQ(screen->pulls.size(), c.refreshes ? 1u : 0u);
        EXPECT_EQ(table->contentInset().top, c.refreshes ? 60 : 0);
        header->free();
    }
}

// A second pull or a beginRefreshing during a refresh asks the delegate nothing more and keeps the
// 60-point inset. Once the refresh has ended, a new pull asks again.
TEST_F(PullRefreshViewTest, AnotherPullWhileRefreshingAsksNothingMore) {
    auto header = PullRefreshView::header(table, screen);
    pullDown();
    settle();
    pullDown();
    settle();
    header->beginRefreshing();
    EXPECT_EQ(screen->pulls.size(), 1u);
    EXPECT_EQ(table->contentInset().top, 60);

    header->endRefreshing();
    header->endRefreshing();  // a second end changes nothing
    settle();
    EXPECT_EQ(table->contentInset().top, 0);
    pullDown();
    EXPECT_EQ(screen->pulls.size(), 2u);
}

TEST_F(PullRefreshViewTest, TheFooterLoadsWhenPulledUpPastTheEnd) {
    auto header = PullRefreshView::header(table, screen);
    auto footer = PullRefreshView::footer(table, screen);
    EXPECT_TRUE(footer->isFooter());
    // The footer sits at the content's end: 20 rows × 44 = 880.
    EXPECT_EQ(footer->frame().y(), 880);

    table->setContentOffset(table->maxContentOffset());  // 380: the last row in view
    table->beginDragging();
    // Pulled up 50 from the end, the footer is visible with its pull text. Another 30 makes 80,
    // which is past 60, so the text switches to the release text.
    table->dragBy(0, -50);
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(footer->statusText(), "上拉加载更多");
    table->dragBy(0, -30);
    EXPECT_EQ(footer->statusText(), "松开即可加载更多");
    // Letting go asks for a footer load only. The header is untouched, and a 60-point bottom inset
    // opens.
    table->endDragging();

    EXPECT_EQ(screen->pulls, std::vector<std::string>{"footer"});
    EXPECT_EQ(footer->texts(), std::vector<std::string>{"正在加载..."});
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentInset().bottom, 60);
    settle();
    // 380 + 60 = 440 keeps the footer in view, with its bottom at the table's 500-point bottom
    // edge.
    EXPECT_EQ(table->contentOffset().y, 440);  // the footer in view under the last row
    EXPECT_EQ(footer->frameInWindow().maxY(), 500);

    // The next page arrives: the list grows and the footer moves below it.
    screen->rows = 30;
    // With 30 rows the content grows to 30 × 44 = 1320. The offset stays at 440, so the newly
    // loaded rows scroll into view and the footer moves down to 1320.
    footer->endRefreshing();
    settle();
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(table->contentSize().height, 1320);
    EXPECT_EQ(table->contentOffset().y, 440);  // the new rows come into view
    pullUpAtTheEnd();
    EXPECT_EQ(footer->frame().y(), 1320);
    EXPECT_EQ(screen->pulls, (std::vector<std::string>{"footer", "footer"}));
}

// With 132 points of rows in a 500-point view, the footer waits at the view's bottom edge (y 500)
// instead of the content's end.
TEST_F(PullRefreshViewTest, AShortListsFooterWaitsAtTheBottomOfTheView) {
    screen->rows = 3;  // 132 points of rows in a 500-point view
    table->reloadData();
    auto footer = PullRefreshView::footer(table, screen);
    EXPECT_EQ(footer->frame().y(), 500);

    table->beginDragging();
    // The content is shorter than the view, so an upward drag of 70 from offset 0 already counts
    // as a footer pull. After the end, the list returns to offset 0 with no bottom inset.
    table->dragBy(0, -70);
    table->endDragging();
    EXPECT_EQ(screen->pulls, std::vector<std::string>{"footer"});
    settle();
    EXPECT_EQ(footer->frameInWindow().maxY(), 500);
    footer->endRefreshing();
    settle();
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

// With a 64-point inset, rest is offset -64 and the pull is measured from there. A 50-point pull
// does not reach the threshold; a 100-point pull does.
TEST_F(PullRefreshViewTest, ThePullIsCountedFromTheListsOwnInset) {
    table->setContentInset({64, 0, 0, 0});
    table->setContentOffset({0, -64});  // the first row just under a 64-point bar
    auto header = PullRefreshView::header(table, screen);
    pullDown(50);
    settle();
    EXPECT_TRUE(screen->pulls.empty());
    EXPECT_EQ(table->contentOffset().y, -64);

    pullDown(100);
    // The refresh adds its 60 points on top of the list's own inset (64 + 60 = 124), and the end
    // restores 64 and -64.
    EXPECT_EQ(table->contentInset().top, 124);
    settle();
    EXPECT_EQ(table->contentOffset().y, -124);
    header->endRefreshing();
    settle();
    EXPECT_EQ(table->contentInset().top, 64);
    EXPECT_EQ(table->contentOffset().y, -64);
}

TEST_F(PullRefreshViewTest, BeginRefreshingFromCodeBringsTheHeaderIntoSight) {
    auto header = PullRefreshView::header(table, screen);
    table->setContentOffset({0, 300});
    // Calling beginRefreshing from code asks the delegate and scrolls from offset 300 back to -60,
    // so the header is in sight.
    header->beginRefreshing();
    EXPECT_EQ(screen->pulls, std::vector<std::string>{"header"});
    settle();
    EXPECT_EQ(table->contentOffset().y, -60);

    auto footer = PullRefreshView::footer(table, screen);
    // The footer's beginRefreshing scrolls to the maximum offset, which now includes the footer's
    // inset, so the footer ends at the view's bottom edge.
    footer->beginRefreshing();
    settle();
    EXPECT_EQ(screen->pulls, (std::vector<std::string>{"header", "footer"}));
    EXPECT_EQ(table->contentOffset().y, table->maxContentOffset().y);
    EXPECT_EQ(footer->frameInWindow().maxY(), 500);
}

TEST_F(PullRefreshViewTest, AnEndInsideTheDelegateCallLeavesTheListAtRest) {
    // Ends the refresh inside the delegate call. The list then settles back to rest with no inset
    // and a hidden header.
    screen->onPull = [](PullRefreshView& view) { view.endRefreshing(); };
    auto header = PullRefreshView::header(table, screen);
    pullDown();
    settle();
    EXPECT_EQ(screen->pulls.size(), 1u);
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_TRUE(header->isHidden());
}

TEST_F(PullRefreshViewTest, FreedOrReplacedViewsNoLongerAnswerPulls) {
    auto first = PullRefreshView::header(table, screen);
    auto other = std::make_shared<ListScreen>();
    // A second header on the same table replaces the first. The first header is detached from the
    // table and no longer reaches the old delegate.
    auto second = PullRefreshView::header(table, other);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(first->scrollView(), nullptr);
    pullDown();
    EXPECT_TRUE(screen->pulls.empty());
    EXPECT_EQ(other->pulls.size(), 1u);

    // Freed in the middle of a refresh: the inset goes back at once.
    second->free();
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(second->superview(), nullptr);
    settle();
    pullDown();
    EXPECT_EQ(other->pulls.size(), 1u);

    // Taken out and released by its owner: the list forgets it too.
    auto footer = PullRefreshView::footer(table, screen);
    // A footer removed from its superview and then released leaves the table with nothing to
    // notify, so pulling up at the end asks no one.
    footer->removeFromSuperview();
    footer.reset();
    pullUpAtTheEnd();
    settle();
    EXPECT_TRUE(screen->pulls.empty());
}

// With the delegate destroyed, the pull still starts a refresh and the end still restores the
// inset.
TEST_F(PullRefreshViewTest, AGoneDelegateStillLetsTheViewRefreshAndEnd) {
    auto header = PullRefreshView::header(table, screen);
    screen.reset();
    pullDown();
    EXPECT_TRUE(header->isRefreshing());
    header->endRefreshing();
    settle();
    EXPECT_EQ(table->contentInset().top, 0);
}

// A plain scroll view, 600 high with 675 points of content, also takes a header. After the end,
// the header rests 60 points above the content, as wide as the view.
TEST_F(PullRefreshViewTest, APlainScrollViewTakesAHeaderToo) {
    auto page = make<ScrollView>(Rect{0, 0, 375, 600});
    page->setContentSize({375, 675});
    auto header = PullRefreshView::header(page, screen);
    page->beginDragging();
    page->dragBy(0, 120);
    page->endDragging();
    EXPECT_EQ(screen->pulls, std::vector<std::string>{"header"});
    header->endRefreshing();
    settle();
    EXPECT_EQ(page->contentInset().top, 0);
    EXPECT_EQ(header->frame(), (Rect{0, -60, 375, 60}));
}

}  // namespace
