/*
 * Checks how the team page is built from a loaded record: the section frames and scroll content
 * size, the brand pull header, the navigation bar style while the page shows, how the viewer is
 * classed and what each class sees, the slogan and club fallbacks, the escaping of the team id in
 * the path, and how few member avatars exist at once. Looped cases change a copy of teamRecord
 * before opening their page and pop to the root afterwards.
 */
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/PDHeaderRefreshView.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/teams/TeamDetailsViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"

namespace {

class TeamPageTest : public TeamScreensHarness {};

TEST_F(TeamPageTest, LoadsTheTeamAndBuildsThePage) {
    auto page = open(teamRecord());
    auto load = service().lastRequest("/v2/teams/1");
    ASSERT_TRUE(load);
    // The team is loaded through its path alone, with no query items.
    EXPECT_TRUE(load->queryItems.empty());
    EXPECT_EQ(page->title(), "熊猫战队");
    ASSERT_TRUE(TeamDetailsViewControllerTestApi(*page).scrollView());
    // The scroll view starts 64 below the top; the badge is centred as (375 - 100) / 2 = 137.5.
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).scrollView()->frame(),
              (Rect{0, 64, 375, 667}));
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).badgeButton()->frame(),
              (Rect{137.5, 85, 100, 100}));
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).sloganRow()->frame(),
              (Rect{0, 225, 375, 80}));
    // Rows stack top to bottom: slogan 225 to 305, members from 315, and club from 406.5 + 11 =
    // 417.5.
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).membersRow()->frame(),
              (Rect{0, 315, 375, 91.5}));
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).clubRow()->frame(),
              (Rect{0, 417.5, 375, 80}));
    // Two matches at 150 each plus 55 give a height of 355, and the honours start 10 below it at
    // 872.5.
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).matchSection()->frame(),
              (Rect{0, 507.5, 375, 2 * 150 + 55}));
    const double honorTop = 507.5 + 355 + 10;
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).honorSection()->frame(),
              (Rect{0, honorTop, 375, 125.0 * 6 + 50}));
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).scrollView()->contentSize(),
              (Size{375, honorTop + 800 + 64}));
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).sloganLabel()->text(), "一起上分");
    EXPECT_TRUE(expectText("静安电竞俱乐部"));

    // Seven avatars: the strip scrolls sideways until the last is in view.
    auto strip = TeamDetailsViewControllerTestApi(*page).memberStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->subviews().size(), 7u);
    // Seven avatars 40 wide at a 60 pitch from x 10 need at least 10 + 360 + 40 = 410 of width,
    // more than the strip's frame.
    EXPECT_GE(strip->contentSize().width, 10 + 60 * 6 + 40);
    EXPECT_GT(strip->contentSize().width, strip->frame().width());

    // The brand header: a pull holds it for 3 seconds and asks for nothing.
    auto header = UIScrollViewHeaderRefresh::pdHeaderRefreshView(
        *TeamDetailsViewControllerTestApi(*page).scrollView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->refreshViewHeight(), 80);
    service().clear();
    auto scroll = TeamDetailsViewControllerTestApi(*page).scrollView();
    scroll->beginDragging();
    // A 100 pull passes the header's 80 height and triggers it.
    scroll->dragBy(0, 100);
    scroll->endDragging();
    advance(1);
    EXPECT_TRUE(header->hasGradientLayer());
    // At 2.9 s the gradient still shows; by 3.4 s it has gone, and no request was made.
    advance(1.9);
    EXPECT_TRUE(header->hasGradientLayer()) << "still playing just before 3 s";
    advance(0.5);
    settle();
    EXPECT_FALSE(header->hasGradientLayer());
    EXPECT_TRUE(service().requests().empty()) << "nothing is reloaded";
}

TEST_F(TeamPageTest, TheBarIsOrangeAndTranslucentWhileThePageShowsAndDarkAfter) {
    auto page = open(teamRecord());
    auto bar = homeStack().navigationBar();
    EXPECT_EQ(bar->tintColor(), Color::orange());
    EXPECT_TRUE(bar->isTranslucent());
    // Covering the page with another screen switches the bar to opaque, black style with
    // "tabbar_bg"; coming back restores translucency.
    homeStack().pushViewController(makeScreen<ViewController>(), false);
    settle();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barStyle(), BarStyle::Black);
    EXPECT_EQ(bar->backgroundImageName(), "tabbar_bg");
    ASSERT_TRUE(back());
    settle();
    EXPECT_TRUE(bar->isTranslucent());
    EXPECT_EQ(service().requests("GET", "/v2/teams/1").size(), 1u) << "no reload on return";
}

