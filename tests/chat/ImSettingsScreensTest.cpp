/*
 * Exercises the kit's conversation settings screens through a subclass that records each hook
 * call, and through the plain private-chat settings screen against a signed-in kit. The first test
 * reaches the hooks through taps on the screen, checks that the setters move the switches, and
 * checks the member header and the localized texts. The second test mutes, pins and clears one
 * private conversation, then reads the kit's store to confirm each change.
 */
#include "platform/chat/ImKit.h"
#include "platform/chatscreens/ImChatSettingsScreen.h"
#include "platform/chatscreens/ImConversationSettingsScreen.h"
#include "platform/host/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/chat/ChatScreenTest.h"

namespace {

using Type = ImConversationType;

// Replaces every tap hook with a record of its name, so one test can check which hooks fired and
// in what order.
class RecordingSettings : public ImConversationSettingsScreen {
public:
    std::vector<std::string> calls;
    std::shared_ptr<View> own;
    void viewDidLoad() override {
        ImConversationSettingsScreen::viewDidLoad();
        // Added after the base class has loaded its own views, so it ends up last in the subview
        // list.
        own = make<View>(Rect{0, 500, 375, 40});
        view()->addSubview(own);
    }
    void onAddMemberTapped() override { calls.push_back("add"); }
    void onNotifySwitchChanged() override { calls.push_back("notify"); }
    // Records the switch's state after the tap has flipped it, so the entry shows which way it
    // went.
    void onPinSwitchChanged(Switch& s) override {
        calls.push_back(s.isOn() ? "pin on" : "pin off");
    }
    void onClearHistoryTapped() override { calls.push_back("clear"); }
};

class ImSettingsScreensTest : public ChatScreenTest {
protected:
    // Returns null when the row has no cell or its accessory view is not a Switch; the tests read
    // row 0 as the notify switch and row 1 as the pin switch.
    static std::shared_ptr<Switch> switchInRow(TableView& table, int row) {
        auto cell = table.cellForRow({0, row});
        return cell ? std::dynamic_pointer_cast<Switch>(cell->accessoryView()) : nullptr;
    }
};

TEST_F(ImSettingsScreensTest, MemberTilesSwitchesAndHooksOfTheConversationSettings) {
    auto screen = std::make_shared<RecordingSettings>();
    show(screen);
    // The second user has an empty name, and the third field of both users is left empty.
    screen->addUsers({{"1001", "北极星", ""}, {"1002", "", ""}});
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(driver.expectText("北极星"));
    EXPECT_TRUE(driver.expectText("1002"));  // no name: the id
    ASSERT_TRUE(driver.tapText("+"));
    ASSERT_TRUE(driver.tapText("清空聊天记录"));

    auto table = screen->settingsTableView();
    auto notify = switchInRow(*table, 0);
    auto pin = switchInRow(*table, 1);
    ASSERT_TRUE(notify && pin);
    EXPECT_TRUE(notify->isOn());
    // The setters only move the switches: the expected call list holds no entry for them.
    screen->setSwitchNewMessageNotify(false);
    screen->setSwitchPinned(true);
    EXPECT_FALSE(notify->isOn());
    EXPECT_TRUE(pin->isOn());
    // The tap turns notify back on and records "notify"; pin was set on, so its tap turns it off
    // and records "pin off".
    notify->tap({1, 1});
    pin->tap({1, 1});
    // The two entries before the switches come from the taps on the add tile and the clear row
    // earlier in the test.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"add", "clear", "notify", "pin off"}));

    // The subclass's own view lies above the kit's.
    EXPECT_EQ(screen->view()->subviews().back(), screen->own);
    // Hiding the header removes the member tiles, so the user's name can no longer be found
    // anywhere on screen.
    screen->setHeaderHidden(true);
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(driver.findByText("北极星"));

    EXPECT_EQ(ImConversationSettingsScreen::localizedText("IsDeleteHistoryMsg"),
              "确定清空聊天记录吗？");
    EXPECT_EQ(ImConversationSettingsScreen::localizedText("Cancel"), "取消");
    EXPECT_EQ(ImConversationSettingsScreen::localizedText("OK"), "确定");
}

TEST_F(ImSettingsScreensTest, ThePrivateChatSettingsMutePinAndClearTheStore) {
    // The private chat is keyed by the peer's id; the peer's own kit sends the one message that
    // the test later clears.
    std::string me = ChatServer::member(5), peer = ChatServer::member(4);
    auto kit = useKit(me);
    auto& peerKit = signIn(peer);
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "to be cleared"));
    ASSERT_TRUE(waitFor([&] { return kit->messages(Type::Private, peer).size() == 1; }));

    auto screen = std::make_shared<ImChatSettingsScreen>();
    screen->targetId = peer;
    show(screen);
    EXPECT_TRUE(driver.expectText("聊天设置"));
    EXPECT_FALSE(driver.findByText("+"));  // no member header
    EXPECT_TRUE(screen->switchNewMessageNotify());

    auto table = screen->settingsTableView();
    // Tapping the notify switch mutes the conversation in the kit; the settle lets that reach the
    // store before the check.
    switchInRow(*table, 0)->tap({1, 1});
    RunLoop::main().settle();
    EXPECT_TRUE(kit->isConversationMuted(Type::Private, peer));
    EXPECT_FALSE(screen->switchNewMessageNotify());
    switchInRow(*table, 1)->tap({1, 1});
    EXPECT_TRUE(kit->isConversationPinned(Type::Private, peer));

    ASSERT_TRUE(driver.tapText("清空聊天记录"));
    // Cancelling the confirmation leaves the stored message in place; only the confirm button
    // clears it.
    ASSERT_TRUE(driver.tapText("取消"));
    EXPECT_EQ(kit->messages(Type::Private, peer).size(), 1u);
    ASSERT_TRUE(driver.tapText("清空聊天记录"));
    EXPECT_TRUE(driver.expectText("确定清空聊天记录吗？"));
    ASSERT_TRUE(driver.tapText("确定"));
    EXPECT_TRUE(kit->messages(Type::Private, peer).empty());
}

}  // namespace
