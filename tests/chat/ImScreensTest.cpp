/*
 * Exercises the chat kit's list, conversation and settings screens end to end: each test signs
 * users in to the test chat server through the ChatScreenTest helpers, sends texts, voice or
 * discussion changes, waits for them to reach the signed-in kit, then shows a screen and checks
 * what the driver finds on it. The small screen subclasses below override hooks only to count or
 * record their calls, so the tests can tell which hooks the screens invoke and with what. Most
 * steps depend on order: a message must have reached the kit's store (polled with waitFor) before
 * the screen showing it is opened or refreshed, and the run loop must settle after pushes and pops
 * before the stack is inspected.
 */
#include <algorithm>
#include <fstream>
#include <map>

#include "platform/chat/AmrAudio.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/ImStore.h"
#include "platform/chat/ImVoiceDevices.h"
#include "platform/chatscreens/ImConversationListScreen.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/chatscreens/ImConversationSettingsScreen.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "platform/host/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "tests/chat/ChatScreenTest.h"
#include "tests/support/BareXmppClient.h"

namespace {

using Type = ImConversationType;

// Answers each lookup at once from its map: a known id yields that info, any other id yields
// nullopt, which leaves the list to show the bare id.
class NamesSource : public ImUserInfoSource {
public:
    std::map<std::string, ImUserInfo> known;
    void getUserInfoWithUserId(const std::string& userId,
                               std::function<void(std::optional<ImUserInfo>)> done) override {
        auto it = known.find(userId);
        done(it == known.end() ? std::nullopt : std::optional<ImUserInfo>(it->second));
    }
};

// Records every selection and every displayed cell, and supplies its own delete-button title,
// which the test later reads back from the table's swipe action.
class RecordingList : public ImConversationListScreen {
public:
    std::vector<ImConversationModel> selected;
    int displayed = 0;
    void onSelectConversation(const ImConversationModel& model) override {
        selected.push_back(model);
    }
    void willDisplayConversationCell(TableViewCell&, const IndexPath&) override { ++displayed; }
    std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) override {
        return "删除会话";
    }
};

// Records portrait taps and settings presses in place of whatever the base screen does with them.
class RecordingConversation : public ImConversationScreen {
public:
    using ImConversationScreen::ImConversationScreen;
    std::vector<std::string> portraits;
    int settings = 0;
    void onTapPortrait(const std::string& userId) override { portraits.push_back(userId); }
    void onSettingsButton() override { ++settings; }
};

// Lets a test turn off, through its flag, whether the list may show any conversation.
class GatedList : public ImConversationListScreen {
public:
    bool lists = false;
    bool listsConversations() override { return lists; }
};

using ImScreensTest = ChatScreenTest;

TEST_F(ImScreensTest, KitScreensFillTheRoomTheirStackGivesThem) {
    // With a translucent bar the view spans the whole 667-point window and the table starts 64
    // points down, under the bar; with an opaque bar the view is 64 points shorter and the table
    // starts at 0.
    for (bool translucent : {true, false}) {
        SCOPED_TRACE(translucent);
        auto conversation = std::make_shared<ImConversationScreen>(Type::Private, "1001", "对方");
        show(conversation);
        auto* stack = conversation->navigationController();
        stack->navigationBar()->setTranslucent(translucent);
        // Lays the stack out again so the new bar setting is reflected in the screen's frame
        // before it is measured.
        stack->layoutTopScreen();
        Application::shared().keyWindow()->layoutTree();
        const double room = conversation->view()->bounds().size.height;
        EXPECT_EQ(room, translucent ? 667 : 667 - 64);
        EXPECT_EQ(conversation->messageTableView()->frame().origin.y, translucent ? 64 : 0);
        auto send = driver.findByText("发送");
        ASSERT_TRUE(send);
        // The send button's superview is the input bar, which must end exactly at the bottom of
        // the room.
        EXPECT_EQ(send->superview()->frame().maxY(), room);  // the input bar at the bottom
    }
}

