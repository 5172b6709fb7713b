/*
 * Drives the team members screen through the shared team-screens harness and a scripted service.
 * Each test registers JSON answers for the paths the screen calls, pushes the screen, then checks
 * its table, swipe actions, toasts and the requests it sent. memberOf and team build the team
 * answer, and the fixture's helpers read the table through the test API class. Tests sign in or
 * out before opening the screen, because what a row offers depends on who views it. Loops over
 * cases go back and settle after each case, so the next case starts again from the home screen.
 */
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "social/PlayerDetailViewController.h"
#include "teams/MyTeamMemCell.h"
#include "teams/SelectMembersViewController.h"
#include "teams/TeamMembersViewController.h"
#include "tests/app/teams/MyTeamMemCellTestApi.h"
#include "tests/app/teams/TeamMembersViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Builds one member entry; games sets how many placeholder entries go into gameItems, so games = 4
// gives four items for the test of the three-icon limit.
Value memberOf(const Value& id, const Value& isCaptain, const std::string& gender, int games) {
    Value items = Value::array();
    for (int i = 0; i < games; ++i)
        items.append("");
    return Value::dictionary({{"memberId", id},
                              {"isCaptain", isCaptain},
                              {"nickname", "队员" + id.text()},
                              {"postion", "打野"},
                              {"gender", gender},
                              {"age", 19},
                              {"gameItems", items},
                              {"desc", "手速快"},
                              {"avatar", ""}});
}

// Captain 1001 with members 1002 and 1003.
Value team(bool withLast = true) {
    // Member 1001 has a string id and a string captain flag; the others have numeric ids, so the
    // screen is tried with both forms. Member 1003's gender "x" is neither "m" nor "f".
    Value members = Value::array({memberOf("1001", "1", "m", 4), memberOf(1002, "0", "f", 1)});
    if (withLast)
        members.append(memberOf(1003, 0, "x", 0));
    return Value::dictionary({{"code", 1},
                              {"data", Value::dictionary({{"teamName", "熊猫战队"},
                                                          {"teamAvatarUrl", ""},
                                                          {"gameThumbnailUrl", ""},
                                                          {"members", members}})}});
}

class TeamMembersTest : public TeamScreensHarness {
protected:
    // Registers the team answer before pushing, because pushing the screen is what sends the GET
    // for /v2/teams/7.
    std::shared_ptr<TeamMembersViewController> openMembers() {
        service().answerJson("GET", "/v2/teams/7", team());
        auto screen = makeScreen<TeamMembersViewController>();
        screen->setTeamId(Value(7));
        return pushScreen(screen);
    }
    // Collects the titles of the swipe actions on a row of section 0; an empty list means the row
    // offers no actions.
    std::vector<std::string> actionTitles(TeamMembersViewController& screen, int row) {
        std::vector<std::string> titles;
        for (const auto& action :
             TeamMembersViewControllerTestApi(screen).tableView()->swipeActions({0, row}))
            titles.push_back(action.title);
        return titles;
    }
    // True only when the footer shows the invite text exactly once.
    bool showsFooter(TeamMembersViewController& screen) {
        return countOf(shownTexts(
                           TeamMembersViewControllerTestApi(screen).tableView()->tableFooterView()),
                       "邀请队员加入...") == 1;
    }
    // Returns "" when the view has no image, so a missing badge compares unequal to both "man" and
    // "woman".
    static std::string imageName(const ImageViewPtr& view) {
        return view->image() ? view->image()->name() : "";
    }
};

