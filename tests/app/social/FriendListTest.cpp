/*
 * Drives FriendViewController against a faked service and reads back what it shows. The cases
 * cover how each friend-list answer rewrites the local friend file and the table, which rows open
 * which screens, swipe deletion, the add menu, the signed-out path, the blacklist and the name
 * filter. FriendList pushes the screen on the home stack and collects nicknames from the
 * FriendCells of section 1. Both fixtures run SocialHarness::SetUp before answerFriendScreens.
 * Looping tests pop the home stack after each case, so the next open pushes a new screen.
 */
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/NameSearchBar.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/ui/NavigationController.h"
#include "social/AddPersonViewController.h"
#include "social/ApplyFriendViewController.h"
#include "social/BlackListViewController.h"
#include "social/ChatListViewController.h"
#include "social/DiscussViewController.h"
#include "social/FriendCell.h"
#include "social/FriendViewController.h"
#include "social/PlayerDetailViewController.h"
#include "social/SelectFriendsViewController.h"
#include "tests/app/social/BlackListViewControllerTestApi.h"
#include "tests/app/social/FriendAnswers.h"
#include "tests/app/social/FriendCellTestApi.h"
#include "tests/app/social/FriendViewControllerTestApi.h"
#include "tests/app/social/SocialHarness.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/TableViewChecker.h"

namespace {

// loads(kFriends) counts the GETs sent to this path, one for each appearance of the list.
constexpr const char* kFriends = "/v2/me/friends";
// destroys() counts the POSTs sent here.
constexpr const char* kDestroy = "/v2/me/friends/destroy";

// The friend list pushed on the home stack, read as its table shows it.
class FriendList {
public:
    // Holds references to the fixture's app and launcher, so a FriendList lives only as long as
    // the fixture that holds it as a member.
    FriendList(RunningApp& app, TabLauncher& launcher) : m_app(app), m_launcher(launcher) {}

    // Each call pushes a new controller and replaces screen, so the tests below always read the
    // most recent one.
    std::shared_ptr<FriendViewController> open() {
        screen = m_launcher.pushOnHome(std::make_shared<FriendViewController>());
        return screen;
    }
    // The nicknames of the friend rows, as the table shows them.
    std::vector<std::string> shownNames() {
        // Before the first good answer the screen has no table, and the result is then an empty
        // list rather than a null dereference.
        std::vector<std::string> names;
        if (!FriendViewControllerTestApi(*screen).tableView())
            return names;
        // Lays out first so the row count and the cells match the current data.
        m_app.window()->layoutTree();
        // Only section 1 holds friends; section 0 holds the three fixed rows, which are counted
        // separately as numberOfRows(0) == 3.
        for (int row = 0; row < FriendViewControllerTestApi(*screen).tableView()->numberOfRows(1);
             ++row) {
            // Each row is scrolled to and laid out before its cell is read, so the result does not
            // depend on which rows were on screen when the list opened.
            FriendViewControllerTestApi(*screen).tableView()->scrollToRow({1, row});
            m_app.window()->layoutTree();
            auto cell = std::dynamic_pointer_cast<FriendCell>(
                FriendViewControllerTestApi(*screen).tableView()->cellForRow({1, row}));
            // A row that yields no FriendCell is recorded as "(no cell)", so it shows up in the
            // compared vector instead of crashing the test.
            names.push_back(cell ? FriendCellTestApi(*cell).nicknameLabel()->text() : "(no cell)");
        }
        return names;
    }
    // Counts every destroy POST the service has recorded since the fixture began, not only the
    // ones sent by this screen.
    int destroys() { return static_cast<int>(m_app.service().requests("POST", kDestroy).size()); }

