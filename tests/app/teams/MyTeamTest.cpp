/*
 * Tests for the member's team list screen and for its team card cell. The fixture answers the list
 * path from a fake service one page at a time, using lastPage and failingPage, which the test body
 * changes between pulls to shape the next answer. Tests open the screen, start header or footer
 * refreshes through the screen's test API, and let the answers land with settle(). They then read
 * the rows, the empty-list image, the toasts and the home stack moves. Answers registered with
 * answerJson after SetUp take the place of the paged answer for later loads.
 */
#include <atomic>
#include <map>
#include <string>

#include "Utils/Tools/NSStringCommon.h"
#include "teams/ChoeseTeamCell.h"
#include "teams/MyTeamViewController.h"
#include "tests/app/teams/ChoeseTeamCellTestApi.h"
#include "tests/app/teams/MyTeamViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

constexpr const char* kTeams = "/v2/me/teams";
constexpr const char* kQuit = "/v2/me/teams/quit";

// Builds one team record as the list returns it, keeping the id as the Value it was given (text or
// number), with one portrait name per member and the slogan left out when a null Value is passed.
// For example, card(20, "p2-a") gets the avatars "portrait-0" and "portrait-1" and the slogan
// "一起上分".
Value card(const Value& id, const std::string& name, int members = 2,
           const Value& slogan = Value("一起上分")) {
    Value avatars = Value::array({});
    for (int i = 0; i < members; ++i)
        avatars.append("portrait-" + std::to_string(i));
    Value team = Value::dictionary({{"teamId", id},
                                    {"name", name},
                                    {"avatarUrl", ""},
                                    {"gameThumbnailUrl", ""},
                                    {"hasMe", "1"},
                                    {"memberAvatars", avatars}});
    // A null slogan leaves the key out entirely, which is different from storing a null, so a cell
    // can be tested with no slogan at all.
    if (!slogan.isNull())
        team.set("slogan", slogan);
    return team;
}

class MyTeamTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
        // Page N holds "pN-a" and "pN-b" up to lastPage; a failing page answers 500.
        service().answer("GET", kTeams, [this](const RecordedRequest& request) {
            // A request without a page query reads as page 0, so while failingPage keeps its
            // default of 0 such a request gets a 500 answer.
            const int page = std::stoi(request.query("page").value_or("0"));
            if (page == failingPage)
                return Reply::json(Value::dictionary({}), 500);
            Value teams = Value::array({});
            // Pages past lastPage answer 200 with an empty array, so setting lastPage to 0 makes
            // every load empty without failing it.
            if (page <= lastPage) {
                for (const char* letter : {"a", "b"})
                    teams.append(card(page * 10, "p" + std::to_string(page) + "-" + letter));
            }
            return Reply::json(envelope(teams));
        });
    }
    std::shared_ptr<MyTeamViewController> open() {
        screen = push<MyTeamViewController>();
        return screen;
    }
    // A down pull refreshes from the header and an up pull loads more from the footer. A new test
    // API is built for each call because it only holds a reference to the current screen.
    void pull(bool down) {
        (down ? MyTeamViewControllerTestApi(*screen).refreshHeader()
              : MyTeamViewControllerTestApi(*screen).refreshFooter())
            ->beginRefreshing();
        settle();
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> names;
        for (const auto& team : MyTeamViewControllerTestApi(*screen).teams())
            names.push_back(team->name.text());
        return names;
    }
    // Counts the images named "icon_club" shown under the screen's view. The tests use it to
    // require exactly one empty-list image, never a stacked copy.
    int emptyImages() const { return countOf(shownImageNames(screen->view()), "icon_club"); }

    std::shared_ptr<MyTeamViewController> screen;
    // Read by the list answer on each request, so a change made between pulls governs the very
    // next load.
    std::atomic<int> lastPage{3};
    std::atomic<int> failingPage{0};
};

// The traced flow is: the open loads page 1, the footer appends page 2, and a 500 on page 3 keeps
// the four rows and ends the footer refresh. The next footer pull must ask for page 3 again, which
// shows the page counter did not advance on the failure. A header pull then goes back to page 1
// and replaces the rows.
TEST_F(MyTeamTest, PullsReplaceAndAppendAndAFailedPageIsAskedAgain) {
    open();
    EXPECT_EQ(screen->title(), "我的战队");
    // The table is the full width and 667 - 64 = 603 points tall.
    EXPECT_EQ(MyTeamViewControllerTestApi(*screen).tableView()->frame(),
              (Rect{0, 0, 375, 667 - 64}));
    const RecordedRequest first = last("GET", kTeams);
    EXPECT_EQ(first.query("page"), "1");
    EXPECT_EQ(first.query("userId"), "1001");
    EXPECT_EQ(first.query("accessToken"), "tok");
    EXPECT_EQ(shown(), (std::vector<std::string>{"p1-a", "p1-b"}));
    EXPECT_TRUE(expectText("p1-b"));

    pull(false);
    EXPECT_EQ(last("GET", kTeams).query("page"), "2");
    EXPECT_EQ(shown(), (std::vector<std::string>{"p1-a", "p1-b", "p2-a", "p2-b"}));

    failingPage = 3;
    pull(false);
    EXPECT_EQ(last("GET", kTeams).query("page"), "3");
    EXPECT_EQ(shown().size(), 4u) << "a failed page keeps the rows";
    EXPECT_FALSE(MyTeamViewControllerTestApi(*screen).refreshFooter()->isRefreshing());
    failingPage = 0;
    pull(false);
    EXPECT_EQ(last("GET", kTeams).query("page"), "3") << "the failed page is asked again";
    EXPECT_EQ(shown().size(), 6u);
    EXPECT_TRUE(checkTableDataSource(*MyTeamViewControllerTestApi(*screen).tableView()));

    pull(true);
    EXPECT_EQ(last("GET", kTeams).query("page"), "1");
    EXPECT_EQ(shown(), (std::vector<std::string>{"p1-a", "p1-b"}));
    EXPECT_FALSE(MyTeamViewControllerTestApi(*screen).refreshHeader()->isRefreshing());
}

