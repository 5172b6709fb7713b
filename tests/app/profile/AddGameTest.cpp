/*
 * Tests the add-game form reached from the profile tab, with a page reporting itself as
 * MySelfViewController beneath it. Rows are read from the form's EditCells, and the game list,
 * server list and nickname screen are driven by taps. The fake service answers the game list and
 * the account POST. The tests check validation toasts, and how games with and without servers
 * change the form's rows. They also check what the server choice writes to
 * Documents/gameInfo.plist, which answers return the user to my page, and that the form stops
 * observing "severInfo" once released.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "profile/AddGameCell.h"
#include "profile/AddGameViewController.h"
#include "profile/EditCell.h"
#include "profile/GameNameViewController.h"
#include "profile/GameNickViewController.h"
#include "profile/GameServersViewController.h"
#include "tests/app/profile/AddGameViewControllerTestApi.h"
#include "tests/app/profile/GameNameViewControllerTestApi.h"
#include "tests/app/profile/ProfileScreenHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

Value server(const char* id, const char* name) {
    return Value::dictionary({{"serverId", id}, {"serverName", name}});
}

// Six entries feed the game list. Game 1 has two servers, game 2's id is a number and its server
// list is empty, game 3's servers is null, and game 4 has no servers key. A plain string makes no
// row, and game 5's only server has a name but no id. The list therefore shows five rows, with
// game 5 at row 4.
Value games() {
    return Value::dictionary(
        {{"code", "1"},
         {"data",
          Value::array(
              {Value::dictionary(
                   {{"gameId", "1"},
                    {"gameName", "英雄联盟"},
                    {"gameThumbnailUrl", ""},
                    {"servers", Value::array({server("11", "艾欧尼亚"), server("12", "祖安")})}}),
               Value::dictionary(
                   {{"gameId", 2}, {"gameName", "王者荣耀"}, {"servers", Value::array()}}),
               Value::dictionary({{"gameId", "3"}, {"gameName", "炉石传说"}, {"servers", nullptr}}),
               Value::dictionary({{"gameId", "4"}, {"gameName", "守望先锋"}}), Value("not a game"),
               Value::dictionary(
                   {{"gameId", "5"},
                    {"gameName", "绝地求生"},
                    {"servers", Value::array({Value::dictionary({{"serverName", "亚服"}})})}})})}});
}

// My page, as far as the form is concerned: the screen it returns to.
class MyPage : public ViewController {
public:
    // Reports my page's class name, so the stack shows this screen under that name.
    std::string className() const override { return "MySelfViewController"; }
};

}  // namespace

// Me tab, my page, the form: the road that reaches the form.
class AddGameTest : public ProfileScreenHarness {
protected:
    void SetUp() override {
        ProfileScreenHarness::SetUp();
        answerGet("/games", games());
        // The stack then holds three screens in all, my page and the form on top, as checked after
        // a server is chosen.
        m_myPage = push<MyPage>();
        m_form = push<AddGameViewController>();
    }

    Rows formRows() {
        Rows rows;
        auto table = AddGameViewControllerTestApi(*m_form).tableView();
        // Lays out the whole window first so every row's cell can be read.
        window()->layoutTree();
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                auto cell = std::dynamic_pointer_cast<EditCell>(table->cellForRow({section, row}));
                // Every row must be an EditCell; a row that is not fails the test and is left out
                // of the result.
                EXPECT_TRUE(cell);
                if (cell)
                    rows.emplace_back(cell->titleLabel()->text(), cell->edit()->text());
            }
        }
        return rows;
    }

    // Taps a form row and lets the screen it opens come in and load.
    void tapForm(const std::string& title) {
        ASSERT_TRUE(tap(title)) << dump();
        advance(ViewController::transitionDuration);
        // Lets the opened screen's requests be answered before the caller looks at it.
        answerNow();
    }
    void tapListRow(int row) {
        ASSERT_TRUE(tapRow(row));
        advance(ViewController::transitionDuration);
        answerNow();
    }
    void chooseGame(int row) {
        tapForm("游戏名称");
        tapListRow(row);
    }
    void typeNick(const std::string& nick) {
        tapForm("游戏昵称");
        // An empty nick types nothing, leaving the field as it was.
        if (!nick.empty())
            typeInto("请输入游戏昵称...", nick);
        ASSERT_TRUE(tap("完成"));
        advance(ViewController::transitionDuration);
    }
    void submit() {
        ASSERT_TRUE(tap("提交"));
        answerNow();
    }

    std::shared_ptr<MyPage> m_myPage;
    std::shared_ptr<AddGameViewController> m_form;
};

TEST_F(AddGameTest, AFreshFormAsksForAGameThenANickname) {
    EXPECT_EQ(m_form->title(), "添加游戏");
    EXPECT_TRUE(checkTableDataSource(*AddGameViewControllerTestApi(*m_form).tableView()));
    EXPECT_EQ(formRows(), (Rows{{"游戏名称", ""}, {"游戏昵称", ""}}));
    EXPECT_EQ(AddGameViewControllerTestApi(*m_form).tableView()->rowHeight(), 44);

    submit();
    // With nothing chosen, the single toast asks for the game, not the nickname.
    EXPECT_EQ(toasts(), std::vector<std::string>{"游戏不能为空"});
    settle();

    // Row 1 is 王者荣耀, whose empty server list returns straight to the form.
    chooseGame(1);
    ASSERT_EQ(topScreen(), m_form);
    submit();
    EXPECT_EQ(toasts(), std::vector<std::string>{"昵称不能为空"});
    settle();

    typeNick("");
    ASSERT_EQ(topScreen(), m_form);
    EXPECT_EQ(formRows(), (Rows{{"游戏名称", "王者荣耀"}, {"游戏昵称", ""}}));
    submit();
    EXPECT_EQ(toasts(), std::vector<std::string>{"昵称不能为空"});
    // None of the three refused submits reached the service.
    EXPECT_TRUE(sent("POST", "/user/account").empty());
}

TEST_F(AddGameTest, AServerReturnsStraightToTheFormAndIsWrittenDown) {
    tapForm("游戏名称");
    auto list = topScreenAs<GameNameViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "选择游戏");
    EXPECT_TRUE(list->hidesBottomBarWhenPushed());
    EXPECT_EQ(GameNameViewControllerTestApi(*list).tableView()->numberOfRows(0), 5)
        << "a non-object makes no row";
    EXPECT_EQ(GameNameViewControllerTestApi(*list).tableView()->rowHeight(), 120);

    tapListRow(0);
    auto servers = topScreenAs<GameServersViewController>();
    ASSERT_TRUE(servers);
    EXPECT_EQ(servers->title(), "选择服务器");
    EXPECT_TRUE(expectText("艾欧尼亚"));
    tapListRow(1);

    ASSERT_EQ(topScreen(), m_form);
    EXPECT_EQ(stack().viewControllers().size(), 3u) << "the game list is skipped";
    // The servers screen pops straight to the form, animated, in one step.
    EXPECT_EQ(stack().lastChange(),
              (NavigationController::StackChange{NavigationController::StackChange::Kind::Pop,
                                                 "AddGameViewController", true}));
    EXPECT_TRUE(AddGameViewControllerTestApi(*m_form).isServers());
    EXPECT_EQ(formRows(), (Rows{{"游戏名称", "英雄联盟"}, {"服务器", "祖安"}, {"游戏昵称", ""}}));
    // The chosen game and server are saved under Documents, with ids as text, just as the answer
    // gave them.
    const Value file = PropertyList::read(Paths::inHome("/Documents/gameInfo.plist"));
    EXPECT_EQ(file, Value::dictionary({{"gameName", "英雄联盟"},
                                       {"gameId", "1"},
                                       {"serverId", "12"},
                                       {"serverName", "祖安"}}));

    ASSERT_TRUE(tap("服务器"));
    advance(ViewController::transitionDuration);
    EXPECT_EQ(topScreen(), m_form) << "the server changes only with the game";

    typeNick("闪电");
    answerPost("/user/account", Value::dictionary({{"code", "1"}, {"msg", "添加成功"}}));
    submit();
    auto posts = sent("POST", "/user/account");
    ASSERT_EQ(posts.size(), 1u);
    // The post carries the signed-in user's id and token, the game and server ids, and the
    // nickname.
    EXPECT_EQ(posts[0].fields, (NameValueList{{"userId", "42"},
                                              {"accessToken", "tok-42"},
                                              {"gameId", "1"},
                                              {"serverId", "12"},
                                              {"accountName", "闪电"}}));
}

TEST_F(AddGameTest, AGameWithoutServersDropsTheServer) {
    chooseGame(0);
    // Starts from a game with servers, so each case must remove the server row.
    tapListRow(0);
    ASSERT_TRUE(AddGameViewControllerTestApi(*m_form).isServers());
    struct Case {
        int row;
        const char* name;
        const char* id;
    };
    // An empty array, a null and a missing servers key each count as no servers.
    const Case cases[] = {{1, "王者荣耀", "2"}, {2, "炉石传说", "3"}, {3, "守望先锋", "4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooseGame(c.row);
        ASSERT_EQ(topScreen(), m_form) << "no server list for this game";
        EXPECT_FALSE(AddGameViewControllerTestApi(*m_form).isServers());
        EXPECT_EQ(formRows(), (Rows{{"游戏名称", c.name}, {"游戏昵称", ""}}));
    }
    typeNick("小明");
    answerPost("/user/account", Value::dictionary({{"code", "1"}, {"msg", "添加成功"}}));
    submit();
    auto posts = sent("POST", "/user/account");
    ASSERT_EQ(posts.size(), 1u);
    // There is no serverId field, because the last game chosen had no server.
    EXPECT_EQ(posts[0].fields, (NameValueList{{"userId", "42"},
                                              {"accessToken", "tok-42"},
                                              {"gameId", "4"},
                                              {"accountName", "小明"}}));
}

TEST_F(AddGameTest, AServerWithoutIdOrNameGivesEmptyTexts) {
    chooseGame(4);  // the fifth row: the non-object before it makes no row
    tapListRow(0);
    ASSERT_EQ(topScreen(), m_form);
    EXPECT_EQ(formRows(), (Rows{{"游戏名称", "绝地求生"}, {"服务器", "亚服"}, {"游戏昵称", ""}}));
    // The missing serverId is saved as an empty text.
    EXPECT_EQ(PropertyList::read(Paths::inHome("/Documents/gameInfo.plist"))["serverId"],
              Value(""));
}

TEST_F(AddGameTest, TheServerFileHoldsTheValuesAsTheAnswersGaveThem) {
    struct Case {
        const char* name;
        Value gameId, gameName, serverId, serverName;
    };
    const Case cases[] = {
        {"numbers", 7, "英雄联盟", 71, "一区"},
        {"texts", "8", "王者荣耀", "81", "二区"},
        {"number name", "9", 2077, 9007199254740993LL, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerGet("/games",
                  Value::dictionary(
                      {{"code", "1"},
                       {"data", Value::array({Value::dictionary(
                                    {{"gameId", c.gameId},
                                     {"gameName", c.gameName},
                                     {"servers", Value::array({Value::dictionary(
                                                     {{"serverId", c.serverId},
                                                      {"serverName", c.serverName}})})}})})}}));
        // Each case answers the list afresh before opening it, so the single game always sits at
        // row 0.
        chooseGame(0);
        tapListRow(0);
        ASSERT_EQ(topScreen(), m_form);
        EXPECT_EQ(PropertyList::read(Paths::inHome("/Documents/gameInfo.plist")),
                  Value::dictionary({{"gameName", c.gameName},
                                     {"gameId", c.gameId},
                                     {"serverId", c.serverId},
                                     {"serverName", c.serverName}}));
    }
}

TEST_F(AddGameTest, OnlyAnAddedAccountReturnsToMyPage) {
    struct Case {
        const char* name;
        Value answer;
        bool drop;
        std::vector<std::string> toasts;
        bool back;
    };
    // A refusal shows the service's message and stays. A dropped request shows no toast and stays.
    // A numeric code 1 shows its message and returns to my page.
    const Case cases[] = {
        {"refused",
         Value::dictionary({{"code", "-1"}, {"msg", "该游戏账号已添加"}}),
         false,
         {"该游戏账号已添加"},
         false},
        {"no answer", Value(), true, {}, false},
        {"added", Value::dictionary({{"code", 1}, {"msg", "添加成功"}}), false, {"添加成功"}, true},
    };
    chooseGame(1);
    typeNick("小明");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        if (c.drop)
            service().drop("POST", "/v2/user/account");
        else
            answerPost("/user/account", c.answer);
        submit();
        EXPECT_EQ(toasts(), c.toasts);
        // The spinner is gone whichever way the request ends.
        EXPECT_FALSE(spinnerShowing(m_form->view()));
        advance(ViewController::transitionDuration);
        EXPECT_EQ(topScreen() == m_myPage, c.back);
        if (!c.back) {
            // A failed submit keeps the chosen game and typed nickname.
            EXPECT_EQ(formRows(), (Rows{{"游戏名称", "王者荣耀"}, {"游戏昵称", "小明"}}));
        }
    }
    // One post per case, the dropped one included.
    EXPECT_EQ(sent("POST", "/user/account").size(), 3u);
}

TEST_F(AddGameTest, AFailedGameListSaysSo) {
    // The list still opens after the load fails, empty and without its spinner.
    service().drop("GET", "/v2/games");
    tapForm("游戏名称");
    EXPECT_EQ(toasts(), std::vector<std::string>{"加载失败!"});
    auto list = topScreenAs<GameNameViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(GameNameViewControllerTestApi(*list).tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(spinnerShowing(list->view()));
}

TEST_F(AddGameTest, TheFormHearsServersUntilItIsGone) {
    // The form registered at least one observer for "severInfo" while open.
    const auto observers = NotificationCenter::defaultCenter().observerCount("severInfo");
    EXPECT_GE(observers, 1u);
    // A posted server fills in the game and adds the server row, as the server list would.
    NotificationCenter::defaultCenter().post("severInfo",
                                             Value::dictionary({{"gameName", "英雄联盟"},
                                                                {"gameId", "1"},
                                                                {"serverId", "11"},
                                                                {"serverName", "艾欧尼亚"}}));
    EXPECT_EQ(formRows(),
              (Rows{{"游戏名称", "英雄联盟"}, {"服务器", "艾欧尼亚"}, {"游戏昵称", ""}}));

    std::weak_ptr<AddGameViewController> form = m_form;
    m_form.reset();
    ASSERT_TRUE(back());
    settle();
    EXPECT_TRUE(form.expired());
    // Releasing the form removes exactly its one observer.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("severInfo"), observers - 1);
    // Posting after the form is gone must reach no freed observer.
    NotificationCenter::defaultCenter().post("severInfo", Value::dictionary());
}

TEST(AddGameCellTest, ShowsItsModel) {
    AddGameCell cell;
    // A model holds a title and a text, shown in the title label and the edit field.
    auto model = std::make_shared<AddGameModel>(AddGameModel{"游戏昵称", "闪电"});
    cell.setModel(model);
    EXPECT_EQ(cell.titleLabel()->text(), "游戏昵称");
    EXPECT_EQ(cell.edit()->text(), "闪电");
    EXPECT_EQ(cell.model(), model);
}
