#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppState.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/render/Image.h"
#include "platform/ui/Painter.h"
#include "profile/FirstCell.h"
#include "profile/FirstLoginCell.h"
#include "profile/MineView.h"
#include "tests/app/profile/FirstCellTestApi.h"
#include "tests/app/profile/MeTabHarness.h"
#include "tests/app/profile/MineViewControllerTestApi.h"
#include "tests/app/profile/MineViewTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

struct MenuEntry {
    IndexPath path;
    const char* title;
    const char* icon;
    const char* screen;
};

const MenuEntry kMenu[] = {
    {{1, 0}, "我的好友", "my_friend@2x", "FriendViewController"},
    {{1, 1}, "我的积分", "my_score@2x", "MyScoreViewController"},
    {{1, 2}, "我的战队", "my_team@2x", "MyTeamViewController"},
    {{1, 3}, "我的赛事", "my_event@2x", "MyEventViewController"},
    {{1, 4}, "我的俱乐部", "my_club@2x", "MyClubViewController"},
    {{2, 0}, "系统消息", "my_news@2x", "NewsViewController"},
    {{3, 0}, "安全中心", "my_password@2x", "SecurityCenterViewController"},
    {{3, 1}, "系统设置", "my_setting@2x", "SysEditController"},
};

std::shared_ptr<MineView> menuCell(TableView& table, const IndexPath& path) {
    return std::dynamic_pointer_cast<MineView>(table.cellForRow(path));
}

}  // namespace

TEST_F(MeTabHarness, SignedInShowsTheMemberRowAndTheMenu) {
    signInAs("阿瑟", "今天也要上分");
    openTab();
    auto tab = meTab();
    auto table = MineViewControllerTestApi(*tab).tableView();
    ASSERT_TRUE(table);
    EXPECT_TRUE(checkTableDataSource(*table));
    EXPECT_EQ(tab->title(), "我的");
    EXPECT_EQ(table->style(), TableViewStyle::Grouped);
    EXPECT_EQ(table->frame(),
              (Rect{0, 0, Window::screenSize().width, Window::screenSize().height - 94}));
    EXPECT_FALSE(meStack().navigationBar()->isTranslucent());

    auto first = std::dynamic_pointer_cast<FirstCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), "first");
    EXPECT_EQ(first->accessoryType(), TableViewCellAccessory::DisclosureIndicator);
    EXPECT_EQ(table->rectForRow({0, 0}).size.height, 80);
    EXPECT_TRUE(expectText("阿瑟"));
    EXPECT_TRUE(expectText("今天也要上分"));
    EXPECT_FALSE(findText("点击登录或注册"));

    for (const auto& entry : kMenu) {
        SCOPED_TRACE(entry.title);
        table->scrollToRow(entry.path);
        window()->layoutTree();
        auto cell = menuCell(*table, entry.path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(MineViewTestApi(*cell).titleLabel()->text(), entry.title);
        ASSERT_TRUE(MineViewTestApi(*cell).iconView()->image());
        EXPECT_EQ(MineViewTestApi(*cell).iconView()->image()->name(), entry.icon);
        EXPECT_EQ(table->rectForRow(entry.path).size.height, 45);
    }
}

TEST_F(MeTabHarness, SignedOutShowsTheSignInRow) {
    signOut();
    openTab();
    auto table = MineViewControllerTestApi(*meTab()).tableView();
    ASSERT_TRUE(table);
    auto row = std::dynamic_pointer_cast<FirstLoginCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "FirstLoginCell");
    EXPECT_TRUE(expectText("点击登录或注册"));
    EXPECT_TRUE(expectText("我的好友"));
}

TEST_F(MeTabHarness, TapsLeadToTheirScreensOrAskForTheSignIn) {
    struct Case {
        bool signedIn;
        IndexPath path;  // section -1: the chat button
        const char* pushed;
        bool asks;
    };
    const Case cases[] = {
        {true, {0, 0}, "MySelfViewController", false},
        {false, {0, 0}, "LoginViewController", false},
        {true, {1, 1}, "MyScoreViewController", false},
        {false, {1, 1}, nullptr, true},
        {true, {3, 1}, "SysEditController", false},
        {false, {2, 0}, nullptr, true},
        {true, {-1, 0}, "ChatListViewController", false},
        {false, {-1, 0}, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.signedIn) + " " + std::to_string(c.path.section) + "." +
                     std::to_string(c.path.row));
        if (c.signedIn)
            signInAs("阿瑟", "");
        else
            signOut();
        openTab();
        meStack().popToRootViewController(false);
        settle();
        if (c.path.section < 0) {
            MineViewControllerTestApi(*meTab()).chatButton()->sendActions(
                ControlEvent::TouchUpInside);
            runPending();
        } else {
            ASSERT_TRUE(tapRow(c.path.row, c.path.section));
        }
        settle();
        if (c.asks) {
            ASSERT_EQ(alerts().size(), 1u);
            EXPECT_EQ(alerts()[0]->title(), "提示");
            EXPECT_EQ(alerts()[0]->message(), "您的账号还未登录!");
            EXPECT_EQ(alerts()[0]->buttonTitles(), (std::vector<std::string>{"取消", "去登录"}));
            EXPECT_EQ(meStack().viewControllers().size(), 1u);
            alerts()[0]->dismissWithClickedButtonIndex(0);
            settle();
            continue;
        }
        EXPECT_TRUE(alerts().empty()) << (alerts().empty() ? "" : alerts()[0]->message());
        EXPECT_EQ(topScreen()->className(), c.pushed);
        EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
        EXPECT_EQ(meStack().lastChange(), pushed(c.pushed));
    }
}

