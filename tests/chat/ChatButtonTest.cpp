/*
 * Tests from launch to screen that the chat button badge on both the home tab and the me tab shows
 * the kit's total unread count. The count covers messages that waited on the server before the app
 * connected and messages that arrive later. The badge is read again each time the tab appears. The
 * fixture signs the app in by writing the account record, hands ImKit a kit before launch and
 * reads the badge from the visible view tree, while the test sends messages as a second member.
 */
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/NumBtn.h"
#include "app/MainViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/device/LocationManager.h"
#include "platform/host/VisibleTree.h"
#include "tests/chat/ChatTestFixture.h"
#include "tests/support/AppHarness.h"

namespace {

using Type = ImConversationType;

// Tab indices of the tab bar controller as this test uses them.
constexpr int kHomeTab = 0;
constexpr int kMeTab = 4;

// The app launched signed in, its kit against the chat server; the test plays the
// members who write to it.
class ChatButtonTest : public ChatTest {
protected:
    // ChatTest resets the platform and the server's history first, then the app is set up and
    // location is simulated as off.
    void SetUp() override {
        ChatTest::SetUp();
        app.setUp();
        ASSERT_TRUE(LocationManager::simulate("off"));
    }
    // Teardown runs in the reverse order of setup.
    void TearDown() override {
        app.tearDown();
        ChatTest::TearDown();
    }

    // Launches signed in as the member, with the kit the app connects on launch.
    std::shared_ptr<XmppImTransport> launchAs(const std::string& memberId) {
        // The record is written before launch so the app starts signed in. Its rcToken comes from
        // the chat server for this member.
        EXPECT_TRUE(AccountRecord::writeWhole(
            AccountRecord::Entries{{"isON", "ON"},
                                   {"memberId", memberId},
                                   {"token", "tok"},
                                   {"name", "我"},
                                   {"my_face", ""},
                                   {"rcToken", server().token(memberId)}}));
        // The kit must be set on ImKit before launch, because the app connects the shared kit when
        // it launches.
        auto kit = std::make_shared<XmppImTransport>(configFor("app-" + memberId));
        ImKit::shared().setTransport(kit);
        app.launch();
        // Alerts shown at launch are dismissed so they do not cover the tabs.
        for (const auto& alert : app.alerts())
            alert->dismiss();
        return kit;
    }

    void select(int tab) {
        app.tabs()->setSelectedIndex(tab);
        // Settling lets the screen that appears refresh its badge.
        app.settle();
    }

    // What the chat button's badge shows on screen: the texts inside a chat button.
    std::vector<std::string> badgeTexts() {
        auto window = app.window();
        // The tree is laid out first so that the on-screen checks use current frames.
        window->layoutTree();
        const VisibleTree tree(*window);
        std::vector<std::string> texts;
        for (int i = 0; i < static_cast<int>(tree.nodes().size()); ++i) {
            const auto& node = tree.nodes()[static_cast<std::size_t>(i)];
            // Only texts of views on screen that have a NumBtn ancestor count; badges hidden
            // behind other tabs are skipped.
            if (!node.onScreen() || !tree.ancestorOfType<NumBtn>(i))
                continue;
            for (const auto& text : node.view->texts())
                texts.push_back(text);
        }
        return texts;
    }

    RunningApp app;
};

TEST_F(ChatButtonTest, BothTabsShowTheWaitingMessagesAndCountAgainAtEachAppearance) {
    const std::string me = ChatServer::member(37), peer = ChatServer::member(38);
    auto& peerKit = signIn(peer);
    // Waiting on the server before the app connects.
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "在吗"));
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "约一局"));

    auto kit = launchAs(me);
    // Waits until the kit has counted both messages sent before launch.
    ASSERT_TRUE(waitFor([&] { return kit->totalUnreadCount() == 2; }));
    using Texts = std::vector<std::string>;
    for (int tab : {kMeTab, kHomeTab}) {
        SCOPED_TRACE(tab);
        select(tab);
        EXPECT_EQ(badgeTexts(), Texts{"2"}) << app.dump();
    }

    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "人呢"));
    // On failure, the message prints the kit's counters to help trace where the count went wrong.
    ASSERT_TRUE(waitFor([&] { return kit->totalUnreadCount() == 3; }))
        << kit->totalUnreadCount() << " unread after " << kit->signInCount() << " sign-ins and "
        << kit->archiveReadCount() << " archive reads";
    // Switching away and back makes the home tab appear again, so it reads the new count.
    select(kMeTab);
    select(kHomeTab);
    EXPECT_EQ(badgeTexts(), Texts{"3"}) << app.dump();
}

}  // namespace
