/*
 * Drives the app's social screens on the signed-in member's kit against the chat server: the
 * friend list, the conversation and discussion lists, the chat, the discussion settings and the
 * friend picker. Other members act through kits of their own, and a fake web service answers the
 * friend and member lookups. Helpers write the account record the screens read, build a navigation
 * stack with a plain root, and walk the taps from a list row to a discussion's settings and on to
 * the quit sheet. Each test checks the stack's last change, the kit's state, the requests the
 * service received, and the toasts shown.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "platform/chat/ImClient.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "platform/ui/BarButtonItem.h"
#include "social/ChatListViewController.h"
#include "social/ChatViewController.h"
#include "social/DiscussSettingViewController.h"
#include "social/DiscussViewController.h"
#include "social/FriendViewController.h"
#include "social/LTableViewCell.h"
#include "social/PlayerDetailViewController.h"
#include "social/SelectFriendsViewController.h"
#include "tests/app/social/SelectFriendsViewControllerTestApi.h"
#include "tests/chat/ChatScreenTest.h"
#include "tests/support/AppHarness.h"

namespace {

using Type = ImConversationType;
using Change = NavigationController::StackChange;
using Ids = std::vector<std::string>;

// Builds one friend entry; the id is a Value, so callers pass it either as a string or as a
// number.
Value buddy(const Value& id, const std::string& nickname) {
    return Value::dictionary({{"memberId", id}, {"nickname", nickname}, {"avatarUrl", ""}});
}

// The app's chat screens on the member's kit against the chat server; the test
// plays the other members. The app's files live in a fresh home, and the web
// service is the fake one.
class SocialChatTest : public ChatScreenTest {
protected:
    // The base fixture comes up first, then the app's fresh home and fake service, then the
    // window; TearDown closes open alerts and undoes these steps in reverse order.
    void SetUp() override {
        ChatScreenTest::SetUp();
        app.setUp();
        makeWindow();
    }
    void TearDown() override {
        AlertView::dismissAllSilently();
        app.tearDown();
        ChatScreenTest::TearDown();
    }

    // Replaces the whole account record; any isOn other than the default "ON", such as "off",
    // makes the conversation list treat the member as signed out.
    void signInRecord(const std::string& memberId, const std::string& isOn = "ON") {
        ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{
            {"memberId", memberId}, {"token", "tok"}, {"isON", isOn}, {"name", "我"}}));
    }

    // A stack as the friend list leaves it: the root, then the screen.
    std::shared_ptr<NavigationController> showOverRoot(const ViewControllerPtr& screen) {
        // The plain root keeps the screen at index 1, so the screen can pop back to it; the push
        // is not animated and is settled before the stack is returned.
        auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        Application::shared().keyWindow()->setRootViewController(stack);
        stack->pushViewController(screen, false);
        RunLoop::main().settle();
        return stack;
    }

    template <typename T>
    static std::shared_ptr<T> top(NavigationController& stack) {
        // Null when the top screen is not a T, which the callers assert against.
        return std::dynamic_pointer_cast<T>(stack.viewControllers().back());
    }

    // Both callbacks come on the kit's thread and hand the result to the main thread; a failure,
    // or a wait that ends without any result, yields an empty discussion with no members.
    static ImDiscussion fetch(ImTransport& kit, const std::string& id) {
        std::optional<ImDiscussion> found;
        kit.fetchDiscussion(
            id, [&](const ImDiscussion& d) { dispatchMain([&found, d] { found = d; }); },
            [&](ImError) { dispatchMain([&found] { found = ImDiscussion{}; }); });
        waitFor([&] { return found.has_value(); });
        return found.value_or(ImDiscussion{});
    }

    // Keeps only the discussion rows, in the order the kit lists them.
    static std::vector<ImConversationRow> discussions(ImTransport& kit) {
        std::vector<ImConversationRow> rows;
        for (auto& row : kit.conversationList())
            if (row.model.conversationType == Type::Discussion)
                rows.push_back(row);
        return rows;
    }

    // Lays out the window first, then passes each row, in the order given, to the picker's own
    // selection handler on the table exposed by the test API.
    void tapRows(SelectFriendsViewController& picker, std::vector<int> rows) {
        Application::shared().keyWindow()->layoutTree();
        for (int row : rows)
            picker.didSelectRow(*SelectFriendsViewControllerTestApi(picker).tableView(), {0, row});
    }

    static std::shared_ptr<BarButtonItem> rightItem(ViewController& screen) {
        const auto& items = screen.navigationItem().rightBarButtonItems();
        return items.empty() ? nullptr : items.front();
    }

    // The list's first row, then the settings button of the conversation it opens:
    // the discussion's settings (none when one of them did not open).
    std::shared_ptr<DiscussSettingViewController> openFirstRowsSettings(
        NavigationController& stack) {
        // Returns null at the first step that fails: the row tap, a chat that is not on top, or a
        // chat with no right bar item.
        if (!driver.tapRow(0))
            return nullptr;
        RunLoop::main().settle();
        auto chat = top<ChatViewController>(stack);
        auto item = chat ? rightItem(*chat) : nullptr;
        if (!item)
            return nullptr;
        item->action();
        RunLoop::main().settle();
        return top<DiscussSettingViewController>(stack);
    }

    // Taps "退出讨论组" on the settings shown and confirms it in the sheet that
    // asks; false when there was no such sheet.
    bool confirmQuit() {
        if (!driver.tapText("退出讨论组"))
            return false;
        auto sheets = AlertView::visibleAlerts();
        // Exactly one visible alert counts as the quit sheet; it is confirmed through its
        // destructive button.
        if (sheets.size() != 1)
            return false;
        sheets[0]->dismissWithClickedButtonIndex(sheets[0]->destructiveButtonIndex);
        return true;
    }

    // The member signed in on the app, and cat on a kit of his own.
    struct Weekend {
        std::string me, cat, fox;
        std::shared_ptr<XmppImTransport> kit;
        // Points at the kit that signIn returned a reference to; the struct does not own it.
        XmppImTransport* catKit = nullptr;
        ImDiscussion made;
    };
    // Cat's discussion "周末" with the member and fox (members numbered so), where
    // cat wrote "开黑吗": once it reached the member's kit (none: it did not).
    std::optional<Weekend> weekendByCat(int me, int cat, int fox) {
        // Each test passes its own member numbers, so the tests share no members. Cat creates the
        // discussion with the member and fox, so its member list reads cat, me, fox.
        Weekend weekend;
        weekend.me = ChatServer::member(me);
        weekend.cat = ChatServer::member(cat);
        weekend.fox = ChatServer::member(fox);
        signInRecord(weekend.me);
        weekend.kit = useKit(weekend.me);
        weekend.catKit = &signIn(weekend.cat);
        auto made = createDiscussion(*weekend.catKit, "周末", {weekend.me, weekend.fox});
        // Any failed step, whether the creation, the send or the arrival on the member's kit,
        // gives nullopt, and the caller asserts against it.
        if (!made || !sendText(*weekend.catKit, Type::Discussion, made->discussionId, "开黑吗") ||
            !waitFor([&] {
                return weekend.kit->messages(Type::Discussion, made->discussionId).size() == 1;
            }))
            return std::nullopt;
        weekend.made = *made;
        return weekend;
    }

    // Presses the screen's right bar item; the test ends when there is none.
    static void pressRightItem(ViewController& screen) {
        // An ASSERT in a void helper only leaves the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        auto item = rightItem(screen);
        ASSERT_TRUE(item) << screen.className() << " has no right bar item";
        item->action();
    }

    RunningApp app;
};

TEST_F(SocialChatTest, AFriendsMessageShowsUnderHisNameAndOpensHisChatAndHisPage) {
    std::string me = ChatServer::member(17), peer = ChatServer::member(18);
    signInRecord(me);
    // Here the friend file holds the peer's id as a number, while the kit uses the string; the
    // test still expects the row to show the nickname.
    ASSERT_TRUE(FriendListFile::write(Value::array({buddy(std::stoi(peer), "南风")})));
    auto kit = useKit(me);
    auto& peerKit = signIn(peer);
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "你好"));
    // The list is shown only after the kit counts one unread message, so its first load already
    // shows the message and the count.
    ASSERT_TRUE(waitFor([&] { return kit->unreadCount(Type::Private, peer) == 1; }));

    auto list = std::make_shared<ChatListViewController>();
    show(list);
    ASSERT_EQ(list->conversations().size(), 1u);
    EXPECT_TRUE(driver.expectText("南风"));
    EXPECT_TRUE(driver.expectText("你好"));
    EXPECT_TRUE(driver.expectText("1"));  // unread
    auto actions = list->conversationListTableView()->swipeActions({0, 0});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].title, "删除会话");

    ASSERT_TRUE(driver.tapRow(0));
    RunLoop::main().settle();
    auto* stack = list->navigationController();
    ASSERT_TRUE(stack);
    // A change is compared by its kind, the class name of the screen it reached, and whether it
    // was animated.
    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Push, "ChatViewController", true}));
    auto chat = top<ChatViewController>(*stack);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->conversationType, Type::Private);
    EXPECT_EQ(chat->targetId, peer);
    // The model carries no title, so the chat's title has to come from the friend file's nickname.
    EXPECT_EQ(list->conversations()[0].model.conversationTitle, "");
    EXPECT_EQ(chat->title(), "南风");  // the name its row shows
    EXPECT_EQ(chat->conversation().targetId, peer);

    // Row 0 is the peer's message; tapping its portrait pushes the detail page for the peer.
    auto theirs =
        std::dynamic_pointer_cast<ImMessageCell>(chat->messageTableView()->cellForRow({0, 0}));
    ASSERT_TRUE(theirs);
    theirs->portrait->tap({1, 1});
    RunLoop::main().settle();
    EXPECT_EQ(stack->lastChange(),
              (Change{Change::Kind::Push, "PlayerDetailViewController", true}));
    auto player = top<PlayerDetailViewController>(*stack);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->member(), peer);

    // Signed out (a stored push opens the list): the prompt, and none of the chats.
    signInRecord(me, "off");
    auto gated = std::make_shared<ChatListViewController>();
    show(gated);
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), "您的账号还未登录!");
    EXPECT_TRUE(gated->conversations().empty());
    EXPECT_FALSE(driver.findByText("南风"));
}

TEST_F(SocialChatTest, DiscussionsAreMadeFromFriendsGrowMuteAndPinOnTheirOwnAndAreLeft) {
    std::string me = ChatServer::member(19), cat = ChatServer::member(20),
                fox = ChatServer::member(21), newcomer = ChatServer::member(22);
    signInRecord(me);
    // The ids come in mixed forms: fox is written as a number, cat and the newcomer as strings.
    ASSERT_TRUE(FriendListFile::write(Value::array(
        {buddy(cat, "老猫"), buddy(std::stoi(fox), "阿狸"), buddy(newcomer, "新人")})));
    auto kit = useKit(me);
    // One canned answer serves every member request: cat as a number and fox as a string, and no
    // entry for the member.
    app.service().answerJson(
        "GET", "/v2/me/discussion/members",
        Value::dictionary(
            {{"code", "1"},
             {"data",
              Value::array({Value::dictionary({{"memberId", std::stoi(cat)}, {"nickname", "老猫"}}),
                            Value::dictionary({{"memberId", fox}, {"nickname", "阿狸"}})})}}));

    // Two chosen friends make one discussion named by their nicknames.
    auto list = std::make_shared<DiscussViewController>();
    auto stack = showOverRoot(list);
    ASSERT_NO_FATAL_FAILURE(pressRightItem(*list));
    RunLoop::main().settle();
    auto picker = top<SelectFriendsViewController>(*stack);
    ASSERT_TRUE(picker);
    // Rows 0 and 1 are cat and fox in the friend file's order; creating the group pops the picker
    // back to the list.
    tapRows(*picker, {0, 1});
    picker->creatGroup();
    RunLoop::main().settle();
    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Pop, "DiscussViewController", true}));
    ASSERT_TRUE(waitFor([&] { return discussions(*kit).size() == 1; }));
    const ImConversationModel made = discussions(*kit)[0].model;
    // The title joins the chosen nicknames with a comma, in the order the rows were picked.
    EXPECT_EQ(made.conversationTitle, "老猫,阿狸");
    ImDiscussion discussion = fetch(*kit, made.targetId);
    // The member's own id comes first, ahead of the friends who were picked.
    EXPECT_EQ(discussion.memberIdList, (Ids{me, cat, fox}));
    // The open list shows it as soon as the kit has it.
    ASSERT_TRUE(waitFor([&] { return list->conversations().size() == 1; }));
    EXPECT_TRUE(driver.expectText("老猫,阿狸"));

    // Its conversation, then its settings with the members from the service.
    ASSERT_TRUE(driver.tapRow(0));
    RunLoop::main().settle();
    auto chat = top<ChatViewController>(*stack);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->conversationType, Type::Discussion);
    EXPECT_EQ(chat->title(), "老猫,阿狸");
    ASSERT_NO_FATAL_FAILURE(pressRightItem(*chat));
    RunLoop::main().settle();
    auto settings = top<DiscussSettingViewController>(*stack);
    ASSERT_TRUE(settings);
    // Only two users appear, because the canned answer lists two entries even though three ids
    // were asked for.
    ASSERT_TRUE(waitFor([&] { return settings->users().size() == 2; }));
    auto asked = app.service().requests("GET", "/v2/me/discussion/members");
    ASSERT_FALSE(asked.empty());
    Ids askedIds;
    // The ids are collected from every repeated memberIds[] item of the latest request; the
    // member's own id is among them.
    for (const auto& [name, value] : asked.back().queryItems)
        if (name == "memberIds[]")
            askedIds.push_back(value);
    EXPECT_EQ(askedIds, (Ids{me, cat, fox}));
    EXPECT_EQ(settings->users()[0], (ImUserInfo{cat, "老猫", ""}));

    // Add mode sends only the friend who is not yet a member.
    settings->onAddMemberTapped();
    RunLoop::main().settle();
    auto adding = top<SelectFriendsViewController>(*stack);
    ASSERT_TRUE(adding);
    // The rows for cat and fox, who are already members, report one state, and the newcomer's row
    // reports another.
    EXPECT_EQ(SelectFriendsViewControllerTestApi(*adding).rowStates(),
              (std::vector<std::string>{"add", "add", "NO"}));
    tapRows(*adding, {2});
    adding->creatGroup();
    RunLoop::main().settle();
    EXPECT_EQ(stack->lastChange(),
              (Change{Change::Kind::Pop, "DiscussSettingViewController", true}));
    // A single add call carrying one id shows that the existing members were left out; the server
    // then reports four members.
    auto added = ImClient::shared().callsNamed("addDiscussionMembers");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].arguments["memberIds"].items().size(), 1u);
    EXPECT_TRUE(waitFor([&] { return fetch(*kit, made.targetId).memberIdList.size() == 4; }));

    // Mute and pin this discussion; another one keeps its own state.
    auto table = settings->settingsTableView();
    auto switchOf = [&](int row) {
        auto cell = table->cellForRow({0, row});
        return cell ? std::dynamic_pointer_cast<Switch>(cell->accessoryView()) : nullptr;
    };
    ASSERT_TRUE(switchOf(0) && switchOf(1));
    switchOf(0)->tap({1, 1});
    switchOf(1)->tap({1, 1});
    // The mute is awaited because it reaches the kit later; the pin is checked once the mute is
    // there.
    ASSERT_TRUE(waitFor([&] { return kit->isConversationMuted(Type::Discussion, made.targetId); }));
    EXPECT_TRUE(kit->isConversationPinned(Type::Discussion, made.targetId));
    // The second discussion's settings start with notify on and pin off. After popping back, the
    // first settings still show their own muted and pinned state.
    const auto other = createDiscussion(*kit, "另一个", {cat});
    ASSERT_TRUE(other);
    auto otherSettings = std::make_shared<DiscussSettingViewController>();
    otherSettings->setRequestId(other->discussionId);
    stack->pushViewController(otherSettings, false);
    RunLoop::main().settle();
    EXPECT_TRUE(otherSettings->switchNewMessageNotify());
    EXPECT_FALSE(otherSettings->switchPinned());
    stack->popViewController(false);
    RunLoop::main().settle();
    EXPECT_FALSE(settings->switchNewMessageNotify());
    EXPECT_TRUE(settings->switchPinned());

    // Quitting returns to the discussion list at once; the toast follows.
    ASSERT_TRUE(driver.tapText("退出讨论组"));
    // The quit sheet is taken to be the last visible alert, and it is confirmed through its
    // destructive button.
    ASSERT_FALSE(AlertView::visibleAlerts().empty());
    auto sheet = AlertView::visibleAlerts().back();
    sheet->dismissWithClickedButtonIndex(sheet->destructiveButtonIndex);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Pop, "DiscussViewController", true}));
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"退出成功!"}));
}

// Friend list, its discussions, a discussion, its settings, the picker, each
// tapped: the added friend takes the picker back to the fourth screen of the
// stack, the discussion's conversation.
TEST_F(SocialChatTest, AddingThroughTheFriendListLandsOnTheDiscussion) {
    std::string me = ChatServer::member(66), cat = ChatServer::member(67),
                newcomer = ChatServer::member(68);
    signInRecord(me);
    // In this test the friends come from the service, not from the friend file, and the member
    // lookup answers with an empty list.
    app.service().answerJson(
        "GET", "/v2/me/friends",
        Value::dictionary({{"code", "1"},
                           {"data", Value::array({buddy(cat, "老猫"), buddy(newcomer, "新人")})}}));
    app.service().answerJson("GET", "/v2/me/discussion/members",
                             Value::dictionary({{"code", "1"}, {"data", Value::array()}}));
    auto kit = useKit(me);
    const auto made = createDiscussion(*kit, "周末开黑", {cat});
    ASSERT_TRUE(made);

    // As the home tab's friend-list button pushes it.
    auto stack = showOverRoot(std::make_shared<FriendViewController>());
    // Pairs the label to tap with the class of the screen that the tap must push.
    struct Step {
        const char* tapped;
        const char* opens;
    };
    for (const Step& step :
         {Step{"讨论组", "DiscussViewController"}, Step{"周末开黑", "ChatViewController"},
          Step{"Setting", "DiscussSettingViewController"},
          Step{"+", "SelectFriendsViewController"}}) {
        SCOPED_TRACE(step.tapped);
        // Waits for each label to appear, since the lists fill in later; the driver's dump is
        // printed when a label never shows.
        ASSERT_TRUE(waitFor([&] { return driver.expectText(step.tapped); })) << driver.dump();
        ASSERT_TRUE(driver.tapText(step.tapped));
        RunLoop::main().settle();
        ASSERT_EQ(stack->lastChange(), (Change{Change::Kind::Push, step.opens, true}));
    }
    // The six screens are the root, the friends, the discussion list, the chat at index 3, the
    // settings and the picker.
    const auto road = stack->viewControllers();
    ASSERT_EQ(road.size(), 6u);
    ASSERT_TRUE(driver.tapRow(1));  // 新人
    ASSERT_TRUE(driver.tapText("完成"));
    RunLoop::main().settle();
    // Finishing in the picker pops two screens, past the settings, back to the same chat instance.
    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Pop, "ChatViewController", true}));
    auto chat = top<ChatViewController>(*stack);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat, road[3]);
    EXPECT_EQ(chat->targetId, made->discussionId);
    EXPECT_TRUE(waitFor([&] { return fetch(*kit, made->discussionId).memberIdList.size() == 3; }));
    EXPECT_EQ(fetch(*kit, made->discussionId).memberIdList, (Ids{me, cat, newcomer}));
}

// Conversation list, a discussion, its settings, the picker: the picker goes back
// to the settings at once, which asked for the members before the server added the
// friend; they show him once it has.
TEST_F(SocialChatTest, TheSettingsShowAnAddedFriendOnceTheServerAddedHim) {
    std::string me = ChatServer::member(61), cat = ChatServer::member(62),
                newcomer = ChatServer::member(63);
    signInRecord(me);
    ASSERT_TRUE(FriendListFile::write(Value::array({buddy(cat, "老猫"), buddy(newcomer, "新人")})));
    auto kit = useKit(me);
    // The service names whom it is asked for.
    app.service().answer("GET", "/v2/me/discussion/members", [](const RecordedRequest& asked) {
        Value members = Value::array();
        for (const auto& [name, value] : asked.queryItems)
            if (name == "memberIds[]")
                members.append(
                    Value::dictionary({{"memberId", value}, {"nickname", "名" + value}}));
        return Reply::json(Value::dictionary({{"code", "1"}, {"data", members}}));
    });
    // The discussion starts with the member and cat, hence two users in the settings at first.
    const auto made = createDiscussion(*kit, "老猫", {cat});
    ASSERT_TRUE(made);

    auto list = std::make_shared<ChatListViewController>();
    auto stack = showOverRoot(list);
    ASSERT_TRUE(waitFor([&] { return list->conversations().size() == 1; }));
    auto settings = openFirstRowsSettings(*stack);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(waitFor([&] { return settings->users().size() == 2; }));
    ASSERT_TRUE(driver.tapText("+"));
    RunLoop::main().settle();
    auto picker = top<SelectFriendsViewController>(*stack);
    ASSERT_TRUE(picker);
    tapRows(*picker, {1});
    ASSERT_TRUE(driver.tapText("完成"));
    RunLoop::main().settle();
    EXPECT_EQ(stack->lastChange(),
              (Change{Change::Kind::Pop, "DiscussSettingViewController", true}));
    EXPECT_EQ(top<DiscussSettingViewController>(*stack), settings);

    // The third user appears only after the settings ask again; for the ids me, cat and newcomer,
    // the newcomer comes last.
    ASSERT_TRUE(waitFor([&] { return settings->users().size() == 3; }))
        << settings->users().size() << " members shown";
    EXPECT_EQ(settings->users()[2], (ImUserInfo{newcomer, "名" + newcomer, ""}));
    EXPECT_TRUE(driver.expectText("名" + newcomer));
    EXPECT_EQ(fetch(*kit, made->discussionId).memberIdList, (Ids{me, cat, newcomer}));
}

TEST_F(SocialChatTest, TheMembersOfTheLatestRequestStayWhenAnEarlierAnswerComesLate) {
    std::string me = ChatServer::member(69), cat = ChatServer::member(70),
                newcomer = ChatServer::member(59);
    signInRecord(me);
    ASSERT_TRUE(FriendListFile::write(Value::array({buddy(cat, "老猫"), buddy(newcomer, "新人")})));
    auto kit = useKit(me);
    // Once the test says so, an answer that lists fewer than all three waits
    // until it is let go: it reaches the app after the later one.
    std::mutex mutex;
    std::condition_variable changed;
    bool delaying = false, letGo = false;
    int delayed = 0;
    app.service().answer("GET", "/v2/me/discussion/members", [&](const RecordedRequest& asked) {
        Value members = Value::array();
        for (const auto& [name, value] : asked.queryItems)
            if (name == "memberIds[]")
                members.append(
                    Value::dictionary({{"memberId", value}, {"nickname", "名" + value}}));
        std::unique_lock lock(mutex);
        // Example: the settings' first request asks for me and cat, two entries, so it is held; a
        // later request for all three passes straight through.
        if (delaying && members.size() < 3) {
            ++delayed;
            changed.notify_all();
            // The wait is capped at 60 seconds, so a release that never comes cannot hold the
            // service thread indefinitely.
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return letGo; });
        }
        return Reply::json(Value::dictionary({{"code", "1"}, {"data", members}}));
    });
    const auto letItGo = [&] {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    };
    // A failed check lets the held answer go too, so the service stops at once.
    struct AtExit {
        std::function<void()> run;
        ~AtExit() { run(); }
    } release{letItGo};
    const auto made = createDiscussion(*kit, "老猫", {cat});
    ASSERT_TRUE(made);

    auto list = std::make_shared<ChatListViewController>();
    auto stack = showOverRoot(list);
    ASSERT_TRUE(waitFor([&] { return list->conversations().size() == 1; }));
    {
        std::lock_guard lock(mutex);
        // Member answers are held only from this point on, after the discussion was made and the
        // list was loaded.
        delaying = true;
    }
    // The settings' first request, for the two members, is held: from here on the
    // screens come to rest without waiting for it.
    const auto rest = [] { RunLoop::main().settle(10, 0); };
    ASSERT_TRUE(driver.tapRow(0));
    rest();
    auto chat = top<ChatViewController>(*stack);
    ASSERT_TRUE(chat && rightItem(*chat));
    rightItem(*chat)->action();
    rest();
    auto settings = top<DiscussSettingViewController>(*stack);
    ASSERT_TRUE(settings);
    // A held answer proves that the first request went out before the newcomer joined.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return delayed > 0;
    })) << "no earlier request";
    // The newcomer joins meanwhile; back from another screen, the settings ask again.
    bool added = false;
    // The newcomer is added through the kit directly; its callback hands the result to the main
    // thread.
    kit->addDiscussionMembers(
        made->discussionId, {newcomer}, [&] { dispatchMain([&added] { added = true; }); }, nullptr);
    ASSERT_TRUE(waitFor([&] { return added; }));
    ASSERT_TRUE(driver.tapText("+"));
    rest();
    ASSERT_TRUE(top<SelectFriendsViewController>(*stack));
    ASSERT_TRUE(driver.back());
    rest();
    ASSERT_EQ(top<DiscussSettingViewController>(*stack), settings);
    ASSERT_TRUE(waitFor([&] { return settings->users().size() == 3; }))
        << settings->users().size() << " members shown";
    // Releasing the earlier two-member answer must not replace the three members shown by the
    // later request.
    letItGo();
    RunLoop::main().settle();  // the earlier answer arrives
    const auto shown = settings->users();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(std::find(shown.begin(), shown.end(), ImUserInfo{newcomer, "名" + newcomer, ""}),
              shown.end());
    EXPECT_TRUE(driver.expectText("名" + newcomer));
}

TEST_F(SocialChatTest, AQuitDiscussionLeavesTheConversationListOnceLeftAndForGood) {
    const auto weekend = weekendByCat(33, 34, 35);
    ASSERT_TRUE(weekend);
    // Unpacks the Weekend built by weekendByCat, then takes cat's kit as a reference.
    const auto& [me, cat, fox, kit, catKitPointer, made] = *weekend;
    auto& catKit = *catKitPointer;

    auto list = std::make_shared<ChatListViewController>();
    auto stack = showOverRoot(list);
    EXPECT_TRUE(driver.expectText("开黑吗"));
    ASSERT_TRUE(openFirstRowsSettings(*stack));
    ASSERT_TRUE(confirmQuit());
    RunLoop::main().runUntilIdle();

    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Pop, "ChatListViewController", true}));
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"退出成功!"}));
    // Leaving removes the row from the open list only once the quit has gone through.
    ASSERT_TRUE(waitFor([&] { return list->conversations().empty(); }));
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(driver.expectText("开黑吗"));

    // The others still talk in it; the next load of the list does not bring it back.
    ASSERT_TRUE(sendText(catKit, Type::Discussion, made.discussionId, "人呢"));
    RunLoop::main().settle();
    show(std::make_shared<ChatListViewController>());
    EXPECT_FALSE(driver.expectText("开黑吗"));
    EXPECT_FALSE(driver.expectText("人呢"));
    EXPECT_TRUE(discussions(*kit).empty());
}

TEST_F(SocialChatTest, AFailedQuitKeepsTheDiscussionListedUnderItsName) {
    const auto weekend = weekendByCat(56, 57, 58);
    ASSERT_TRUE(weekend);
    const auto& [me, cat, fox, kit, catKitPointer, made] = *weekend;
    auto& catKit = *catKitPointer;

    auto list = std::make_shared<ChatListViewController>();
    auto stack = showOverRoot(list);
    ASSERT_TRUE(openFirstRowsSettings(*stack));
    kit->disconnect();  // the quit cannot reach the server
    ASSERT_TRUE(confirmQuit());
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"退出失败!"}));
    // Even when the quit fails, the screen has already popped back to the list.
    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Pop, "ChatListViewController", true}));
    RunLoop::main().runUntilIdle();
    ASSERT_EQ(list->conversations().size(), 1u) << "still a member, still listed";
    EXPECT_TRUE(driver.expectText("周末"));
    EXPECT_TRUE(driver.expectText("开黑吗"));
    // Cat created the discussion, so cat comes first in the member list.
    EXPECT_EQ(fetch(*kit, made.discussionId).memberIdList, (Ids{cat, me, fox}));

    // Back online, the others write: it shows under its name, never its room id.
    ASSERT_EQ(connect(*kit, server().token(me)).userId, me);
    ASSERT_TRUE(sendText(catKit, Type::Discussion, made.discussionId, "人呢"));
    ASSERT_TRUE(
        waitFor([&] { return kit->messages(Type::Discussion, made.discussionId).size() == 2; }));
    RunLoop::main().settle();
    show(std::make_shared<ChatListViewController>());
    EXPECT_TRUE(driver.expectText("周末"));
    EXPECT_TRUE(driver.expectText("人呢"));
    EXPECT_FALSE(driver.expectText(made.discussionId));
    ASSERT_EQ(discussions(*kit).size(), 1u);
    EXPECT_EQ(discussions(*kit)[0].model.conversationTitle, "周末");

    // Its conversation deleted from the list, the next message brings it back, named.
    auto again = std::make_shared<ChatListViewController>();
    show(again);
    // The single swipe action's handler deletes the row; cat's next message must bring it back
    // under its title, not its id.
    auto actions = again->conversationListTableView()->swipeActions({0, 0});
    ASSERT_EQ(actions.size(), 1u);
    actions[0].handler({0, 0});
    ASSERT_TRUE(again->conversations().empty());
    ASSERT_TRUE(sendText(catKit, Type::Discussion, made.discussionId, "还在吗"));
    ASSERT_TRUE(waitFor([&] { return again->conversations().size() == 1; }));
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(driver.expectText("周末"));
    EXPECT_FALSE(driver.expectText(made.discussionId));
}

TEST_F(SocialChatTest, TheLastMemberLeavesADiscussionAsTheOthersDid) {
    std::string me = ChatServer::member(54), cat = ChatServer::member(55);
    signInRecord(me);
    auto kit = useKit(me);
    auto& catKit = signIn(cat);
    const auto made = createDiscussion(*kit, "两人", {cat});
    ASSERT_TRUE(made.has_value());
    // Cat's kit has to list the discussion before cat can quit it.
    ASSERT_TRUE(waitFor([&] { return !discussions(catKit).empty(); }));
    std::optional<bool> catLeft;
    catKit.quitDiscussion(
        made->discussionId, [&] { dispatchMain([&] { catLeft = true; }); },
        [&](ImError) { dispatchMain([&] { catLeft = false; }); });
    ASSERT_TRUE(waitFor([&] { return catLeft.has_value(); }));
    ASSERT_TRUE(*catLeft);

    auto list = std::make_shared<DiscussViewController>();
    auto stack = showOverRoot(list);
    EXPECT_TRUE(driver.expectText("两人"));
    // The settings are pushed directly with the discussion's id, without going through a chat.
    auto settings = std::make_shared<DiscussSettingViewController>();
    settings->setRequestId(made->discussionId);
    stack->pushViewController(settings, false);
    RunLoop::main().settle();
    ASSERT_TRUE(confirmQuit());
    RunLoop::main().runUntilIdle();

    EXPECT_EQ(stack->lastChange(), (Change{Change::Kind::Pop, "DiscussViewController", true}));
    ASSERT_TRUE(waitFor([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"退出成功!"}));
    // After cat has left, the member quits as the last one; the result is the same success toast
    // and an empty list.
    EXPECT_TRUE(discussions(*kit).empty());
    ASSERT_TRUE(waitFor([&] { return list->conversations().empty(); }));
    EXPECT_FALSE(driver.expectText("两人"));
}

}  // namespace