TEST_F(MeTabHarness, EveryMenuRowOpensItsScreenForAMember) {
    signInAs("阿瑟", "");
    for (const auto& entry : kMenu) {
        SCOPED_TRACE(entry.title);
        openTab();
        meStack().popToRootViewController(false);
        settle();
        ASSERT_TRUE(tapRow(entry.path.row, entry.path.section));
        settle();
        EXPECT_EQ(meStack().lastChange(), pushed(entry.screen));
    }
}

TEST_F(MeTabHarness, SignInFromTheAlertPushesTheSignInScreen) {
    signOut();
    openTab();
    ASSERT_TRUE(tapRow(1, 1));
    ASSERT_TRUE(tap("去登录"));
    settle();
    EXPECT_EQ(meStack().lastChange(), pushed("LoginViewController"));
    EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
}

TEST_F(MeTabHarness, ScreensAboveShowABareBackArrow) {
    signInAs("阿瑟", "");
    openTab();
    ASSERT_TRUE(tapRow(1, 1));
    settle();
    auto back = meStack().navigationBar()->backButton();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->currentTitle(), "");
}

TEST_F(MeTabHarness, UnreadCountSetsTheBadgeAndTheFriendDot) {
    struct Case {
        int count;
        std::optional<std::string> badge;
        bool dot;
    };
    const Case cases[] = {{0, "0", false}, {3, "3", true}, {0, "0", false}, {1, "1", true}};
    signInAs("阿瑟", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ImKit::shared().localTransport()->setUnreadCount(c.count);
        openTab();
        reappear();
        auto tab = meTab();
        EXPECT_EQ(MineViewControllerTestApi(*tab).chatButton()->num(), c.badge);
        EXPECT_EQ(MineViewControllerTestApi(*tab).chatButton()->btn()->superview() != nullptr,
                  c.dot);
        EXPECT_EQ(tab->navigationItem().rightBarButtonItems().at(0)->customView,
                  MineViewControllerTestApi(*tab).chatButton());
        auto friends = menuCell(*MineViewControllerTestApi(*tab).tableView(), {1, 0});
        ASSERT_TRUE(friends);
        EXPECT_EQ(!MineViewTestApi(*friends).dotView()->isHidden(), c.dot);
        auto score = menuCell(*MineViewControllerTestApi(*tab).tableView(), {1, 1});
        EXPECT_TRUE(MineViewTestApi(*score).dotView()->isHidden());
    }
}

TEST_F(MeTabHarness, NoticeDotFollowsTheLatestPush) {
    signInAs("阿瑟", "");
    openTab();
    EXPECT_TRUE(MineViewTestApi(*menuCell(*MineViewControllerTestApi(*meTab()).tableView(), {2, 0}))
                    .dotView()
                    ->isHidden());
    AppState::current()->cellNotice = "red";
    reappear();
    EXPECT_FALSE(
        MineViewTestApi(*menuCell(*MineViewControllerTestApi(*meTab()).tableView(), {2, 0}))
            .dotView()
            ->isHidden());
}

TEST_F(MeTabHarness, OfflineNoticeReloadsOnceASecondLater) {
    signInAs("阿瑟", "");
    openTab();
    reappear();
    reappear();
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount("kUserOfflineNoti"), 1u);
    auto table = MineViewControllerTestApi(*meTab()).tableView();
    auto before = table->cellForRow({0, 0});
    signOut();
    NotificationCenter::defaultCenter().post("kUserOfflineNoti");
    advance(0.9);
    EXPECT_EQ(table->cellForRow({0, 0}), before);
    advance(0.2);
    window()->layoutTree();
    EXPECT_TRUE(std::dynamic_pointer_cast<FirstLoginCell>(table->cellForRow({0, 0})));
    EXPECT_TRUE(expectText("点击登录或注册"));
}