    // Stays null until open() is called.
    std::shared_ptr<FriendViewController> screen;

private:
    RunningApp& m_app;
    TabLauncher& m_launcher;
};

class FriendListTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        // Runs after the harness setup because it presets answers on the service that setup
        // creates.
        answerFriendScreens();
    }
    BarButtonItemPtr addButton() {
        const auto& items = list.screen->navigationItem().rightBarButtonItems();
        // The add button is the first right bar item. It is null when there are none, so callers
        // can assert on it.
        return items.empty() ? nullptr : items.front();
    }
    // Presses the add button; the test ends when there is none.
    void pressAdd() {
        auto add = addButton();
        // A fatal assertion in a void helper returns only from the helper, so callers wrap
        // pressAdd in ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(add) << "no add button";
        add->action();
    }

    // The fixture itself serves as the RunningApp.
    FriendList list{*this, launcher};
};

TEST_F(FriendListTest, EachAnswerReplacesTheFileWholeOnlyWhenItsDataIsAList) {
    // The file written before every case. Answers that are not an enveloped list leave it
    // unchanged, and the screen then shows its single row.
    const Value before = Value::array({buddy("9", "旧友")});
    struct Case {
        const char* what;
        std::string body;
        Value file;
        std::vector<std::string> names;
    };
    // An entry with null fields is expected in the file as the same entry with empty strings, the
    // blanks value below.
    const Value nulls = Value::dictionary(
        {{"memberId", Value::null()}, {"nickname", Value::null()}, {"avatarUrl", Value::null()}});
    const Value blanks = Value::dictionary({{"memberId", ""}, {"nickname", ""}, {"avatarUrl", ""}});
    // In the second case, four elements give two rows: the null-field entry becomes a row with an
    // empty name, while the bare 7 and the null element stay in the file (the null as "") and make
    // no row.
    const Case cases[] = {
        {"a list", envelope(friends()).toJson(), friends(), {"南风", "老猫"}},
        {"nulls and a bare number",
         envelope(Value::array({buddy(1002, "南风"), nulls, 7, Value::null()})).toJson(),
         Value::array({buddy(1002, "南风"), blanks, 7, ""}),
         {"南风", ""}},
        {"an empty list", envelope(Value::array()).toJson(), Value::array(), {}},
        {"no data", R"({"code":"1","msg":""})", before, {"旧友"}},
        {"an object", envelope(buddy(1002, "南风")).toJson(), before, {"旧友"}},
        {"a bare list", friends().toJson(), before, {"旧友"}},
        {"not JSON", "<html>", before, {"旧友"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten each round so one case's answer cannot carry over into the next case's
        // expected file.
        ASSERT_TRUE(FriendListFile::write(before));
        service().answer("GET", kFriends, 200, c.body);
        list.open();
        // The load carries the harness account in its query: userId 1001 and accessToken "tok".
        const RecordedRequest load = last("GET", kFriends);
        EXPECT_EQ(load.query("userId"), "1001");
        EXPECT_EQ(load.query("accessToken"), "tok");
        EXPECT_EQ(FriendListFile::read(), c.file);
        ASSERT_TRUE(FriendViewControllerTestApi(*list.screen).tableView());
        EXPECT_EQ(list.shownNames(), c.names);
        // The three fixed rows are there whatever the answer, including an empty list.
        EXPECT_EQ(FriendViewControllerTestApi(*list.screen).tableView()->numberOfRows(0), 3);
        EXPECT_TRUE(checkTableDataSource(*FriendViewControllerTestApi(*list.screen).tableView()));
        // Popping without animation and settling leaves the home stack clean for the next open.
        homeStack().popViewController(false);
        settle();
    }
}

TEST_F(FriendListTest, NoTableBeforeTheFirstAnswerAndAFailureKeepsWhatItShowed) {
    // With the first load dropped, the screen lays out no table at all, so even the fixed row text
    // is absent.
    service().drop("GET", kFriends);
    list.open();
    EXPECT_FALSE(FriendViewControllerTestApi(*list.screen).tableView());
    EXPECT_FALSE(findText("好友申请"));

    // This queued answer is only fetched when the list appears again, hence the push and pop of a
    // blank controller.
    answerFriends(envelope(friends()));
    homeStack().pushViewController(std::make_shared<ViewController>(), false);
    settle();
    homeStack().popViewController(false);
    settle();
    ASSERT_TRUE(FriendViewControllerTestApi(*list.screen).tableView());
    EXPECT_TRUE(expectText("好友申请"));
    EXPECT_TRUE(expectText("讨论组"));
    EXPECT_TRUE(expectText("会话"));
    EXPECT_EQ(list.shownNames(), (std::vector<std::string>{"南风", "老猫"}));

    // Every appearance asks again; a failed one leaves the rows.
    service().drop("GET", kFriends);
    homeStack().pushViewController(std::make_shared<ViewController>(), false);
    settle();
    homeStack().popViewController(false);
    settle();
    // Three loads: the dropped first one, the good second one, and the dropped third one.
    EXPECT_EQ(loads(kFriends), 3);
    EXPECT_EQ(list.shownNames(), (std::vector<std::string>{"南风", "老猫"}));
}

TEST_F(FriendListTest, RowsOpenTheirScreens) {
    // The ids come in four kinds: a number, letters, null and a fraction.
    answerFriends(envelope(Value::array({buddy(1002, "南风"), buddy("abc", "字母"),
                                         buddy(Value::null(), "无号"), buddy(2.5, "小数")})));
    struct Case {
        int section;
        int row;
        const char* opened;  // nullptr: nothing
        const char* member;
    };
    // Row 1.2 is the friend with a null id, and tapping it pushes nothing. Row 1.3's id 2.5
    // reaches the detail screen as "2.5".
    const Case cases[] = {
        {0, 0, "ApplyFriendViewController", nullptr}, {0, 1, "DiscussViewController", nullptr},
        {0, 2, "ChatListViewController", nullptr},    {1, 0, "PlayerDetailViewController", "1002"},
        {1, 1, "PlayerDetailViewController", "abc"},  {1, 2, nullptr, nullptr},
        {1, 3, "PlayerDetailViewController", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.section) + "." + std::to_string(c.row));
        // Reopened for each case because popToRootViewController at the end removes the list.
        list.open();
        ASSERT_TRUE(tapRow(c.row, c.section));
        settle();
        if (!c.opened) {
            EXPECT_EQ(topScreen(), list.screen);
            continue;
        }
        EXPECT_EQ(lastMove(), pushed(c.opened));
        // Each check runs only when the top screen has that type, so each case checks just what it
        // opened.
        if (auto discussions = topScreenAs<DiscussViewController>()) {
            EXPECT_EQ(discussions->displayConversationTypes(),
                      std::vector<ImConversationType>{ImConversationType::Discussion});
        }
        if (auto detail = topScreenAs<PlayerDetailViewController>()) {
            EXPECT_EQ(detail->member(), c.member);
            // A detail screen opened from the friend list carries fromBook "1".
            EXPECT_EQ(detail->fromBook(), "1");
        }
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(FriendListTest, OnlyFriendRowsSwipeAndADeleteSendsTheIdOfTheSwipedRowThenReloads) {
    // A stray element in the file makes no row: the ids still follow the rows.
    answerFriends(envelope(
        Value::array({buddy(1002, "南风"), "stray", buddy("1003", "老猫"), buddy(1004, "阿狸")})));
    service().answerJson("POST", kDestroy, Value::dictionary({{"code", "0"}, {"msg", "x"}}));
    list.open();
    // The fixed rows in section 0 offer no swipe actions.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(
            FriendViewControllerTestApi(*list.screen).tableView()->swipeActions({0, row}).empty());
    const auto actions =
        FriendViewControllerTestApi(*list.screen).tableView()->swipeActions({1, 2});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].title, "删除好友");

    // Queued before the delete so the reload that follows it gets two friends.
    answerFriends(envelope(Value::array({buddy(1002, "南风"), buddy("1003", "老猫")})));
    ASSERT_TRUE(swipeAndPress(2, 1, "删除好友"));
    settle();
    // Only the press sends a delete; swipeActions above sent none.
    ASSERT_EQ(list.destroys(), 1);
    const RecordedRequest destroy = last("POST", kDestroy);
    EXPECT_EQ(destroy.field("friendId"), "1004");
    EXPECT_EQ(destroy.field("userId"), "1001");
    EXPECT_EQ(destroy.field("accessToken"), "tok");
    // The answer's code "0" still leads to a reload: the second load.
    EXPECT_EQ(loads(kFriends), 2) << "reloaded whatever the answer";
    EXPECT_EQ(list.shownNames(), (std::vector<std::string>{"南风", "老猫"}));
    // The reload's answer replaces the file, leaving two entries.
    EXPECT_EQ(FriendListFile::read().size(), 2u);
}