TEST_F(TeamMembersTest, OnlyTheSignedInCaptainGetsTheFooterAndTheSwipeActions) {
    struct Viewer {
        const char* name;
        std::function<void()> setUp;
        bool captain;
    };
    // Four viewers. Only the signed-in captain 1001 expects the footer and the two actions; member
    // 1002, a signed-out viewer and 1001 signed out elsewhere expect neither.
    const Viewer viewers[] = {
        {"signed out", [] {}, false},
        {"signed out elsewhere", [this] { signedOutElsewhere("1001"); }, false},
        {"member", [this] { signInAs("1002"); }, false},
        {"captain", [this] { signInAs("1001"); }, true},
    };
    for (const Viewer& viewer : viewers) {
        SCOPED_TRACE(viewer.name);
        viewer.setUp();
        auto screen = openMembers();
        EXPECT_EQ(screen->title(), "熊猫战队");
        EXPECT_EQ(TeamMembersViewControllerTestApi(*screen).tableView()->numberOfRows(0), 3);
        EXPECT_TRUE(checkTableDataSource(*TeamMembersViewControllerTestApi(*screen).tableView()));
        EXPECT_EQ(showsFooter(*screen), viewer.captain);
        const std::vector<std::string> expected = viewer.captain
                                                      ? std::vector<std::string>{"删除", "设为队长"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(actionTitles(*screen, 1), expected);
        // swipeRow reports whether the swipe opened any actions, so it must match the captain flag
        // as well.
        EXPECT_EQ(driver().swipeRow(1), viewer.captain);
        back();
        settle();
    }
}

TEST_F(TeamMembersTest, TheCaptainCannotRemoveHimselfButMayHandOverToHimself) {
    signInAs("1001");
    service().answerJson("POST", "/v2/me/teams/captain", answer(1, "设置成功"));
    openMembers();
    // Row 0 is the captain himself. Deleting him is refused on the device with a toast, and no
    // deleteMember request goes out.
    ASSERT_TRUE(driver().swipeRow(0));
    ASSERT_TRUE(tap("删除"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"不可删除自己"});
    EXPECT_TRUE(service().requests("POST", "/v2/me/teams/deleteMember").empty());
    settle();
    // Handing the captaincy to himself is allowed and sends teamId 7 with his own id 1001.
    ASSERT_TRUE(driver().swipeRow(0));
    ASSERT_TRUE(tap("设为队长"));
    settle();
    EXPECT_EQ(sent("/v2/me/teams/captain"), memberFields({{"teamId", "7"}, {"memberId", "1001"}}));
}

TEST_F(TeamMembersTest, ARemovalOrCaptainChangeLoadsTheTeamAgainOnlyWhenTheServiceAgrees) {
    struct Case {
        const char* path;
        const char* action;
        Value code;
        int rowsAfter;
        std::vector<std::string> toasts;
    };
    // Only code 1 counts as agreement; "0" and "3" do not. On agreement the screen loads again and
    // gets team(false), so 3 rows become 2. On refusal no reload shows, the rows stay at 3, and
    // the service's message appears as a toast.
    const Case cases[] = {
        {"/v2/me/teams/deleteMember", "删除", 1, 2, {}},
        {"/v2/me/teams/deleteMember", "删除", "0", 3, {"不是队长"}},
        {"/v2/me/teams/captain", "设为队长", 1, 2, {}},
        {"/v2/me/teams/captain", "设为队长", "3", 3, {"不是队长"}},
    };
    signInAs("1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.code.description());
        service().answerJson("POST", c.path, answer(c.code, "不是队长"));
        auto screen = openMembers();
        // The service now lists the team without the last member.
        service().answerJson("GET", "/v2/teams/7", team(false));
        // Drops the requests recorded while the screen opened, so sent() below sees only the
        // action's request.
        service().clear();
        // Row 2 is member 1003, the member that team(false) leaves out.
        ASSERT_TRUE(driver().swipeRow(2));
        ASSERT_TRUE(tap(c.action));
        answerNow();
        EXPECT_EQ(sent(c.path), memberFields({{"teamId", "7"}, {"memberId", "1003"}}));
        EXPECT_EQ(toasts(), c.toasts);
        settle();
        EXPECT_EQ(TeamMembersViewControllerTestApi(*screen).tableView()->numberOfRows(0),
                  c.rowsAfter);
        back();
        settle();
    }
}

TEST_F(TeamMembersTest, RowsShowThreeGamesAtMostAndTheBadgeOfTheirOwnGender) {
    signInAs("1002");
    auto screen = openMembers();
    auto cell = std::make_shared<MyTeamMemCell>();
    struct Row {
        int index;
        std::string badge;
        int games;
    };
    // Row 1 comes again after row 0 to check that the same cell, after showing three icons and the
    // male badge, returns to one icon and the female badge. Row 0 has four games but shows three.
    // Row 2, with gender "x", gets the "man" badge and shows no icons.
    for (const Row& row :
         {Row{1, "woman", 1}, Row{0, "man", 3}, Row{1, "woman", 1}, Row{2, "man", 0}}) {
        SCOPED_TRACE(row.index);
        cell->setModel(screen->members()[static_cast<std::size_t>(row.index)]);
        EXPECT_EQ(imageName(MyTeamMemCellTestApi(*cell).genderView()), row.badge);
        EXPECT_EQ(MyTeamMemCellTestApi(*cell).ageLabel()->text(), "19");
        int shown = 0;
        for (const auto& icon : cell->gameIcons())
            shown += icon->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, row.games);
    }
}

TEST_F(TeamMembersTest, ARowOpensThePlayerAndTheFooterTheFriendPicker) {
    signInAs("1001");
    auto screen = openMembers();
    // Row 1 is member 1002, so the player page must receive that id.
    ASSERT_TRUE(tapRow(1));
    settle();
    auto player = std::dynamic_pointer_cast<PlayerDetailViewController>(top());
    ASSERT_TRUE(player);
    EXPECT_EQ(player->member(), "1002");
    back();
    settle();
    ASSERT_TRUE(tap("邀请队员加入..."));
    settle();
    auto picker = std::dynamic_pointer_cast<SelectMembersViewController>(top());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->teamId(), "7");
    EXPECT_FALSE(picker->groupBlock());
}

TEST_F(TeamMembersTest, TheTeamIdIsOnePathSegment) {
    // Both the raw path and the escaped path are answered, so the screen loads either way. The
    // test passes only if some request target starts with the escaped form, because rfind(prefix,
    // 0) == 0 tests for a prefix.
    service().answerJson("GET", "/v2/teams/a/b", team());
    service().answerJson("GET", "/v2/teams/a%2Fb", team());
    auto screen = makeScreen<TeamMembersViewController>();
    screen->setTeamId(Value("a/b"));
    pushScreen(screen);
    bool found = false;
    for (const auto& request : service().requests())
        found |= request.target.rfind("/v2/teams/a%2Fb", 0) == 0;
    EXPECT_TRUE(found);
}

}  // namespace