TEST_F(MeTabHarness, AvatarFromTheStoredFace) {
    const Bytes png = PngSnapshot::of(*View::create({0, 0, 7, 5}), 1);
    struct Case {
        const char* name;
        Value face;
        bool asset;
    };
    const Case cases[] = {
        {"empty text", Value(""), true},
        {"bytes", Value::data(png), false},
        {"missing", Value(), true},
        {"not a picture", Value::data(Bytes{1, 2, 3}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccountRecord::Entries entries{{"isON", "ON"}, {"memberId", "1001"}, {"name", "阿瑟"}};
        if (!c.face.isMissing())
            entries.emplace_back("my_face", c.face);
        ASSERT_TRUE(AccountRecord::writeWhole(entries));
        openTab();
        reappear();
        auto first = std::dynamic_pointer_cast<FirstCell>(
            MineViewControllerTestApi(*meTab()).tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(first);
        auto image = FirstCellTestApi(*first).avatarView()->image();
        ASSERT_TRUE(image);
        if (c.asset) {
            EXPECT_EQ(image->name(), "my_face");
        } else {
            EXPECT_EQ(image->pixelWidth(), 7);
            EXPECT_EQ(image->pixelHeight(), 5);
        }
    }
}

TEST_F(MeTabHarness, RowsKeepTheirOwnContentAfterScrollingOnASmallScreen) {
    Window::setScreenSize({320, 480});
    appDelegate();
    signInAs("阿瑟", "");
    ImKit::shared().localTransport()->setUnreadCount(2);
    openTab();
    AppState::current()->cellNotice = "red";
    reappear();
    auto table = MineViewControllerTestApi(*meTab()).tableView();
    ASSERT_TRUE(table);
    EXPECT_GT(table->contentSize().height, table->frame().size.height);
    for (int pass = 0; pass < 2; ++pass) {
        table->setContentOffset({0, table->contentSize().height - table->frame().size.height});
        window()->layoutTree();
        table->setContentOffset({0, 0});
        window()->layoutTree();
    }
    for (const auto& entry : kMenu) {
        SCOPED_TRACE(entry.title);
        table->scrollToRow(entry.path);
        window()->layoutTree();
        auto cell = menuCell(*table, entry.path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(MineViewTestApi(*cell).titleLabel()->text(), entry.title);
        EXPECT_EQ(MineViewTestApi(*cell).iconView()->image()->name(), entry.icon);
        const bool dotted =
            std::string(entry.title) == "我的好友" || std::string(entry.title) == "系统消息";
        EXPECT_EQ(!MineViewTestApi(*cell).dotView()->isHidden(), dotted);
    }
}

TEST_F(MeTabHarness, TheEditButtonOpensTheProfileEditor) {
    signInAs("阿瑟", "");
    openTab();
    auto first = std::dynamic_pointer_cast<FirstCell>(
        MineViewControllerTestApi(*meTab()).tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    // The left of the button: the disclosure arrow's room takes the rest.
    const Rect button = FirstCellTestApi(*first).editButton()->frameInWindow();
    tapAt(button.x() + 3, button.midY());
    settle();
    EXPECT_EQ(meStack().lastChange(), pushed("EditViewController"));
    EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
}

TEST_F(MeTabHarness, EveryTapOnThePencilOpensTheEditorAndTheRestOfTheRowMyPage) {
    signInAs("阿瑟", "");
    struct Case {
        const char* where;
        // A point given by fractions of the pencil's frame, plus a shift in points.
        double fx, fy, dx, dy;
        const char* screen;
    };
    const Case cases[] = {
        {"pencil, left edge", 0, 0.5, 2, 0, "EditViewController"},
        {"pencil, centre", 0.5, 0.5, 0, 0, "EditViewController"},
        {"pencil, right edge", 1, 0.5, -2, 0, "EditViewController"},
        {"pencil, top right", 1, 0, -2, 2, "EditViewController"},
        {"pencil, bottom right", 1, 1, -2, -2, "EditViewController"},
        {"row, right of the pencil", 1, 0.5, 5, 0, "MySelfViewController"},
        {"row, above the pencil", 0.5, 0, 0, -8, "MySelfViewController"},
        {"row, left of the pencil", 0, 0.5, -30, 0, "MySelfViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        openTab();
        meStack().popToRootViewController(false);
        settle();
        window()->layoutTree();
        auto first = std::dynamic_pointer_cast<FirstCell>(
            MineViewControllerTestApi(*meTab()).tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(first);
        const Rect pencil = FirstCellTestApi(*first).editButton()->frameInWindow();
        tapAt(pencil.x() + c.fx * pencil.width() + c.dx,
              pencil.y() + c.fy * pencil.height() + c.dy);
        settle();
        EXPECT_EQ(meStack().lastChange(), pushed(c.screen));
        EXPECT_EQ(topScreen()->className(), c.screen);
        EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
    }
}