TEST_F(ImScreensTest, AListThatMayNotListShowsNoneOfTheStoredChats) {
    std::string me = ChatServer::member(23), peer = ChatServer::member(24);
    auto kit = useKit(me);
    ASSERT_TRUE(sendText(signIn(peer), Type::Private, me, "hidden"));
    // The conversation is stored before the list opens, so an empty list below can only come from
    // the gate.
    ASSERT_TRUE(waitFor([&] { return kit->conversationList().size() == 1; }));
    auto list = std::make_shared<GatedList>();
    show(list);
    EXPECT_TRUE(list->conversations().empty());
    EXPECT_EQ(list->conversationListTableView()->numberOfRows(0), 0);
    EXPECT_FALSE(driver.findByText("hidden"));
    // The count is checked only after an explicit refresh following the flag change.
    list->lists = true;
    list->refreshConversationList();
    EXPECT_EQ(list->conversations().size(), 1u);
}

TEST_F(ImScreensTest, TheListShowsPinnedRowsFirstThenNewestWithBadgesAndHooks) {
    std::string me = ChatServer::member(13), ann = ChatServer::member(15),
                ben = ChatServer::member(14);
    auto kit = useKit(me);
    auto names = std::make_shared<NamesSource>();
    // Only ann gets a name; ben stays unknown, so his row shows his id.
    names->known[ann] = {ann, "阿狸", ""};
    ImKit::shared().setUserInfoSource(names);
    auto& annKit = signIn(ann);
    auto& benKit = signIn(ben);
    ASSERT_TRUE(sendText(annKit, Type::Private, me, "older"));
    // One buffer of 8000 zero samples, encoded as AMR and sent as ben's voice message; the list
    // shows it as the voice placeholder. The completion hops to the main queue before setting the
    // flag that waitFor polls.
    std::vector<std::int16_t> second(8000);
    std::optional<bool> voiceSent;
    benKit.sendVoiceMessage(
        Type::Private, me, *AmrAudio::encode(second),
        [&](const ImMessage&) { dispatchMain([&] { voiceSent = true; }); }, nullptr);
    ASSERT_TRUE(waitFor([&] { return voiceSent.has_value(); }));
    ASSERT_TRUE(waitFor([&] { return kit->conversationList().size() == 2; }));

    auto list = std::make_shared<RecordingList>();
    show(list);
    ASSERT_EQ(list->conversations().size(), 2u);
    // Ben's voice went out after ann's text, so his row comes first.
    EXPECT_EQ(list->conversations()[0].model.targetId, ben);  // newest first
    EXPECT_TRUE(driver.expectText("阿狸"));
    EXPECT_TRUE(driver.expectText("older"));
    EXPECT_TRUE(driver.expectText("[语音]"));
    EXPECT_TRUE(driver.expectText(ben));  // no name known: the id
    EXPECT_GE(list->displayed, 2);

    // Pinning puts ann's older conversation ahead of ben's newer one.
    kit->setConversationPinned(Type::Private, ann, true);
    list->refreshConversationList();
    EXPECT_EQ(list->conversations()[0].model.targetId, ann);

    // A new message keeps the list current.
    ASSERT_TRUE(sendText(benKit, Type::Private, me, "newest"));
    // Ben's row is now second; his new text reaches it without a refresh call. Two unread: the
    // voice and "newest".
    ASSERT_TRUE(waitFor([&] {
        return list->conversations().size() == 2 &&
               list->conversations()[1].lastMessage == "newest";
    }));
    EXPECT_EQ(list->conversations()[1].unreadCount, 2);
    EXPECT_TRUE(driver.expectText("2"));

    // The table takes a tap recogniser that leaves the rows their own taps.
    auto table = list->conversationListTableView();
    int tableTaps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](TapGestureRecognizer&) { ++tableTaps; });
    // With touches not cancelled, a tap on a row reaches both the recogniser and the row: one
    // recogniser call and ben selected.
    tap->setCancelsTouchesInView(false);
    table->addGestureRecognizer(tap);
    ASSERT_TRUE(driver.tapRow(1));
    EXPECT_EQ(tableTaps, 1);
    ASSERT_EQ(list->selected.size(), 1u);
    EXPECT_EQ(list->selected[0].targetId, ben);
    // At y 600 there is no row, so the recogniser fires but nothing is selected.
    driver.tapAt(187, 600);  // below the rows
    EXPECT_EQ(tableTaps, 2);
    EXPECT_EQ(list->selected.size(), 1u);

    // Row 0 is ann's pinned conversation; its only action carries RecordingList's title, and
    // running it removes the conversation and its stored messages.
    auto actions = table->swipeActions({0, 0});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].title, "删除会话");
    actions[0].handler({0, 0});
    ASSERT_EQ(list->conversations().size(), 1u);
    EXPECT_EQ(list->conversations()[0].model.targetId, ben);
    EXPECT_TRUE(kit->messages(Type::Private, ann).empty());

    // Restricting the list to discussions hides both private conversations.
    list->setDisplayConversationTypes({Type::Discussion});
    EXPECT_TRUE(list->conversations().empty());
}