TEST_F(FriendListTest, AFailedDeleteSaysSoAndKeepsTheRows) {
    service().drop("POST", kDestroy);
    list.open();
    // Row 1.0 is the friend with id 1002.
    ASSERT_TRUE(swipeAndPress(0, 1, "删除好友"));
    // answerNow finishes the pending delete, here as a failure, before the checks run.
    answerNow();
    EXPECT_EQ(last("POST", kDestroy).field("friendId"), "1002");
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    // A failed delete does not reload, so only the open's load is counted.
    EXPECT_EQ(loads(kFriends), 1);
    EXPECT_EQ(list.shownNames(), (std::vector<std::string>{"南风", "老猫"}));
}

TEST_F(FriendListTest, TheAddButtonTogglesTheMenuAndAScrollHidesIt) {
    // Nine friends give the table enough room for the 200-point scroll below to succeed.
    answerFriends(envelope(Value::array({buddy(1, "一"), buddy(2, "二"), buddy(3, "三"),
                                         buddy(4, "四"), buddy(5, "五"), buddy(6, "六"),
                                         buddy(7, "七"), buddy(8, "八"), buddy(9, "九")})));
    list.open();
    // The pop menu exists before any press but is hidden.
    ASSERT_TRUE(FriendViewControllerTestApi(*list.screen).popMenu());
    EXPECT_FALSE(findText("发起聊天"));
    const auto add = addButton();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->systemItem, BarButtonSystemItem::Add);
    add->action();
    EXPECT_TRUE(expectText("发起聊天"));
    EXPECT_TRUE(expectText("添加好友"));
    // A second press hides the menu again.
    add->action();
    EXPECT_FALSE(findText("发起聊天"));

    add->action();
    // The scroll hides the open menu, and the next press shows it. The toggle therefore follows
    // the menu's actual state, not a count of presses.
    ASSERT_TRUE(driver().scroll(0, 200));
    EXPECT_FALSE(FriendViewControllerTestApi(*list.screen).isPopMenuShown());
    EXPECT_FALSE(findText("发起聊天"));
    add->action();
    EXPECT_TRUE(expectText("发起聊天"));
}