// The empty image is a square half the 375-point width (187.5) at x = 375 / 4 = 93.75. Its top is
// at 333.5 - 93.75 = 239.75, which puts its centre at half the 667 height. Two more empty loads
// must not add a second image, and a non-empty page must remove it.
TEST_F(MyTeamTest, OneEmptyListImageWhileThereAreNoTeams) {
    lastPage = 0;
    open();
    EXPECT_EQ(emptyImages(), 1);
    ASSERT_TRUE(MyTeamViewControllerTestApi(*screen).emptyImage());
    EXPECT_EQ(MyTeamViewControllerTestApi(*screen).emptyImage()->frame(),
              (Rect{93.75, 333.5 - 93.75, 187.5, 187.5}));
    pull(true);
    pull(false);
    EXPECT_EQ(emptyImages(), 1) << "two more empty loads";

    lastPage = 1;
    pull(true);
    EXPECT_EQ(emptyImages(), 0);
    EXPECT_FALSE(MyTeamViewControllerTestApi(*screen).emptyImage());
    EXPECT_EQ(shown().size(), 2u);
}

// The answer mixes a text id, a null, a bare number and a numeric id. Only the two dictionaries
// become rows, so row 1 is the card with id 16777217. Its details must get the id still as a
// number whose text reads exactly 16777217, and must request its own path with those same digits.
TEST_F(MyTeamTest, ACardOpensItsTeamWithTheIdAsItCame) {
    service().answerJson(
        "GET", kTeams,
        envelope(Value::array({card("7", "文字"), nullptr, 42, card(16777217, "数字")})));
    open();
    ASSERT_EQ(shown(), (std::vector<std::string>{"文字", "数字"})) << "non-objects make no row";
    ASSERT_TRUE(tapRow(1));
    settle();
    auto details = topScreenAs<TeamDetailsViewController>();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->teamId().isNumber());
    EXPECT_EQ(details->teamId().text(), "16777217");
    EXPECT_TRUE(details->hidesBottomBarWhenPushed());
    EXPECT_EQ(lastMove(), pushed("TeamDetailsViewController"));
    EXPECT_TRUE(service().lastRequest("/v2/teams/16777217"));
}