TEST_F(ImScreensTest, TextsAFullStoreCouldNotKeepAreToldOfAndTheListShowsThemOnceItCan) {
    std::string me = ChatServer::member(13), ann = ChatServer::member(15);
    auto kit = useKit(me);
    auto& annKit = signIn(ann);
    auto list = std::make_shared<RecordingList>();
    show(list);
    auto store = ImStore::open(configFor("app-" + me).storeDirectory, me);
    ASSERT_TRUE(store);

    // A page limit of 1 makes the store full; the 3000-character text cannot be kept, a toast says
    // so and ann's conversation stays empty.
    store->setPageLimit(1);  // the disk is full
    const std::string longText(3000, 'x');
    ASSERT_TRUE(sendText(annKit, Type::Private, me, longText));
    ASSERT_TRUE(waitFor([] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"存储空间不足，新消息暂未保存"});
    EXPECT_TRUE(kit->messages(Type::Private, ann).empty());

    store->setPageLimit(kNoPageLimit);  // room again
    ASSERT_TRUE(sendText(annKit, Type::Private, me, "with room"));
    // Once room returns, the held-back long text arrives with the next one and in front of it.
    ASSERT_TRUE(waitFor([&] { return kit->messages(Type::Private, ann).size() == 2; }));
    EXPECT_EQ(texts(kit->messages(Type::Private, ann)),
              (std::vector<std::string>{longText, "with room"}));
    // Lets the list catch up with the stored messages before its text is checked.
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(driver.expectText("with room"));
}