TEST_F(FriendListTest, MenuEntriesOpenThePickerAndTheSearchAndTheMenuComesBackHidden) {
    struct Case {
        const char* entry;
        const char* opened;
    };
    for (const Case& c : {Case{"发起聊天", "SelectFriendsViewController"},
                          Case{"添加好友", "AddPersonViewController"}}) {
        SCOPED_TRACE(c.entry);
        list.open();
        // Stops this test run if the list has no add button.
        ASSERT_NO_FATAL_FAILURE(pressAdd());
        ASSERT_TRUE(tap(c.entry));
        settle();
        EXPECT_EQ(lastMove(), pushed(c.opened));
        // Returning from the pushed screen finds the menu hidden, and a single press shows it
        // again.
        ASSERT_TRUE(back());
        settle();
        EXPECT_EQ(topScreen(), list.screen);
        EXPECT_FALSE(FriendViewControllerTestApi(*list.screen).isPopMenuShown());
        EXPECT_FALSE(findText(c.entry));
        ASSERT_NO_FATAL_FAILURE(pressAdd());
        EXPECT_TRUE(expectText(c.entry));
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(FriendListTest, SignedOutItAsksForTheSignInAndLoadsNothing) {
    // isON "off" counts as signed out even with an id and a token present.
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", "1001"}, {"token", "tok"}, {"isON", "off"}}));
    // A friend file already on disk still gives no table when signed out.
    ASSERT_TRUE(FriendListFile::write(friends()));
    list.open();
    EXPECT_EQ(loads(kFriends), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->message(), "您的账号还未登录!");
    EXPECT_FALSE(FriendViewControllerTestApi(*list.screen).tableView());
}

TEST_F(FriendListTest, BlockedFriendsLeaveTheRowsAndMakeTheBlacklist) {
    answerFriends(envelope(
        Value::array({buddy(1002, "南风"), buddy("1003", "老猫"), buddy(1004, "阿狸"), "stray"})));
    list.open();
    // The chat kit is connected and its local transport given a blacklist. The id 77 matches no
    // friend and is ignored.
    ImKit::shared().connect("rc-token", {}, {});
    ImKit::shared().localTransport()->setBlacklist({"1004", "1002", "77"});
    settle();
    // Called directly so the filtering can be checked without waiting for another appearance.
    list.screen->getBlackList();
    settle();
    EXPECT_EQ(list.shownNames(), std::vector<std::string>{"老猫"});

    // The blacklist screen lists the two matching friends in blacklist order, 1004 before 1002.
    auto blacklist = push<BlackListViewController>();
    EXPECT_EQ(blacklist->title(), "黑名单");
    ASSERT_EQ(BlackListViewControllerTestApi(*blacklist).blocked().size(), 2u);
    EXPECT_TRUE(expectText("阿狸"));
    EXPECT_TRUE(expectText("南风"));
    EXPECT_FALSE(findText("老猫"));
    EXPECT_EQ(BlackListViewControllerTestApi(*blacklist).blocked()[0]["nickname"].text(), "阿狸")
        << "blacklist order";
    // The second blocked row is friend 1002, and it opens his detail screen with fromBook "1".
    ASSERT_TRUE(tapRow(1));
    settle();
    auto detail = topScreenAs<PlayerDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->member(), "1002");
    EXPECT_EQ(detail->fromBook(), "1");
}

class FriendFilterTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerFriendScreens();
        // Every filter test starts from the everyone() answer.
        answerFriends(envelope(everyone()));
    }
    static Value everyone() {
        // The null nickname becomes a row with an empty name, and "stray" makes no row.
        return Value::array({buddy(1002, "南风"), buddy("1003", "老猫"), buddy(1004, "南山Tom"),
                             buddy(1005, Value::null()), "stray", buddy(1006, "阿狸")});
    }
    bool filter(const std::string& text) {
        // Scrolls to the top so the search bar, which is the table header, is on screen to type
        // into.
        FriendViewControllerTestApi(*list.screen).tableView()->setContentOffset({0, 0});
        return retype(*FriendViewControllerTestApi(*list.screen).searchBar(), text);
    }
    // The friend names on screen now, as the visible tree shows them.
    std::vector<std::string> visibleFriends() {
        std::vector<std::string> shown;
        for (const char* name : {"南风", "老猫", "南山Tom", "阿狸"}) {
            if (findText(name))
                shown.push_back(name);
        }
        return shown;
    }
    using Names = std::vector<std::string>;

    FriendList list{*this, launcher};
};

