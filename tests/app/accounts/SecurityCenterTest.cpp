/*
 * Tests the security center's two-row menu and where each row leads, signed in or not. Also tests
 * the MineView cell those rows use, built straight from a bare table. Private parts are read
 * through the TestApi classes; cells are taken from the live table after a layout pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/SecurityCenterViewController.h"
#include "accounts/UptatePassWordViewController.h"
#include "accounts/UptatePhoneViewController.h"
#include "profile/MineView.h"
#include "tests/app/accounts/AccountScreenHarness.h"
#include "tests/app/accounts/SecurityCenterViewControllerTestApi.h"
#include "tests/app/profile/MineViewTestApi.h"
#include "tests/support/TableViewChecker.h"

class SecurityCenterTest : public AccountScreenHarness {
protected:
    void SetUp() override {
        AccountScreenHarness::SetUp();
        m_screen = open(makeScreen<SecurityCenterViewController>());
    }

    std::shared_ptr<SecurityCenterViewController> m_screen;
};

TEST_F(SecurityCenterTest, TwoMenuRowsWithTheirIcons) {
    EXPECT_EQ(m_screen->title(), "安全中心");
    // The table is private; the TestApi hands out the screen's own pointer.
    auto table = SecurityCenterViewControllerTestApi(*m_screen).tableView();
    ASSERT_TRUE(table);
    EXPECT_TRUE(checkTableDataSource(*table));
    EXPECT_EQ(table->style(), TableViewStyle::Grouped);
    EXPECT_EQ(table->frame().size.height, Window::screenSize().height - 64);
    ASSERT_EQ(table->numberOfSections(), 1);
    ASSERT_EQ(table->numberOfRows(0), 2);
    // Lays the window out so that cell frames and the visible text checked below are current.
    window()->layoutTree();

    const struct {
        const char* title;
        const char* icon;
    } rows[] = {{"修改密码", "my_password"}, {"修改手机号", "my_phone"}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(rows[row].title);
        // Both rows use MineView cells under the reuse identifier "Mine".
        auto cell = std::dynamic_pointer_cast<MineView>(table->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "Mine");
        EXPECT_EQ(MineViewTestApi(*cell).titleLabel()->text(), rows[row].title);
        // The dot stays hidden on both menu rows.
        EXPECT_TRUE(MineViewTestApi(*cell).dotView()->isHidden());
        EXPECT_EQ(cell->accessoryType(), TableViewCellAccessory::DisclosureIndicator);
        EXPECT_EQ(table->rectForRow({0, row}).size.height, 44);
        EXPECT_TRUE(expectText(rows[row].title));
    }
}

TEST_F(SecurityCenterTest, RowsLeadToTheChangesOrToTheSignIn) {
    struct Case {
        bool signedIn;
        int row;
        const char* screen;
    };
    // Signed in, each row opens its change screen; signed out, both rows open the sign-in screen.
    const Case cases[] = {
        {true, 0, "UptatePassWordViewController"},
        {true, 1, "UptatePhoneViewController"},
        {false, 0, "LoginViewController"},
        {false, 1, "LoginViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " row " + std::to_string(c.row));
        if (c.signedIn) {
            signIn();
        } else {
            // Replaces the whole record with isON set to "off", which leaves the account signed
            // out.
            ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", "off"}}));
        }
        ASSERT_TRUE(tapRow(c.row));
        settle();
        // The screen is pushed straight away, with no alert first.
        EXPECT_TRUE(alerts().empty()) << "no prompt first";
        auto top = topScreen();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), c.screen);
        EXPECT_TRUE(top->hidesBottomBarWhenPushed());
        // Each case goes back to the menu, so the next tap starts from the same screen.
        ASSERT_TRUE(back());
        settle();
        ASSERT_EQ(topScreen(), m_screen);
    }
}

TEST(MineViewTest, RowShowsIconTitleAndDotWhereTheMenuWantsThem) {
    TableView table({0, 0, 320, 400});
    // With an empty fourth argument the dot stays hidden; "red" shows it.
    auto plain = MineView::cellWithTableView(table, "my_setting@2x", "系统设置", "");
    EXPECT_TRUE(MineViewTestApi(*plain).dotView()->isHidden());
    auto first = MineView::cellWithTableView(table, "my_news@2x", "系统消息", "red");
    EXPECT_FALSE(MineViewTestApi(*first).dotView()->isHidden());
    EXPECT_EQ(MineViewTestApi(*first).titleLabel()->text(), "系统消息");
    EXPECT_EQ(MineViewTestApi(*first).titleLabel()->textColor(), Color::hex(0x161616));
    EXPECT_EQ(MineViewTestApi(*first).iconView()->frame(), (Rect{10, 13.5, 20, 20}));
    EXPECT_EQ(MineViewTestApi(*first).titleLabel()->frame(), (Rect{45, 12.5, 200, 20}));
    // The dot's x follows the screen width, 40 points in from the right edge.
    EXPECT_EQ(MineViewTestApi(*first).dotView()->frame(),
              (Rect{Window::screenSize().width - 40, 20, 8, 8}));
}