TEST_F(ImScreensTest, ADiscussionItsOwnerRenamesOrEndsElsewhereShowsSoOnEveryScreen) {
    std::string me = ChatServer::member(18), ann = ChatServer::member(19);
    auto kit = useKit(me);
    auto& annKit = signIn(ann);
    const auto made = createDiscussion(annKit, "旧名", {me});
    ASSERT_TRUE(made);
    // The room address is the discussion id on the server's conference domain, as ann's plain
    // client must address it.
    const std::string id = made->discussionId, room = id + "@conference.zantor.local";
    ASSERT_TRUE(waitFor([&] { return !kit->conversationList().empty(); }));
    auto list = std::make_shared<RecordingList>();
    show(list);
    auto chat = std::make_shared<ImConversationScreen>(Type::Discussion, id, "旧名");
    list->navigationController()->pushViewController(chat, false);
    // The pushed conversation must be on screen before the rename arrives.
    RunLoop::main().settle();

    // Ann, the owner, renames it on her standard client: the open conversation
    // and the list behind it show the new name.
    BareXmppClient annClient;
    ASSERT_TRUE(annClient.connect(ann + "@zantor.local/plain", "s3cret-" + ann, server().port()));
    // A multi-user chat owner form that changes only the room's name, sent outside the kit.
    annClient.send("<iq type='set' id='n' to='" + room +
                   "'><query xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' "
                   "type='submit'><field var='FORM_TYPE'><value>http://jabber.org/protocol/"
                   "muc#roomconfig</value></field><field var='muc#roomconfig_roomname'><value>"
                   "新名</value></field></x></query></iq>");
    annClient.flush();
    ASSERT_TRUE(waitFor([&] {
        // Pumps ann's connection on each poll so her request and its replies are processed.
        annClient.run(0.01);
        return chat->title() == "新名";
    }));
    // Popping back shows the list underneath carries the new name too.
    list->navigationController()->popViewController(false);
    RunLoop::main().settle();
    EXPECT_TRUE(driver.expectText("新名"));
    EXPECT_FALSE(driver.findByText("旧名"));

    // She ends it: the member is told, and the list no longer shows it.
    annClient.send("<iq type='set' id='d' to='" + room +
                   "'><query xmlns='http://jabber.org/protocol/muc#owner'><destroy/></query></iq>");
    annClient.flush();
    ASSERT_TRUE(waitFor([] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"讨论组「新名」已解散"});
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(driver.findByText("新名"));
    EXPECT_TRUE(kit->conversationList().empty());
}

TEST_F(ImScreensTest, AnEndedDiscussionsScreensCloseAndNothingSentBringsItBack) {
    std::string me = ChatServer::member(20), ann = ChatServer::member(21);
    auto kit = useKit(me);
    auto& annKit = signIn(ann);
    const auto made = createDiscussion(annKit, "第四组", {me});
    ASSERT_TRUE(made);
    const std::string id = made->discussionId, room = id + "@conference.zantor.local";
    ASSERT_TRUE(waitFor([&] { return !kit->conversationList().empty(); }));
    ASSERT_TRUE(sendText(annKit, Type::Discussion, id, "开会"));
    ASSERT_TRUE(waitFor([&] { return kit->messages(Type::Discussion, id).size() == 1; }));
    auto list = std::make_shared<RecordingList>();
    show(list);
    auto* stack = list->navigationController();
    auto chat = std::make_shared<RecordingConversation>(Type::Discussion, id, "第四组");
    stack->pushViewController(chat, false);
    stack->pushViewController(std::make_shared<ImConversationSettingsScreen>(), false);
    RunLoop::main().settle();
    // List, conversation and settings: three screens.
    ASSERT_EQ(stack->viewControllers().size(), 3u);

    // Ann, its maker, ends it on her standard client while its conversation and
    // settings are open: both close onto the list.
    BareXmppClient annClient;
    ASSERT_TRUE(annClient.connect(ann + "@zantor.local/plain", "s3cret-" + ann, server().port()));
    annClient.send("<iq type='set' id='d' to='" + room +
                   "'><query xmlns='http://jabber.org/protocol/muc#owner'><destroy/></query></iq>");
    annClient.flush();
    // Both the conversation and its settings are popped, leaving only the list.
    ASSERT_TRUE(waitFor([&] {
        annClient.run(0.01);
        return stack->viewControllers().size() == 1;
    }));
    EXPECT_EQ(stack->topViewController(), list);

    // A send the closing screen still makes fails with a word and keeps nothing.
    chat->sendText("还在吗");
    ASSERT_TRUE(waitFor([] {
        auto shown = toasts();
        return std::find(shown.begin(), shown.end(), "发送失败，讨论组已解散") != shown.end();
    }));
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(kit->conversationList().empty());
    EXPECT_TRUE(kit->messages(Type::Discussion, id).empty());
    EXPECT_TRUE(list->conversations().empty());

    // Opened again afterwards (from an old notice): it closes at once.
    auto reopened = std::make_shared<ImConversationScreen>(Type::Discussion, id, "第四组");
    stack->pushViewController(reopened, false);
    RunLoop::main().settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_TRUE(kit->conversationList().empty());
}