// How the page classes the viewer, and what each class is offered.
TEST_F(TeamPageTest, ViewerClasses) {
    struct Case {
        const char* name;
        std::function<void(TeamScreensHarness&)> record;
        Value entryId;
        Value isCaptain;
        TeamViewer viewer;
        int editLabels;  // "修改" on the slogan and club rows
        // Count of visible "right" arrow images.
        int arrows;
        // Whether the "2个" member count shows; the record holds two members.
        bool count;
        std::vector<std::string> sheet;
    };
    const std::vector<std::string> captainSheet{"修改队名", "解散战队", "取消"};
    const std::vector<std::string> quitSheet{"退出战队", "取消"};
    const std::vector<std::string> applySheet{"申请加入", "取消"};
    const std::vector<Case> cases = {
        {"never signed in", [](TeamScreensHarness&) {}, "0", "1", TeamViewer::Visitor, 0, 0, false,
         applySheet},
        {"signed out elsewhere", [](TeamScreensHarness&) { signedOutElsewhere("1001"); }, "1001",
         "1", TeamViewer::Visitor, 0, 0, false, applySheet},
        {"member", [](TeamScreensHarness&) { signInAs("1001"); }, 1001, "0", TeamViewer::Member, 1,
         0, true, quitSheet},
        {"captain", [](TeamScreensHarness&) { signInAs("1001"); }, "1001", "1", TeamViewer::Captain,
         2, 3, true, captainSheet},
        {"captain flag as a number", [](TeamScreensHarness&) { signInAs("1001"); }, 1001, 1,
         TeamViewer::Captain, 2, 3, true, captainSheet},
        {"entry id 0", [](TeamScreensHarness&) { signInAs("1001"); }, "0", "1", TeamViewer::Visitor,
         0, 0, false, applySheet},
        {"entry id abc", [](TeamScreensHarness&) { signInAs("1001"); }, "abc", "1",
         TeamViewer::Visitor, 0, 0, false, applySheet},
        {"entry id with a number in front", [](TeamScreensHarness&) { signInAs("1001"); },
         "1001abc", "1", TeamViewer::Visitor, 0, 0, false, applySheet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from no account record before its own record step runs.
        AccountRecord::remove();
        c.record(*this);
        Value record = teamRecord();
        // Replaces the members with the case's entry plus 2002, so member count checks see two.
        Value members = Value::array({member(c.entryId, c.isCaptain), member(2002, "0")});
        record.set("members", members);
        auto page = open(record);
        EXPECT_EQ(page->viewer(), c.viewer);
        const auto texts = shownTexts(TeamDetailsViewControllerTestApi(*page).scrollView());
        EXPECT_EQ(countOf(texts, "修改"), c.editLabels);
        EXPECT_EQ(countOf(texts, "2个"), c.count ? 1 : 0);
        EXPECT_EQ(
            countOf(shownImageNames(TeamDetailsViewControllerTestApi(*page).scrollView()), "right"),
            c.arrows);

        // The badge reacts for the captain alone.
        tapView(*this, TeamDetailsViewControllerTestApi(*page).badgeButton());
        // The photo alert is recognised by its title, since the badge gives no response for other
        // viewers.
        const bool photoAlert = !alerts().empty() && alerts().back()->title() == "选择照片";
        EXPECT_EQ(photoAlert, c.viewer == TeamViewer::Captain);
        for (const auto& alert : alerts())
            alert->dismiss();

        EXPECT_EQ(openSheet(*page), c.sheet);
        for (const auto& alert : alerts())
            alert->dismiss();
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamPageTest, SloganAndClubVariants) {
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
        const char* slogan;
        const char* clubText;
    };
    const char* noClub = "带着您的战队加入俱乐部吧!";
    // A missing slogan falls back to kDefaultSlogan, while an empty or null one shows as empty. A
    // missing, array or text club shows the no-club prompt; a club with a null name shows neither
    // the prompt nor a name.
    const std::vector<Case> cases = {
        {"no slogan", [](Value& t) { t.erase("teamSlogan"); },
         TeamDetailsViewController::kDefaultSlogan, "静安电竞俱乐部"},
        {"empty slogan", [](Value& t) { t.set("teamSlogan", ""); }, "", "静安电竞俱乐部"},
        {"null slogan", [](Value& t) { t.set("teamSlogan", nullptr); }, "", "静安电竞俱乐部"},
        {"no club", [](Value& t) { t.erase("teamClub"); }, "一起上分", noClub},
        {"club as an empty array", [](Value& t) { t.set("teamClub", Value::array()); }, "一起上分",
         noClub},
        {"club as a text", [](Value& t) { t.set("teamClub", "静安"); }, "一起上分", noClub},
        {"club with a null name",
         [](Value& t) {
             t.set("teamClub", Value::dictionary({{"clubName", nullptr}}));
         },
         "一起上分", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value record = teamRecord();
        c.change(record);
        auto page = open(record);
        EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).sloganLabel()->text(), c.slogan);
        const auto texts = shownTexts(TeamDetailsViewControllerTestApi(*page).clubRow());
        if (std::string(c.clubText).empty())
            EXPECT_EQ(countOf(texts, noClub), 0);
        else
            EXPECT_EQ(countOf(texts, c.clubText), 1);
        // A null value must never be printed as "(null)" anywhere on the page.
        for (const auto& text : shownTexts(TeamDetailsViewControllerTestApi(*page).scrollView()))
            EXPECT_EQ(text.find("(null)"), std::string::npos) << text;
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamPageTest, TheTeamIdIsOnePathSegmentAndAFailedLoadLeavesThePageEmpty) {
    struct Case {
        Value id;
        const char* target;
    };
    // "/" and "?" are percent-encoded and ".." becomes "%2E%2E", so the id stays one path segment;
    // a large numeric id is written in full digits.
    for (const Case& c : {Case{"a/b?c", "/v2/teams/a%2Fb%3Fc"}, Case{"..", "/v2/teams/%2E%2E"},
                          Case{16777217, "/v2/teams/16777217"}}) {
        SCOPED_TRACE(c.target);
        service().clear();
        // Opened over a null record: the page must show no scroll view and an empty title.
        auto page = open(Value(), c.id);
        bool found = false;
        for (const auto& request : service().requests())
            found |= request.target == c.target;
        EXPECT_TRUE(found);
        // Not answered (or answered without a team): only the background shows.
        EXPECT_FALSE(TeamDetailsViewControllerTestApi(*page).scrollView());
        EXPECT_EQ(page->title(), "");
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(TeamPageTest, AStripOfManyMembersMakesOnlyTheAvatarsNearSight) {
    constexpr int kMembers = 40000;
    Value members = Value::array();
    for (int i = 0; i < kMembers; ++i)
        members.append(Value::dictionary());
    Value record = teamRecord();
    record.set("members", members);
    auto page = open(record);
    auto strip = TeamDetailsViewControllerTestApi(*page).memberStrip();
    ASSERT_TRUE(strip);
    // The content size is fixed at 60 per member and 40 high, whatever the number of avatar views.
    EXPECT_EQ(strip->contentSize(), (Size{60.0 * kMembers, 40}));
    // About two strip widths of avatars wherever it stands.
    constexpr std::size_t kMostAvatars = 14;
    EXPECT_LE(strip->subviews().size(), kMostAvatars);
    EXPECT_EQ(strip->subviews().front()->frame(), (Rect{10, 0, 40, 40}));

    strip->beginDragging();
    // Drags to the far end, then settles so the strip can lay out the avatars now in view.
    strip->dragBy(-(strip->maxContentOffset().x - strip->contentOffset().x), 0);
    strip->endDragging();
    settle();
    EXPECT_EQ(strip->contentOffset().x, strip->maxContentOffset().x);
    EXPECT_LE(strip->subviews().size(), kMostAvatars);
    const auto last = strip->subviews().back();
    // The last member sits at 10 + 60 × 39999 = 2399950.
    EXPECT_EQ(last->frame(), (Rect{10 + 60.0 * (kMembers - 1), 0, 40, 40}));
    auto avatar = std::dynamic_pointer_cast<ImageView>(last);
    ASSERT_TRUE(avatar);
    // An empty member dictionary shows the "icon" image, and a radius of 20 on a 40 view makes the
    // avatar round.
    EXPECT_EQ(avatar->image() ? avatar->image()->name() : "", "icon");
    EXPECT_EQ(avatar->cornerRadius(), 20);
}

}  // namespace
