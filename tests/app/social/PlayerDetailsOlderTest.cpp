/*
 * Exercises the older member page, PlayerDetailsViewController, on top of PlayerDetailHarness.
 * openOlder scripts the answer for member 2001, starts the app once, pushes the page and settles,
 * so each test begins after the page's loads have landed. The tests read the table, its header and
 * the stored record through PlayerDetailsViewControllerTestApi. They call the page's button
 * handlers and callbacks directly, then check the screens that open and the requests the fake
 * service recorded. Tests that loop over cases return the stack to its root between cases, so each
 * case opens a fresh page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "clubs/ClubImgViewController.h"
#include "events/JoinedEventCell.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/ui/NavigationController.h"
#include "social/PlayerDetailsViewController.h"
#include "social/ReasonApplyViewController.h"
#include "teams/JoinClubcell.h"
#include "teams/JoinedTeamCell.h"
#include "tests/app/social/PlayerDetailHarness.h"
#include "tests/app/social/PlayerDetailsViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

class PlayerDetailsOlderTest : public PlayerDetailHarness {
protected:
    // fromBook is handed straight to setFromBook; the default empty text leaves it blank, and only
    // the follow test passes "1".
    std::shared_ptr<PlayerDetailsViewController> openOlder(const std::string& fromBook = "") {
        // The answer is scripted before the push, so every load the page sends for member 2001
        // finds it, including the one sent when the view appears.
        service().answerJson("GET", "/v2/members/2001", answerOf(memberRecord()));
        startOnce();
        auto page = std::make_shared<PlayerDetailsViewController>();
        page->setMember("2001");
        page->setFromBook(fromBook);
        // The push is animated; settle lets the transition and the page's requests finish before
        // the caller inspects anything.
        stack().pushViewController(page, true);
        settle();
        return page;
    }
};

// Besides the three fixed sections of three rows each, this pins down that the page refetches the
// member on every appearance. Opening gives two requests, and a cover screen pushed and popped
// gives a third.
TEST_F(PlayerDetailsOlderTest, ShowsItsSampleSectionsAndLoadsOnEveryAppearance) {
    auto page = openOlder();
    auto& table = *PlayerDetailsViewControllerTestApi(*page).tableView();
    ASSERT_EQ(table.numberOfSections(), 3);
    struct Section {
        std::string title;
        std::string cellClass;
        double height;
    };
    // Each section's header title, cell class and row height. The cell is asked for row 0 and the
    // height for row 1, so a section must answer alike for different rows.
    const Section sections[] = {{"加入的战队", "JoinedTeamCell", 155},
                                {"参加的活动", "JoinedEventCell", 145},
                                {"参加的俱乐部", "JoinClubcell", 140}};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(sections[s].title);
        EXPECT_EQ(table.numberOfRows(s), 3);
        auto cell = page->cellForRow(table, {s, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->className(), sections[s].cellClass);
        EXPECT_DOUBLE_EQ(page->heightForRow(table, {s, 1}), sections[s].height);
        EXPECT_DOUBLE_EQ(page->heightForHeader(table, s), 40);
        auto header = page->viewForHeader(table, s);
        ASSERT_TRUE(header);
        // The header's first subview carries the section title as its only text.
        EXPECT_EQ(header->subviews().at(0)->texts(), (std::vector<std::string>{sections[s].title}));
    }
    EXPECT_TRUE(checkTableDataSource(table));
    EXPECT_DOUBLE_EQ(table.tableHeaderView()->frame().height(), 386);
    EXPECT_TRUE(expectText("200"));
    EXPECT_EQ(imagesNamed(table.tableHeaderView(), "player_duizhang").size(), 1u);

    // The nickname lands in the stored record, but the header shows no nickname-and-gender line,
    // so the record and the screen are checked separately.
    EXPECT_EQ(PlayerDetailsViewControllerTestApi(*page).record()["nickname"].text(), "风行者")
        << "kept, not shown";
    EXPECT_FALSE(findText("风行者   男"));
    EXPECT_EQ(service().requests("GET", "/v2/members/2001").size(), 2u)
        << "when the view loads and when it appears";
    // A plain cover screen pushed and popped without animation makes the page disappear and
    // reappear, which must send exactly one more request.
    auto cover = std::make_shared<ViewController>();
    stack().pushViewController(cover, false);
    settle();
    stack().popViewController(false);
    settle();
    EXPECT_EQ(service().requests("GET", "/v2/members/2001").size(), 3u);
}

// The header holds eight photo buttons, and each must open ClubImgViewController at its own index
// with an empty photo array. Positions 0, 3 and 7 cover both ends and a middle.
TEST_F(PlayerDetailsOlderTest, APhotoButtonOpensTheViewerAtItsPlaceInTheStrip) {
    for (int position : {0, 3, 7}) {
        SCOPED_TRACE(position);
        auto page = openOlder();
        auto header = PlayerDetailsViewControllerTestApi(*page).tableView()->tableHeaderView();
        std::vector<ButtonPtr> photos;
        // Walks the header tree depth first, so a button's place in photos follows its order among
        // the subviews, and that place is what the viewer's index is compared with.
        std::function<void(const ViewPtr&)> collect = [&](const ViewPtr& view) {
            if (auto button = std::dynamic_pointer_cast<Button>(view))
                photos.push_back(button);
            for (const auto& sub : view->subviews())
                collect(sub);
        };
        collect(header);
        ASSERT_EQ(photos.size(), 8u);
        photos[position]->sendActions(ControlEvent::TouchUpInside);
        settle();
        auto viewer = topScreenAs<ClubImgViewController>();
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->index(), position);
        EXPECT_TRUE(viewer->photoArr().isArray());
        EXPECT_TRUE(viewer->photoArr().empty());
        // Back to the root, so the next position opens a new page rather than stacking onto the
        // viewer.
        stack().popToRootViewController(false);
        settle();
    }
}

// Signed in as 42 and opened with fromBook "1". The page then shows right bar items and reports no
// blacklist state, since it never asks for one.
TEST_F(PlayerDetailsOlderTest, FollowOnlyFlipsWithoutReloadingAndTheChatUsesTheNickname) {
    signInAs("42");
    auto page = openOlder("1");
    EXPECT_FALSE(page->navigationItem().rightBarButtonItems().empty());
    EXPECT_FALSE(page->inBlackList()) << "no status is asked";
    // The load count before following: a follow answered with code 1 must select the button yet
    // leave this count unchanged.
    const auto loads = service().requests("GET", "/v2/members/2001").size();
    auto button = std::make_shared<Button>();
    service().answerJson("POST", "/v2/followings/store", Value::dictionary({{"code", "1"}}));
    page->followTaWithBtn(button);
    settle();
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(service().requests("GET", "/v2/members/2001").size(), loads);
    ASSERT_TRUE(service().lastRequest("/v2/followings/store"));

    // The chat opens for member 2001 and takes its title from the nickname in the loaded record.
    page->jumpChatView();
    settle();
    auto chat = topScreenAs<ImConversationScreen>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->targetId, "2001");
    EXPECT_EQ(chat->title(), "风行者");
}

// Codes 1 and 1003 count as accepted: they select the button and leave the page on top. Code 1002
// leaves the button unselected and another screen on top.
TEST_F(PlayerDetailsOlderTest, AnAcceptedFriendRequestSelectsTheAddButton) {
    struct Case {
        const char* code;
        bool selected;
    };
    for (const Case& c : {Case{"1", true}, Case{"1003", true}, Case{"1002", false}}) {
        SCOPED_TRACE(c.code);
        signInAs("42");
        auto page = openOlder();
        service().answerJson("POST", "/v2/me/friends/requests",
                             Value::dictionary({{"code", c.code}}));
        auto button = std::make_shared<Button>();
        page->addFriendWithBtn(button);
        settle();
        ASSERT_TRUE(topScreenAs<ReasonApplyViewController>());
        EXPECT_FALSE(button->isSelected()) << "not before the request is sent";
        // The button is selected only after the reason screen's send button is tapped and the
        // answer returns, not when the reason screen opens.
        ASSERT_TRUE(tap("发送"));
        settle();
        ASSERT_TRUE(service().lastRequest("/v2/me/friends/requests"));
        EXPECT_EQ(service().lastRequest("/v2/me/friends/requests")->field("addId"), "2001");
        EXPECT_EQ(button->isSelected(), c.selected);
        EXPECT_EQ(topScreen() == page, c.selected) << "an accepted request returns to the page";
        stack().popToRootViewController(false);
        settle();
        // Clears the recorded requests, so lastRequest in the next case cannot see this case's
        // post.
        service().clear();
    }
}

// getUserInfoWithUserId answers from two local files: the account record for the signed-in member
// 42 and the friend list for others. The list holds a numeric 7, a string "7" with another
// nickname and a non-record entry, and id 7 must take the first entry. Unknown and empty ids
// answer nullopt.
TEST_F(PlayerDetailsOlderTest, AnswersUserInformationForTheMemberAndHisFriends) {
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
        {"memberId", "42"}, {"isON", "ON"}, {"name", "我自己"}, {"avatar", "http://x/me.png"}}));
    ASSERT_TRUE(FriendListFile::write(Value::parseJson(
        R"([{"memberId": 7, "nickname": "阿七", "avatarUrl": "http://x/7.png"},
            {"memberId": "7", "nickname": "重复"}, "junk"])")));
    PlayerDetailsViewController page;
    struct Case {
        std::string userId;
        std::optional<ImUserInfo> info;
    };
    const Case cases[] = {
        {"42", ImUserInfo{"42", "我自己", "http://x/me.png"}},
        {"7", ImUserInfo{"7", "阿七", "http://x/7.png"}},
        {"8", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        // Starts at a sentinel that differs from every expected answer, so a callback that never
        // fires fails the comparison instead of passing as nullopt.
        std::optional<ImUserInfo> answered = ImUserInfo{"unset", "", ""};
        page.getUserInfoWithUserId(c.userId,
                                   [&](std::optional<ImUserInfo> info) { answered = info; });
        EXPECT_EQ(answered, c.info);
    }
}

}  // namespace
