/*
 * Drives the chat screens end to end on top of SocialHarness: the conversation list's user lookup
 * and pop menu, the friend picker that opens a private chat or creates a discussion, the
 * discussion settings screen, and the notices the kit raises. SetUp writes three friends to the
 * friend list file, so picker rows 0, 1 and 2 are those friends in file order. Each call the
 * screens make on ImClient is recorded and read back through callsNamed. settle() runs pending
 * work before each check. Tests that need a signed-in kit with discussions call connectKit before
 * opening any screen.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/chat/ImClient.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/chatscreens/ImChatSettingsScreen.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "social/ChatListViewController.h"
#include "social/ChatViewController.h"
#include "social/DiscussSettingViewController.h"
#include "social/DiscussViewController.h"
#include "social/LTableViewCell.h"
#include "social/PlayerDetailViewController.h"
#include "social/SelectFriendsViewController.h"
#include "tests/app/social/ChatListViewControllerTestApi.h"
#include "tests/app/social/LTableViewCellTestApi.h"
#include "tests/app/social/SelectFriendsViewControllerTestApi.h"
#include "tests/app/social/SocialHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

using Type = ImConversationType;
using Ids = std::vector<std::string>;

// Builds one friend-list element; id and avatar are Values, so tests can give a number, text or
// null id, and the avatar defaults to empty text.
Value buddy(const Value& id, const Value& nickname, const Value& avatar = Value("")) {
    return Value::dictionary({{"memberId", id}, {"nickname", nickname}, {"avatarUrl", avatar}});
}

class ChatScreensTest : public SocialHarness {
protected:
    // The harness must set up first so the friend list file can be written; the file mixes numeric
    // ids (1002, 1004) with a text id ("1003"), so every lookup below is checked against both
    // forms.
    void SetUp() override {
        SocialHarness::SetUp();
        ASSERT_TRUE(FriendListFile::write(Value::array(
            {buddy(1002, "南风"), buddy("1003", "老猫", "https://img.zantor.example/c.jpg"),
             buddy(1004, "阿狸")})));
    }

    // The local transport is how tests steer connection results, add or end discussions, fail
    // storage and hold answers.
    static LocalImTransport& kit() { return *ImKit::shared().localTransport(); }

    // The kit signed in as the member, with his discussions.
    void connectKit() {
        // Connects as member 1001 with a successful outcome; the settle lets the connection finish
        // before the test adds discussions to the kit.
        launcher.startOnce("off");
        kit().setConnectResult(LocalImTransport::ConnectOutcome::Success, "1001");
        ImKit::shared().connect("1001:secret", nullptr, nullptr);
        settle();
    }

    // Reads each item as text, so ids sent as numbers compare like text ids, e.g. [1003, 1004]
    // gives {"1003", "1004"}.
    static Ids idsOf(const Value& list) {
        Ids ids;
        for (const Value& id : list.items())
            ids.push_back(id.text());
        return ids;
    }

    // Arguments of the most recent recorded call of that name, or an empty Value when the screens
    // never made it.
    static Value lastCall(const std::string& operation) {
        auto calls = ImClient::shared().callsNamed(operation);
        return calls.empty() ? Value() : calls.back().arguments;
    }

    // The screens under test put their action in the first right item; null when the top screen
    // has none.
    std::shared_ptr<BarButtonItem> rightItem() {
        const auto& items = topScreen()->navigationItem().rightBarButtonItems();
        return items.empty() ? nullptr : items.front();
    }

    // Presses the top screen's right bar item; the test ends when there is none.
    void pressRightItem() {
        auto item = rightItem();
        // A fatal assertion here only returns from this helper; callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so the test stops too.
        ASSERT_TRUE(item) << topScreen()->className() << " has no right bar item";
        item->action();
    }

    // Lays out the window first so the picker's rows exist to be tapped; rows are tapped in the
    // order given, and an empty list just fetches and lays out the picker.
    std::shared_ptr<SelectFriendsViewController> pickerWithRowsTapped(std::vector<int> rows) {
        auto picker = topScreenAs<SelectFriendsViewController>();
        EXPECT_TRUE(picker);
        if (!picker)
            return nullptr;
        window()->layoutTree();
        for (int row : rows)
            EXPECT_TRUE(tapRow(row));
        return picker;
    }

    // The done button is found by its label only when the first right item carries a custom view;
    // the settle lets the push, pop or service call it starts finish before the caller checks.
    bool pressDone() {
        auto button = rightItem() ? rightItem()->customView : nullptr;
        if (!button)
            return false;
        const bool tapped = tap("完成");
        settle();
        return tapped;
    }

    // Messages of every alert on screen, oldest first.
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const auto& alert : alerts())
            messages.push_back(alert->message());
        return messages;
    }
};

// The account record names member 1001, while the file holds a second 1001 entry, a null avatar, a
// repeated "1003", a bare string, an entry without an id and one with a null id.
TEST_F(ChatScreensTest, UserInformationComesFromTheRecordThenTheFirstFriendOfTheFile) {
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", 1001},
                               {"token", "tok"},
                               {"isON", "ON"},
                               {"name", "北极星"},
                               {"avatar", "https://img.zantor.example/me.jpg"}}));
    ASSERT_TRUE(FriendListFile::write(
        Value::array({buddy(1001, "冒名", "x"), buddy(1002, "南风", Value()),
                      buddy("1003", "老猫", "c"), buddy("1003", "后来者", "d"), "不是好友",
                      Value::dictionary({{"nickname", "无号"}}), buddy(Value(), "空号")})));
    struct Case {
        const char* asked;
        std::optional<ImUserInfo> answer;
    };
    // 1001 is answered from the record, not the file's entry; 1002's null avatar becomes empty
    // text; for the repeated 1003 the first entry wins; unknown and empty ids get no answer.
    const Case withFile[] = {
        {"1001", ImUserInfo{"1001", "北极星", "https://img.zantor.example/me.jpg"}},
        {"1002", ImUserInfo{"1002", "南风", ""}},
        {"1003", ImUserInfo{"1003", "老猫", "c"}},
        {"9999", std::nullopt},
        {"", std::nullopt},
    };
    auto list = push<ChatListViewController>();
    // Pushing the list makes it the kit's user info source.
    EXPECT_EQ(ImKit::shared().userInfoSource(), std::shared_ptr<ImUserInfoSource>(list));
    for (const auto& c : withFile) {
        SCOPED_TRACE(c.asked);
        // Asked on the kit's own thread, answered before the call returns.
        std::optional<ImUserInfo> answer;
        bool answered = false, onKitThread = false;
        // The lookup is posted to the kit's thread; answered and onKitThread show that the
        // callback ran and that the code stayed on that thread.
        kit().post([&] {
            list->getUserInfoWithUserId(c.asked, [&](std::optional<ImUserInfo> user) {
                answer = user;
                answered = true;
            });
            onKitThread = kit().isAnswerThread();
        });
        settle();
        ASSERT_TRUE(answered);
        EXPECT_TRUE(onKitThread);
        EXPECT_EQ(answer, c.answer);
    }

    // Both files are read afresh: without the friend list only the member is known.
    ASSERT_TRUE(FriendListFile::remove());
    EXPECT_EQ(ChatListViewController::userInfoForUserId("1002"), std::nullopt);
    auto member = ChatListViewController::userInfoForUserId("1001");
    ASSERT_TRUE(member);
    EXPECT_EQ(member->name, "北极星");
    ASSERT_TRUE(AccountRecord::remove());
    EXPECT_EQ(ChatListViewController::userInfoForUserId("1001"), std::nullopt);
}

TEST_F(ChatScreensTest, ThePopMenuTogglesHidesOnTapsAndScrollsAndOpensItsScreens) {
    auto list = push<ChatListViewController>();
    EXPECT_EQ(list->title(), "会话");
    EXPECT_EQ(list->displayConversationTypes(),
              (std::vector<Type>{Type::Private, Type::Discussion}));
    EXPECT_TRUE(list->conversationListTableView()->tableFooterView());
    ASSERT_TRUE(rightItem());
    EXPECT_EQ(rightItem()->systemItem, BarButtonSystemItem::Add);
    auto menu = ChatListViewControllerTestApi(*list).popMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isHidden());
    // The menu is 140 by 140 and sits against the right edge of the 375-point-wide window, so its
    // x is 375 - 140 = 235.
    EXPECT_EQ(menu->frame().size, (Size{140, 140}));
    EXPECT_EQ(menu->frame().origin.x, 375 - 140);

    // The add button toggles the menu; a tap on the list and a scroll of the list each hide it as
    // well.
    ASSERT_NO_FATAL_FAILURE(pressRightItem());
    EXPECT_FALSE(menu->isHidden());
    EXPECT_TRUE(ChatListViewControllerTestApi(*list).isPopShown());
    EXPECT_TRUE(expectText("发起聊天"));
    tapAt(100, 400);  // on the list
    EXPECT_TRUE(menu->isHidden());
    EXPECT_FALSE(ChatListViewControllerTestApi(*list).isPopShown());
    ASSERT_NO_FATAL_FAILURE(pressRightItem());
    EXPECT_FALSE(menu->isHidden());
    ASSERT_NO_FATAL_FAILURE(pressRightItem());
    EXPECT_TRUE(menu->isHidden());
    ASSERT_NO_FATAL_FAILURE(pressRightItem());
    list->scrollViewDidScroll(*list->conversationListTableView());
    EXPECT_TRUE(menu->isHidden());

    struct Entry {
        const char* title;
        const char* screen;
    };
    // Each entry pushes its screen; coming back leaves the menu shown, so the press at the end of
    // each pass hides it again and the next pass's first press shows it.
    for (const Entry& entry :
         {Entry{"发起聊天", "SelectFriendsViewController"},
          Entry{"添加好友", "AddPersonViewController"}, Entry{"通讯录", "FriendViewController"}}) {
        SCOPED_TRACE(entry.title);
        ASSERT_NO_FATAL_FAILURE(pressRightItem());
        ASSERT_TRUE(tap(entry.title));
        settle();
        EXPECT_EQ(lastMove(), pushed(entry.screen));
        ASSERT_TRUE(back());
        settle();
        EXPECT_EQ(topScreen(), list);
        EXPECT_TRUE(ChatListViewControllerTestApi(*list).isPopShown())
            << "only the add button, a tap or a scroll hides it";
        ASSERT_NO_FATAL_FAILURE(pressRightItem());
    }
}

TEST_F(ChatScreensTest, TheSettingsButtonOpensTheSettingsOfTheConversationsKind) {
    struct Case {
        Type type;
        const char* screen;
    };
    // A discussion's settings button opens the discussion settings with the conversation id as its
    // request id; a private chat opens the kit's settings screen with the same target and type.
    for (const Case& c : {Case{Type::Discussion, "DiscussSettingViewController"},
                          Case{Type::Private, "ImChatSettingsScreen"}}) {
        auto chat = push(ChatViewController::opening({c.type, "77", "标题"}));
        EXPECT_EQ(chat->title(), "标题");
        ASSERT_TRUE(rightItem());
        EXPECT_EQ(rightItem()->imageName, "Setting");
        ASSERT_NO_FATAL_FAILURE(pressRightItem());
        settle();
        EXPECT_EQ(lastMove(), pushed(c.screen));
        if (auto discussion = topScreenAs<DiscussSettingViewController>()) {
            EXPECT_EQ(discussion->requestId(), "77");
        } else {
            auto settings = topScreenAs<ImChatSettingsScreen>();
            ASSERT_TRUE(settings);
            EXPECT_EQ(settings->targetId, "77");
            EXPECT_EQ(settings->conversationType, Type::Private);
        }
        ASSERT_TRUE(back());
        settle();
    }

    // Each settings screen was popped, so the private chat pushed last is on top.
    auto chat = topScreenAs<ChatViewController>();
    ASSERT_TRUE(chat);
    // An empty user id leaves the chat where it is; a real one opens that player's detail.
    chat->onTapPortrait("");
    EXPECT_EQ(topScreen(), chat);
    chat->onTapPortrait("1001");
    settle();
    EXPECT_EQ(lastMove(), pushed("PlayerDetailViewController"));
    auto player = topScreenAs<PlayerDetailViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->member(), "1001");
}

TEST_F(ChatScreensTest, ThePickerOpensAChatWithOneFriendAndADiscussionWithTwo) {
    auto list = push<ChatListViewController>();
    ASSERT_NO_FATAL_FAILURE(pressRightItem());
    ASSERT_TRUE(tap("发起聊天"));
    settle();
    auto picker = topScreenAs<SelectFriendsViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "创建讨论群");
    EXPECT_TRUE(checkTableDataSource(*SelectFriendsViewControllerTestApi(*picker).tableView()));
    EXPECT_TRUE(expectText("老猫"));

    // None chosen.
    ASSERT_TRUE(pressDone());
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{"请选择至少两位联系人!"}));
    EXPECT_EQ(topScreen(), picker);
    ASSERT_FALSE(alerts().empty());
    alerts().back()->dismiss();

    // One chosen: a private chat titled with the nickname; back, another one.
    struct Single {
        int row;
        const char* id;
        const char* nickname;
    };
    // The picker keeps its checks when the user comes back from a chat, so the row chosen last
    // time is tapped again to clear it before the next one is tapped.
    std::optional<int> previous;
    for (const Single& one : {Single{0, "1002", "南风"}, Single{1, "1003", "老猫"}}) {
        SCOPED_TRACE(one.nickname);
        if (previous)
            pickerWithRowsTapped({*previous});
        pickerWithRowsTapped({one.row});
        previous = one.row;
        ASSERT_TRUE(pressDone());
        // One friend opens a private chat titled with the nickname and puts that friend's info
        // into the kit's cache.
        EXPECT_EQ(lastMove(), pushed("ImConversationScreen"));
        auto chat = topScreenAs<ImConversationScreen>();
        ASSERT_TRUE(chat);
        EXPECT_EQ(chat->targetId, one.id);
        EXPECT_EQ(chat->conversationType, Type::Private);
        EXPECT_EQ(chat->title(), one.nickname);
        auto cached = ImKit::shared().cachedUserInfo(one.id);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->name, one.nickname);
        ASSERT_TRUE(back());
        settle();
    }
    // Single picks never create a discussion.
    EXPECT_TRUE(ImClient::shared().callsNamed("createDiscussion").empty());

    // Two chosen with nothing set: a discussion all the same.
    pickerWithRowsTapped({2});
    ASSERT_TRUE(pressDone());
    EXPECT_EQ(lastMove(), popped("ChatListViewController"));
    Value created = lastCall("createDiscussion");
    EXPECT_EQ(created["name"].text(), "老猫,阿狸");
    EXPECT_EQ(idsOf(created["memberIds"]), (Ids{"1003", "1004"}));
    (void)list;
}

TEST_F(ChatScreensTest, TheDiscussionListCreatesThroughThePicker) {
    auto discussions = push<DiscussViewController>();
    EXPECT_EQ(discussions->title(), "讨论组");
    EXPECT_EQ(discussions->displayConversationTypes(), (std::vector<Type>{Type::Discussion}));
    ASSERT_TRUE(rightItem());
    EXPECT_EQ(rightItem()->systemItem, BarButtonSystemItem::Add);
    ASSERT_NO_FATAL_FAILURE(pressRightItem());
    settle();
    EXPECT_EQ(lastMove(), pushed("SelectFriendsViewController"));
    // Rows are tapped 2 then 0, yet the name and ids follow the file's order, not the tap order.
    pickerWithRowsTapped({2, 0});
    ASSERT_TRUE(pressDone());
    EXPECT_EQ(lastMove(), popped("DiscussViewController"));
    auto created = ImClient::shared().callsNamed("createDiscussion");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].arguments["name"].text(), "南风,阿狸");  // file order
    EXPECT_EQ(idsOf(created[0].arguments["memberIds"]), (Ids{"1002", "1004"}));

    // Selecting a discussion in the list opens a chat with its id, kind and title.
    discussions->onSelectConversation({Type::Discussion, "d9", "南风,阿狸"});
    settle();
    EXPECT_EQ(lastMove(), pushed("ChatViewController"));
    auto chat = topScreenAs<ChatViewController>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->targetId, "d9");
    EXPECT_EQ(chat->conversationType, Type::Discussion);
    EXPECT_EQ(chat->title(), "南风,阿狸");
}

TEST_F(ChatScreensTest, TheSettingsShowTheMembersFromTheServiceAndAddOnlyNewFriends) {
    connectKit();
    kit().addDiscussion({"d1", "讨论", "1001", {"1001", "1002"}});
    // The service's member list mixes a full entry with a null avatar, a bare string, a null and
    // an entry holding only a text id.
    service().answerJson(
        "GET", "/v2/me/discussion/members",
        envelope(
            Value::array({Value::dictionary(
                              {{"memberId", 1001}, {"nickname", "北极星"}, {"avatarUrl", Value()}}),
                          "不是成员", Value(), Value::dictionary({{"memberId", "1002"}})})));
    auto settings = std::make_shared<DiscussSettingViewController>();
    settings->setRequestId("d1");
    push<ChatListViewController>();
    homeStack().pushViewController(settings, true);
    settle();
    EXPECT_EQ(settings->title(), "讨论组设置");
    EXPECT_FALSE(settings->headerHidden());
    // The request carries the access token, each discussion member as a repeated memberIds[] item
    // and the signed-in member's id.
    auto sent = last("GET", "/v2/me/discussion/members");
    EXPECT_EQ(sent.queryItems, (NameValueList{{"accessToken", "tok"},
                                              {"memberIds[]", "1001"},
                                              {"memberIds[]", "1002"},
                                              {"userId", "1001"}}));
    // Items that are not dictionaries are dropped; a missing nickname and a null avatar both
    // become empty text.
    EXPECT_EQ(settings->users(),
              (std::vector<ImUserInfo>{{"1001", "北极星", ""}, {"1002", "", ""}}));
    EXPECT_TRUE(expectText("北极星"));

    // Add mode: the member rows are checked and keep their check.
    ASSERT_TRUE(tap("+"));
    settle();
    EXPECT_EQ(lastMove(), pushed("SelectFriendsViewController"));
    auto picker = pickerWithRowsTapped({});
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), "添加成员");
    // Row 0 is 1002, already a member: it shows checked, cannot be interacted with, and a direct
    // select leaves it checked.
    auto memberRow = std::dynamic_pointer_cast<LTableViewCell>(
        SelectFriendsViewControllerTestApi(*picker).tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(memberRow);
    EXPECT_TRUE(LTableViewCellTestApi(*memberRow).isChecked());
    EXPECT_FALSE(memberRow->isUserInteractionEnabled());
    picker->didSelectRow(*SelectFriendsViewControllerTestApi(*picker).tableView(), {0, 0});
    EXPECT_TRUE(LTableViewCellTestApi(*memberRow).isChecked());

    // Nothing new chosen: nothing sent, back to the settings.
    ASSERT_TRUE(pressDone());
    EXPECT_EQ(lastMove(), popped("DiscussSettingViewController"));
    EXPECT_TRUE(ImClient::shared().callsNamed("addDiscussionMembers").empty());
    EXPECT_EQ(settings->users().size(), 2u) << "reloaded on the way back";

    ASSERT_TRUE(tap("+"));
    settle();
    // Row 1 is 1003, not a member, so the add call carries only that id and none of the existing
    // members.
    pickerWithRowsTapped({1});
    ASSERT_TRUE(pressDone());
    EXPECT_EQ(lastMove(), popped("DiscussSettingViewController"));
    Value added = lastCall("addDiscussionMembers");
    EXPECT_EQ(added["discussionId"].text(), "d1");
    EXPECT_EQ(idsOf(added["memberIds"]), (Ids{"1003"}));
}

TEST_F(ChatScreensTest, AMemberListOfNumbersMatchesTheTextIdsOfTheFile) {
    auto picker = std::make_shared<SelectFriendsViewController>();
    picker->setIsAdd("YES");
    // The member list holds a number, a text id and an id missing from the file, which has no row.
    picker->setMemberList(Value::array({1002, "1004", 1009}));
    picker->setRequesId("d2");
    push(picker);
    // Before layout, matched rows read "add" and the unmatched 1003 reads "NO"; numeric 1002 and
    // text "1004" both match the file's numeric ids. Layout turns "add" into "YES".
    EXPECT_EQ(SelectFriendsViewControllerTestApi(*picker).rowStates(),
              (std::vector<std::string>{"add", "NO", "add"}));
    window()->layoutTree();
    EXPECT_EQ(SelectFriendsViewControllerTestApi(*picker).rowStates(),
              (std::vector<std::string>{"YES", "NO", "YES"}));
}

TEST_F(ChatScreensTest, EachDiscussionShowsItsOwnMuteAndPinStateAndStoresTheDefaults) {
    connectKit();
    // Two discussions each get a conversation, so each settings screen has its own mute and pin
    // state to show.
    for (const char* id : {"d1", "d2"}) {
        kit().addDiscussion({id, id, "1001", {"1001", "1002"}});
        kit().addConversation({Type::Discussion, id, id}, 1);
    }
    auto open = [&](const std::string& id) {
        auto settings = std::make_shared<DiscussSettingViewController>();
        settings->setRequestId(id);
        homeStack().pushViewController(settings, true);
        settle();
        return settings;
    };
    push<ChatListViewController>();
    auto first = open("d1");
    // A fresh discussion shows notifications on and not pinned.
    EXPECT_TRUE(first->switchNewMessageNotify());
    EXPECT_FALSE(first->switchPinned());

    auto table = first->settingsTableView();
    auto switchOf = [&](int row) {
        auto cell = table->cellForRow({0, row});
        return cell ? std::dynamic_pointer_cast<Switch>(cell->accessoryView()) : nullptr;
    };
    ASSERT_TRUE(switchOf(0) && switchOf(1));
    // Row 0 is the notification switch: turning it off mutes the conversation and stores false as
    // a bool under "isnew" in the user defaults.
    switchOf(0)->tap({1, 1});
    settle();
    EXPECT_EQ(lastCall("setConversationMuted")["blocked"], Value(true));
    EXPECT_FALSE(first->switchNewMessageNotify());
    EXPECT_FALSE(OVUtils::objectForBool("isnew"));
    EXPECT_TRUE(UserDefaults::standard().objectForKey("isnew").isBool());
    // Row 1 is the pin switch; it is checked without a settle, so the pin call and the state
    // change happen within the tap.
    switchOf(1)->tap({1, 1});
    EXPECT_EQ(lastCall("setConversationPinned")["pinned"], Value(true));
    EXPECT_TRUE(first->switchPinned());
    EXPECT_TRUE(OVUtils::objectForBool("istop"));
    switchOf(0)->tap({1, 1});
    settle();
    EXPECT_EQ(lastCall("setConversationMuted")["blocked"], Value(false));
    EXPECT_TRUE(OVUtils::objectForBool("isnew"));
    // The last tap leaves d1 muted, so the reopened d1 below must show muted and pinned.
    switchOf(0)->tap({1, 1});
    settle();

    ASSERT_TRUE(back());
    settle();
    // d2 shows notifications on although "isnew" was last stored as false: each screen shows its
    // own conversation's state, not the stored defaults.
    auto second = open("d2");
    EXPECT_TRUE(second->switchNewMessageNotify());
    EXPECT_FALSE(second->switchPinned());
    ASSERT_TRUE(back());
    settle();
    auto again = open("d1");
    EXPECT_FALSE(again->switchNewMessageNotify());
    EXPECT_TRUE(again->switchPinned());
}

TEST_F(ChatScreensTest, AFullStoreIsToldOnceInFrontOfWhateverScreenIsUp) {
    connectKit();
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"the home tab, no chat screen loaded", [] {}},
        {"a conversation list and the discussions over it",
         [this] {
             push(std::make_shared<ChatListViewController>());
             push(std::make_shared<DiscussViewController>());
         }},
        {"a conversation",
         [this] {
             push(ChatViewController::opening({Type::Private, "1002", "南风"}));
         }},
    };
    // Each case opens different screens, including none, and still expects exactly one toast after
    // a single run of the main loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        settle();
        ASSERT_TRUE(toasts().empty());
        kit().failToStore();
        RunLoop::main().settle(0);
        EXPECT_EQ(toasts(), std::vector<std::string>{"存储空间不足，新消息暂未保存"});
        // The clock is moved on and the stack popped to its root, so the next case starts with no
        // toast, as its first assert needs.
        advance(3);
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(ChatScreensTest, ADiscussionThatEndsIsToldInFrontOfWhateverScreenIsUp) {
    connectKit();
    struct Case {
        const char* what;
        std::function<void()> open;
        bool closes;  // the screens of the discussion give way to the one below
    };
    const auto openChat = [this] {
        push(ChatViewController::opening({Type::Discussion, "d1", "周末"}));
    };
    const std::vector<Case> cases = {
        {"the home tab, no chat screen loaded", [] {}, false},
        {"the discussions", [this] { push(std::make_shared<DiscussViewController>()); }, false},
        {"the discussion itself", openChat, true},
        {"its settings",
         [this, openChat] {
             openChat();
             settle();
             pressRightItem();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ending the discussion removes it from the kit, so each case adds it again before opening
        // its screens.
        kit().addDiscussion({"d1", "周末", "1002", {"1002", "1001"}});
        const auto below = topScreen();
        c.open();
        settle();
        const auto opened = topScreen();
        ASSERT_TRUE(toasts().empty());
        // The toast names the ended discussion and its conversation is gone whatever is shown;
        // only the chat and its settings close back to the screen below.
        kit().endDiscussion("d1");
        RunLoop::main().settle(0);
        EXPECT_EQ(toasts(), std::vector<std::string>{"讨论组「周末」已解散"});
        EXPECT_TRUE(kit().conversations().empty());
        settle();
        EXPECT_EQ(topScreen(), c.closes ? below : opened);
        advance(3);
        homeStack().popToRootViewController(false);
        settle();
    }

    // Opened afterwards (from a notice or a link): it closes at once.
    const auto below = topScreen();
    openChat();
    settle();
    EXPECT_EQ(topScreen(), below);
}

TEST_F(ChatScreensTest, QuitPopsAtOnceAndToastsTheAnswerAndTheTwoSheetsStayApart) {
    connectKit();
    kit().addDiscussion({"d1", "讨论", "1001", {"1001", "1002"}});
    struct Case {
        const char* discussion;
        const char* toast;
    };
    for (const Case& c : {Case{"d1", "退出成功!"}, Case{"gone", "退出失败!"}}) {
        SCOPED_TRACE(c.discussion);
        // Resetting the recorded calls each pass lets the checks below see only this pass's calls.
        ImClient::shared().reset();
        // As the home and me tabs push it.
        auto list = std::make_shared<ChatListViewController>();
        list->setHidesBottomBarWhenPushed(true);
        push(list);
        // The chat is pushed over the list, so quitting from its settings must land on the list,
        // skipping the chat.
        homeStack().pushViewController(
            ChatViewController::opening({Type::Discussion, c.discussion, "讨论"}), true);
        settle();
        ASSERT_NO_FATAL_FAILURE(pressRightItem());
        settle();
        auto settings = topScreenAs<DiscussSettingViewController>();
        ASSERT_TRUE(settings);

        // Clearing the history never quits.
        ASSERT_TRUE(tap("清空聊天记录"));
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), "确定清空聊天记录吗？");
        // Button 1 confirms the clear: the history of this conversation is cleared, and no quit is
        // sent.
        alerts()[0]->dismissWithClickedButtonIndex(1);
        settle();
        EXPECT_EQ(lastCall("clearMessages")["targetId"].text(), c.discussion);
        EXPECT_TRUE(ImClient::shared().callsNamed("quitDiscussion").empty());

        // The quit sheet: cancel does nothing; confirming never clears.
        ImClient::shared().reset();
        ASSERT_TRUE(tap("退出讨论组"));
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), "");
        // The quit sheet has an empty title; button 0 cancels with no call and leaves the settings
        // on screen.
        alerts()[0]->dismissWithClickedButtonIndex(0);
        settle();
        EXPECT_TRUE(ImClient::shared().calls().empty());
        EXPECT_EQ(topScreen(), settings);

        // Held answers show that the screen pops at once on confirming, before the kit answers;
        // the toast comes only when the answer is released, success for d1 and failure for the
        // unknown id.
        kit().holdAnswers();
        ASSERT_TRUE(tap("退出讨论组"));
        ASSERT_EQ(alerts().size(), 1u);
        alerts()[0]->dismissWithClickedButtonIndex(1);
        runPending();
        EXPECT_EQ(lastCall("quitDiscussion")["discussionId"].text(), c.discussion);
        EXPECT_TRUE(ImClient::shared().callsNamed("clearMessages").empty());
        EXPECT_EQ(lastMove(), popped("ChatListViewController"));
        EXPECT_TRUE(toasts().empty());
        kit().releaseAnswers();
        RunLoop::main().settle(0);
        EXPECT_EQ(toasts(), (std::vector<std::string>{c.toast}));
        EXPECT_EQ(topScreen(), list);
        advance(3);
        homeStack().popToRootViewController(false);
        settle();
    }
}

}  // namespace