TEST_F(ImScreensTest, TheConversationShowsSendsTalksAndPlays) {
    std::string me = ChatServer::member(16), peer = ChatServer::member(12);
    auto kit = useKit(me);
    ImKit::shared().setCurrentUser({me, "我", ""});
    auto& peerKit = signIn(peer);
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "hi"));
    ASSERT_TRUE(waitFor([&] { return kit->unreadCount(Type::Private, peer) == 1; }));

    auto screen = std::make_shared<RecordingConversation>(Type::Private, peer, "对方");
    show(screen);
    EXPECT_TRUE(driver.expectText("对方"));
    EXPECT_TRUE(driver.expectText("hi"));
    // Opening the conversation took the unread count from 1 to 0.
    EXPECT_EQ(kit->unreadCount(Type::Private, peer), 0);  // opening marks it read

    ASSERT_TRUE(driver.focus("输入消息"));
    ASSERT_TRUE(driver.type("你好"));
    ASSERT_TRUE(driver.tapText("发送"));
    // The peer's own "hi" comes first in his store.
    ASSERT_TRUE(waitFor([&] { return peerKit.messages(Type::Private, me).size() == 2; }));
    EXPECT_EQ(peerKit.messages(Type::Private, me)[1].text, "你好");
    ASSERT_TRUE(waitFor([&] { return screen->messages().size() == 2; }));

    auto table = screen->messageTableView();
    // Row 0 is the peer's "hi", row 1 the reply.
    auto theirs = std::dynamic_pointer_cast<ImMessageCell>(table->cellForRow({0, 0}));
    auto mine = std::dynamic_pointer_cast<ImMessageCell>(table->cellForRow({0, 1}));
    ASSERT_TRUE(theirs && mine);
    // The peer's portrait sits at the left edge, the user's own at the right of the 375-point-wide
    // screen.
    EXPECT_LT(theirs->portrait->frame().origin.x, 100);
    EXPECT_GT(mine->portrait->frame().origin.x, 275);
    theirs->portrait->tap({1, 1});
    EXPECT_EQ(screen->portraits, std::vector<std::string>{peer});
    ASSERT_TRUE(driver.tapText("设置"));
    EXPECT_EQ(screen->settings, 1);

    // Hold to talk: the microphone's recording goes out on release.
    std::string wav = folder() + "/mic.wav";
    {
        // Writes 16000 samples of a constant 1000 level, which the test expects to arrive as a
        // two-second voice message.
        std::ofstream out(wav, std::ios::binary);
        out << AmrAudio::wavBytes(std::vector<std::int16_t>(8000 * 2, 1000));
    }
    // The microphone reads the recording from this file instead of a device.
    ImVoiceDevices::setMicrophoneFile(wav);
    // A single tap holds and releases the button, so recording and sending both happen.
    ASSERT_TRUE(driver.tapText("按住 说话"));
    ASSERT_TRUE(waitFor([&] { return peerKit.messages(Type::Private, me).size() == 3; }));
    EXPECT_EQ(peerKit.messages(Type::Private, me)[2].voiceDuration, 2);
    ASSERT_TRUE(waitFor([&] { return screen->messages().size() == 3; }));
    // Runs pending work so the new voice row is laid out before it is tapped.
    RunLoop::main().runPending();
    // Tapping the voice row plays exactly the file stored as that message's voice path.
    ASSERT_TRUE(driver.tapText("[语音] 2\""));
    ASSERT_EQ(ImVoiceDevices::playedFiles().size(), 1u);
    EXPECT_EQ(ImVoiceDevices::playedFiles()[0], screen->messages()[2].voicePath);
}

}  // namespace