// A code of "1" or 1 both count as agreement and remove the swiped row (id 12). A code of "0"
// keeps both rows. Every case toasts the service's msg and shows no empty image.
TEST_F(MyTeamTest, ASwipeQuitsTheTeamWhenTheServiceAgrees) {
    struct Case {
        Value code;
        const char* msg;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"1", "已退出战队", {"p1-a"}},
        {1, "已退出", {"p1-a"}},
        {"0", "队长不能退出战队", {"p1-a", "p1-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        service().answerJson("POST", kQuit, Value::dictionary({{"code", c.code}, {"msg", c.msg}}));
        open();
        // Registered after open() so that it takes the place of the paged answer. The header pull
        // that follows then shows exactly the cards with ids 11 and 12.
        service().answerJson("GET", kTeams,
                             envelope(Value::array({card("11", "p1-a"), card(12, "p1-b")})));
        pull(true);
        ASSERT_TRUE(driver().swipeRow(1));
        ASSERT_TRUE(tap("退出战队"));
        answerNow();
        const RecordedRequest quit = last("POST", kQuit);
        // The card's numeric id 12 is sent as the text field "12".
        EXPECT_EQ(quit.field("teamId"), "12");
        EXPECT_EQ(quit.field("userId"), "1001");
        EXPECT_EQ(quit.field("accessToken"), "tok");
        EXPECT_EQ(shown(), c.left);
        EXPECT_EQ(MyTeamViewControllerTestApi(*screen).tableView()->numberOfRows(0),
                  static_cast<int>(c.left.size()));
        EXPECT_EQ(toasts(), std::vector<std::string>{c.msg});
        EXPECT_EQ(emptyImages(), 0);
        // Popping without animation and settling returns the stack to its root, so each case opens
        // a fresh screen.
        homeStack().popViewController(false);
        settle();
    }
}

// The stack goes root, list, team (three screens). A successful destroy toasts "解散成功" and pops
// straight to the root ClubViewController, skipping the list.
TEST_F(MyTeamTest, DisbandingATeamOpenedFromTheListReturnsToTheRoot) {
    service().answerJson("GET", kTeams, envelope(Value::array({card("1", "熊猫战队")})));
    service().answerJson("GET", "/v2/teams/1", envelope(teamRecord()));
    service().answerJson("POST", "/v2/me/teams/destroy",
                         Value::dictionary({{"code", "1"}, {"msg", ""}}));
    open();
    ASSERT_TRUE(tapRow(0));
    settle();
    auto page = topScreenAs<TeamDetailsViewController>();
    ASSERT_TRUE(page);
    ASSERT_EQ(homeStack().viewControllers().size(), 3u) << "the root, the list, the team";
    ASSERT_EQ(openSheet(*page), (std::vector<std::string>{"修改队名", "解散战队", "取消"}));
    ASSERT_TRUE(tap("解散战队"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"解散成功"});
    settle();
    EXPECT_EQ(homeStack().viewControllers().size(), 1u);
    EXPECT_EQ(lastMove(), popped("ClubViewController"));
    EXPECT_EQ(topScreen(), homeStack().viewControllers().front());
}

class ChoeseTeamCellTest : public ::testing::Test {
protected:
    static MatchDetailModelPtr team(const Value& record) {
        return MatchDetailModel::fromDictionary(record);
    }
};

// The name label keeps the width it had before setModel. The game icon sits 10 points after the
// name's measured width from x = 110, so a name that measures 34 puts the icon at x = 154.
TEST_F(ChoeseTeamCellTest, TheGameIconFollowsTheNameInAFixedLabel) {
    ChoeseTeamCell cell;
    const double sampleWidth = ChoeseTeamCellTestApi(cell).nameLabel()->frame().width();
    cell.setModel(team(card("1", "熊猫")));
    EXPECT_EQ(ChoeseTeamCellTestApi(cell).nameLabel()->text(), "熊猫");
    EXPECT_EQ(ChoeseTeamCellTestApi(cell).nameLabel()->frame().width(), sampleWidth)
        << "sized to the sample name";
    const double nameWidth = NSStringCommon::widthByString("熊猫", Font::system(17), 20);
    EXPECT_GT(nameWidth, 0);
    EXPECT_EQ(ChoeseTeamCellTestApi(cell).gameIcon()->frame(),
              (Rect{110 + nameWidth + 10, 16, 20, 20}));
    EXPECT_EQ(ChoeseTeamCellTestApi(cell).sloganLabel()->text(), "一起上分");
}

// A missing slogan shows empty text, and a null memberAvatars makes no portraits. The strip counts
// as empty when it has no subviews or when its content is zero wide.
TEST_F(ChoeseTeamCellTest, MissingSloganAndMembersShowNothing) {
    ChoeseTeamCell cell;
    Value bare = card("2", "无名", 0, Value());
    bare.set("memberAvatars", nullptr);
    cell.setModel(team(bare));
    EXPECT_EQ(ChoeseTeamCellTestApi(cell).sloganLabel()->text(), "");
    EXPECT_TRUE(cell.portraits().empty());
    EXPECT_TRUE(cell.memberStrip()->subviews().empty() ||
                cell.memberStrip()->contentSize().width == 0);
}

// Portraits step 40 points apart and are 30 wide, so 12 of them end at 11 * 40 + 30 = 470. With
// the strip 255 wide, the largest offset is 470 - 255 = 215, which shows the last portrait in
// full.
TEST_F(ChoeseTeamCellTest, TheStripScrollsToTheLastPortraitAndAReusedRowShowsOnlyItsTeam) {
    ChoeseTeamCell cell;
    cell.setModel(team(card("3", "十二人", 12)));
    ASSERT_EQ(cell.portraits().size(), 12u);
    const auto strip = cell.memberStrip();
    EXPECT_EQ(strip->frame(), (Rect{110, 68, 375 - 120, 32}));
    EXPECT_EQ(cell.portraits()[11]->frame(), (Rect{440, 0, 30, 30}));
    strip->setContentOffset(strip->maxContentOffset());
    EXPECT_EQ(strip->contentOffset().x + strip->frame().width(), 470) << "last portrait in full";

    // Reusing the cell for a two-member team must leave exactly 2 image views in the strip. It
    // must also reset the offset to 0 and size the content to 40 + 30 = 70.
    cell.setModel(team(card("4", "两人", 2)));
    EXPECT_EQ(cell.portraits().size(), 2u);
    int portraitsInStrip = 0;
    for (const auto& view : strip->subviews())
        portraitsInStrip += std::dynamic_pointer_cast<ImageView>(view) ? 1 : 0;
    EXPECT_EQ(portraitsInStrip, 2);
    EXPECT_EQ(strip->contentOffset().x, 0);
    EXPECT_EQ(strip->contentSize().width, 70);
    EXPECT_EQ(ChoeseTeamCellTestApi(cell).nameLabel()->text(), "两人");
}

}  // namespace
