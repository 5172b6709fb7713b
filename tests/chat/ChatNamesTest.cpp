/*
 * Tests from launch to screen how names appear in a private chat. After the member signs in
 * through the login screen, his own message must show his login nickname. The friend's message
 * must show the name from the friend list rather than the one the message carries. The friend's
 * side must learn the member's name from his message. The fixture launches with a fresh kit, stubs
 * the login and friend list answers, types into the login screen and waits for the kit to connect,
 * while the test plays the friend with a second kit.
 */
#include <memory>
#include <string>
#include <vector>

#include "accounts/LoginViewController.h"
#include "app/MainViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "platform/device/LocationManager.h"
#include "platform/ui/NavigationController.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/AppHarness.h"

namespace {

using Type = ImConversationType;

// The team tab holds the NavigationController used as the stack for pushed screens.
constexpr int kTeamTab = 1;

// A fresh app signed in through its sign-in screen, its kit against the chat
// server; the test plays the friend on the other side.
class ChatNamesTest : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        app.setUp();
        // Location is simulated at a fixed coordinate for this app run.
        ASSERT_TRUE(LocationManager::simulate("22.543096,114.057865"));
    }
    void TearDown() override {
        app.tearDown();
        ChatTest::TearDown();
    }

    NavigationController& stack() {
        // The cast assumes the team tab's controller is a NavigationController; at() throws when
        // there are fewer tabs.
        return static_cast<NavigationController&>(*app.tabs()->viewControllers().at(kTeamTab));
    }

    // Launches on a fresh home and signs in as the member named "北极星", whose
    // friend list names the friend "南风".
    std::shared_ptr<XmppImTransport> signInAs(const std::string& me, const std::string& friendId) {
        auto kit = std::make_shared<XmppImTransport>(configFor("app-" + me));
        ImKit::shared().setTransport(kit);
        app.launch();
        for (const auto& alert : app.alerts())
            alert->dismiss();
        // The login answer carries an rcToken from the chat server so the app can connect its kit
        // as this member. memberId is sent as a number, parsed with std::stoi.
        app.service().answerJson(
            "POST", "/v2/login",
            Value::dictionary({{"code", "1"},
                               {"msg", "登录成功"},
                               {"member", Value::dictionary({{"accessToken", "tok"},
                                                             {"memberId", std::stoi(me)},
                                                             {"nickname", "北极星"},
                                                             {"avatar", ""},
                                                             {"rcToken", server().token(me)}})}}));
        // The friend list names the friend 南风, the name the chat is expected to show for him.
        app.service().answerJson(
            "GET", "/v2/me/friends",
            Value::dictionary(
                {{"code", "1"},
                 {"data", Value::array({Value::dictionary({{"memberId", std::stoi(friendId)},
                                                           {"nickname", "南风"},
                                                           {"avatarUrl", ""}})})}}));
        app.tabs()->setSelectedIndex(kTeamTab);
        app.settle();
        auto login = makeScreen<LoginViewController>();
        stack().pushViewController(login, false);
        app.settle();
        for (const auto& alert : app.alerts())
            alert->dismiss();
        // The fields are found by their placeholder text. On failure, the dump shows what was on
        // screen.
        EXPECT_TRUE(app.focus("请输入账号(手机号码)")) << app.dump();
        EXPECT_TRUE(app.type("13800138000"));
        EXPECT_TRUE(app.focus("请输入密码(6-11位的字母和数字)"));
        EXPECT_TRUE(app.type("abc123"));
        EXPECT_TRUE(app.tap("登录"));
        app.settle();
        // Sign-in counts as done only once the kit has connected.
        EXPECT_TRUE(waitFor([&] { return kit->isConnected(); }));
        app.settle();
        return kit;
    }

    static std::string nameOn(ImConversationScreen& screen, int row) {
        auto cell = std::dynamic_pointer_cast<ImMessageCell>(
            screen.messageTableView()->cellForRow({0, row}));
        // Gives an empty string when the row has no visible ImMessageCell.
        return cell ? cell->name->text() : "";
    }

    RunningApp app;
};

TEST_F(ChatNamesTest, TheRunThatSignsInNamesTheMemberAndHisFriendFromTheFirstMessage) {
    const std::string me = ChatServer::member(59), peer = ChatServer::member(60);
    auto& peerKit = signIn(peer);
    std::vector<ImUserInfo> peerHeardOf;
    // Each user the friend's kit hears of is appended on the main loop, which waitFor runs, so the
    // vector is only touched there.
    peerKit.setUserInfoHandler([&](const ImUserInfo& user) {
        dispatchMain([&peerHeardOf, user] { peerHeardOf.push_back(user); });
    });
    auto kit = signInAs(me, peer);
    ASSERT_TRUE(kit->isConnected());
    // The record's name comes from the login answer's nickname.
    ASSERT_EQ(app.record()["name"].text(), "北极星");

    // A chat opened as a player's page opens it, before any conversation list.
    auto chat = std::make_shared<ImConversationScreen>(Type::Private, peer, "南风");
    stack().pushViewController(chat, false);
    app.settle();
    ASSERT_TRUE(app.focus("输入消息"));
    ASSERT_TRUE(app.type("今晚训练吗?"));
    ASSERT_TRUE(app.tap("发送"));
    // Waits until the friend has received the member's message.
    ASSERT_TRUE(waitFor([&] { return peerKit.messages(Type::Private, me).size() == 1; }));
    // What the friend's message says of him gives way to the friend list's name.
    peerKit.setAttachedSenderInfo(ImUserInfo{peer, "南十字", ""});
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "八点见"));
    ASSERT_TRUE(waitFor([&] { return chat->messages().size() == 2; }));
    app.settle();

    // Row 0 is the member's own message and row 1 the friend's reply.
    EXPECT_EQ(nameOn(*chat, 0), "北极星");
    EXPECT_EQ(nameOn(*chat, 1), "南风");
    // The other side learns the member's name from his message.
    ASSERT_TRUE(waitFor([&] { return !peerHeardOf.empty(); }));
    // The attached info carries the member's id, nickname and an empty avatar.
    EXPECT_EQ(peerHeardOf[0], (ImUserInfo{me, "北极星", ""}));
}

}  // namespace