TEST_F(FriendFilterTest, TypingKeepsTheFriendsWhoseNameHoldsTheTextAndTheFixedRows) {
    list.open();
    ASSERT_TRUE(FriendViewControllerTestApi(*list.screen).tableView());
    EXPECT_EQ(FriendViewControllerTestApi(*list.screen).tableView()->tableHeaderView(),
              FriendViewControllerTestApi(*list.screen).searchBar());
    EXPECT_TRUE(expectText(NameSearchBar::kPlaceholder));
    struct Case {
        const char* typed;
        Names rows;
    };
    // Matching ignores letter case ("TOM" finds 南山Tom) and surrounding spaces (" 老 " finds 老猫).
    // Empty text brings back all five rows, including the blank one.
    const Case cases[] = {
        {"南", {"南风", "南山Tom"}},
        {"风", {"南风"}},
        {"tom", {"南山Tom"}},
        {"TOM", {"南山Tom"}},
        {" 老 ", {"老猫"}},
        {"无此人", {}},
        {"", {"南风", "老猫", "南山Tom", "", "阿狸"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        ASSERT_TRUE(filter(c.typed));
        EXPECT_EQ(FriendViewControllerTestApi(*list.screen).searchBar()->text(), c.typed);
        // Back to the top and laid out, so the fixed rows and the filtered friends are on screen
        // to find.
        FriendViewControllerTestApi(*list.screen).tableView()->setContentOffset({0, 0});
        window()->layoutTree();
        for (const char* fixed : {"好友申请", "讨论组", "会话"})
            EXPECT_TRUE(expectText(fixed));
        Names named = c.rows;
        // The blank-name row cannot be found as text, so it is removed from the on-screen
        // expectation but kept for shownNames.
        std::erase(named, "");
        EXPECT_EQ(visibleFriends(), named);
        EXPECT_EQ(list.shownNames(), c.rows);
        EXPECT_TRUE(checkTableDataSource(*FriendViewControllerTestApi(*list.screen).tableView()));
    }
    // Only the open's load is counted; filtering works on the rows already loaded.
    EXPECT_EQ(loads(kFriends), 1) << "the filter asks the service nothing";
    ASSERT_TRUE(filter("南"));
    EXPECT_FALSE(writeScreenShot(*window(), "FriendViewController-filtered").empty());
}

TEST_F(FriendFilterTest, FilteredRowsOpenAndDeleteTheirOwnFriend) {
    service().answerJson("POST", kDestroy, Value::dictionary({{"code", "1"}}));
    list.open();
    ASSERT_TRUE(filter("阿"));
    // "\n" acts as the search key.
    ASSERT_TRUE(type("\n"));
    EXPECT_FALSE(FriendViewControllerTestApi(*list.screen).searchBar()->isFirstResponder())
        << "the search key puts the keyboard away";
    EXPECT_EQ(list.shownNames(), Names{"阿狸"});

    // The only filtered row is 阿狸, whose id is 1006.
    ASSERT_TRUE(tapRow(0, 1));
    settle();
    EXPECT_EQ(lastMove(), pushed("PlayerDetailViewController"));
    auto detail = topScreenAs<PlayerDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->member(), "1006");
    EXPECT_EQ(detail->fromBook(), "1");

    // Back on the list the reloaded rows are filtered by the text still in the bar.
    ASSERT_TRUE(back());
    settle();
    EXPECT_EQ(loads(kFriends), 2);
    EXPECT_EQ(FriendViewControllerTestApi(*list.screen).searchBar()->text(), "阿");
    EXPECT_EQ(list.shownNames(), Names{"阿狸"});

    // The reload after the delete answers with 阿甘, who also matches "阿".
    answerFriends(envelope(Value::array({buddy(1002, "南风"), buddy(1007, "阿甘")})));
    ASSERT_TRUE(swipeAndPress(0, 1, "删除好友"));
    settle();
    ASSERT_EQ(list.destroys(), 1);
    // The id of the filtered row is sent, not that of the file's first entry, 1002.
    EXPECT_EQ(last("POST", kDestroy).field("friendId"), "1006");
    EXPECT_EQ(list.shownNames(), Names{"阿甘"});

    // Clearing the bar shows every reloaded friend again.
    ASSERT_TRUE(filter(""));
    EXPECT_EQ(list.shownNames(), (Names{"南风", "阿甘"}));
}

}  // namespace
