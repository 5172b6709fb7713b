/*
 * Tests of the conversation screen, driven through its UI the way a member would use it. `shown`
 * finds the node showing a text, then the filled view under it and the fill behind that;
 * `contrasts` and `standsOff` judge whether those colours differ enough. Each test first brings
 * kits, stores or a relay into a state: messages stored, a server refusing, a connection held, a
 * store full. Only then does it open the screen. It then types, taps and waits, and checks the
 * screen's messages, what other members received, and what the kit or store holds. The fixture's
 * `Case` and `privateAndDiscussion` run one scenario for a private conversation and for a
 * discussion.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/chat/ImKit.h"
#include "platform/chat/ImStore.h"
#include "platform/chat/XmppNamespaces.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "platform/host/VisibleTree.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/chat/ChatScreenTest.h"
#include "tests/support/TcpRelay.h"

namespace {

using Type = ImConversationType;

// The front-most on-screen node showing the text, the view whose fill the text
// sits on (the node itself or an ancestor: its bubble), and the colour painted
// behind that.
struct Shown {
    VisibleNode node;
    VisibleNode surface;
    // Stays white when no ancestor above the surface has a non-clear fill.
    Color backdrop = Color::white();
};

// Lays the window out first so frames are current. It scans the node list from its end, so the
// first match is the front-most node. It returns nullopt when no on-screen node lists the text
// among its texts.
std::optional<Shown> shown(const std::string& text) {
    Window* window = UiDriver::window();
    window->layoutTree();
    const VisibleTree tree(*window);
    const auto& nodes = tree.nodes();
    // A signed index lets the loop end at -1, even for an empty node list.
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const auto texts = nodes[i].view->texts();
        if (!nodes[i].onScreen() || std::find(texts.begin(), texts.end(), text) == texts.end())
            continue;
        int surface = i;
        // Climbs while the fill is clear and a parent exists. If nothing up the chain is filled,
        // the surface ends as the clear top node.
        while (nodes[surface].view->backgroundColor().isClear() && nodes[surface].parent >= 0)
            surface = nodes[surface].parent;
        Shown found{nodes[i], nodes[surface]};
        // The backdrop search starts above the surface, so a bubble's own fill is never compared
        // with itself.
        for (int up = nodes[surface].parent; up >= 0; up = nodes[up].parent) {
            if (!nodes[up].view->backgroundColor().isClear()) {
                found.backdrop = nodes[up].view->backgroundColor();
                break;
            }
        }
        return found;
    }
    return std::nullopt;
}

// Two colours an eye tells apart at a glance.
bool contrasts(const Color& a, const Color& b) {
    // Only the largest per-channel difference counts. Red values 0.90 and 0.95 differ by 0.05 and
    // pass; 0.93 and 0.95 differ by 0.02 and fail, whatever green and blue do.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) >= 0.04;
}

// A bubble stands off what lies behind it by its fill or by a visible border.
bool standsOff(const View& bubble, const Color& backdrop) {
    // A border helps only when its width is positive and its colour differs from the backdrop.
    return contrasts(bubble.backgroundColor(), backdrop) ||
           (bubble.borderWidth() > 0 && contrasts(bubble.borderColor(), backdrop));
}

// Uses the top of the send button's superview as the input bar's top, in window coordinates.
double inputBarTop(UiDriver& driver) {
    auto send = driver.findByText("发送");
    // With no send button this gives 0, so any later check that a frame ends above it fails.
    return send ? send->superview()->frameInWindow().minY() : 0;
}

class ImConversationScreenTest : public ChatScreenTest {
protected:
    // A conversation of the member and who receives what he sends there.
    struct Case {
        const char* what;
        Type type;
        std::string target;
        // Who must get the text: only the first other member in a private case, every other member
        // in the discussion.
        std::vector<XmppImTransport*> receivers;
    };
    // With the first of the others alone, and in their discussion.
    static std::vector<Case> privateAndDiscussion(const std::vector<std::string>& others,
                                                  const std::vector<XmppImTransport*>& receivers,
                                                  const std::string& discussionId) {
        // Both vectors must hold at least one entry, since element 0 is read unguarded.
        return {{"private", Type::Private, others[0], {receivers[0]}},
                {"discussion", Type::Discussion, discussionId, receivers}};
    }

    // Blocks or unblocks a member on the kit; true once the server answered yes.
    static bool setBlocked(ImTransport& kit, const std::string& memberId, bool blocked) {
        std::optional<bool> done;
        // Both callbacks set `done` through dispatchMain, so the optional is only written on the
        // main thread that polls it.
        auto ok = [&] { dispatchMain([&] { done = true; }); };
        auto failed = [&](ImError) { dispatchMain([&] { done = false; }); };
        if (blocked)
            kit.addToBlacklist(memberId, ok, failed);
        else
            kit.removeFromBlacklist(memberId, ok, failed);
        // If waitFor gives up before the server answers, `done` stays empty and `value_or` reports
        // false.
        waitFor([&] { return done.has_value(); });
        return done.value_or(false);
    }
};

// Pairs each text with its unsent flag, so one comparison checks both the order and the failure
// mark.
std::vector<std::pair<std::string, bool>> textsAndUnsent(const std::vector<ImMessage>& messages) {
    std::vector<std::pair<std::string, bool>> out;
    for (const auto& message : messages)
        out.emplace_back(message.text, message.unsent);
    return out;
}

TEST_F(ImConversationScreenTest, ALongConversationOpensOnItsNewestMessageWhole) {
    std::string me = ChatServer::member(25), peer = ChatServer::member(26);
    auto kit = useKit(me);
    auto& peerKit = signIn(peer);
    constexpr int kCount = 12;  // more than the screen holds
    for (int i = 1; i <= kCount; ++i)
        ASSERT_TRUE(sendText(peerKit, Type::Private, me, "第" + std::to_string(i) + "条"));
    // Waits until all twelve are stored, so the screen opened below reads the whole conversation.
    ASSERT_TRUE(waitFor([&] { return kit->messages(Type::Private, peer).size() == kCount; }));

    struct Case {
        bool translucentBar;
    };
    // Runs the same check under an opaque and a translucent navigation bar, which place the
    // content differently.
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.translucentBar);
        auto screen = std::make_shared<ImConversationScreen>(Type::Private, peer, "对方");
        auto stack = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        stack->navigationBar()->setTranslucent(c.translucentBar);
        UiDriver::window()->setRootViewController(stack);
        stack->pushViewController(screen, false);
        RunLoop::main().settle();

        auto newest = shown("第12条");
        ASSERT_TRUE(newest) << driver.dump();
        // Visible rect equal to frame means no part of the bubble's text is clipped.
        EXPECT_EQ(newest->node.visible, newest->node.frame) << "the newest bubble shows whole";
        EXPECT_LE(newest->node.frame.maxY(), inputBarTop(driver));
        // `shown` only counts on-screen nodes, so the oldest text must have scrolled out of view.
        EXPECT_FALSE(shown("第1条"));
    }
}

// Texts of one line and of several, from either side: each bubble holds its whole
// text, each row its bubble and time, and the newest text shows above the field.
TEST_F(ImConversationScreenTest, BubblesGrowToTheLinesOfTheirTextBothWays) {
    std::string me = ChatServer::member(64), peer = ChatServer::member(65);
    auto kit = useKit(me);
    auto& peerKit = signIn(peer);
    struct Case {
        std::string text;
        bool own;
        // A lower bound, checked against the font's line height below.
        int lines;  // at least
    };
    // Sixty characters.
    const std::string sixty =
        "晚上八点开黑，五排缺一个打野，会玩盲僧或者男枪的来，段位钻石以上，"
        "不坑不喷，赢了请喝奶茶。有意私聊我，周末也可以一起练！";
    const Case cases[] = {
        {"短句", false, 1},
        {sixty, false, 3},
        {"第一行\n第二行\nthe third line, with words that wrap onto a fourth line", true, 4},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(sendText(c.own ? *kit : peerKit, Type::Private, c.own ? peer : me, c.text));
        // Each text is stored before the next is sent, so the history keeps the order of `cases`.
        ASSERT_TRUE(waitFor([&] {
            const auto stored = kit->messages(Type::Private, peer);
            return !stored.empty() && stored.back().text == c.text;
        }));
    }
    show(std::make_shared<ImConversationScreen>(Type::Private, peer, "对方"));

    Window* window = UiDriver::window();
    window->layoutTree();
    const VisibleTree tree(*window);
    const auto& nodes = tree.nodes();
    // The bubble text's line height, used for the `lines` lower bound (three lines need at least 3
    // × this, less 0.5).
    const double line = TextMeasure::lineHeight(Font::system(15));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int index = -1;
        // Keeps the last on-screen label whose text matches.
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            auto* label = dynamic_cast<Label*>(nodes[i].view.get());
            if (label && label->text() == c.text && nodes[i].onScreen())
                index = i;
        }
        ASSERT_GE(index, 0) << driver.dump();
        const VisibleNode& text = nodes[index];
        auto* label = static_cast<Label*>(text.view.get());
        EXPECT_EQ(text.visible, text.frame) << "the text shows whole";
        // The label must be at least as tall as its text needs at the label's own width; 0.5
        // absorbs rounding.
        EXPECT_GE(text.frame.height(), label->sizeThatFits({text.frame.width(), 1e6}).height - 0.5);
        EXPECT_GE(text.frame.height(), c.lines * line - 0.5);
        // The text's direct parent is taken as its bubble.
        const VisibleNode& bubble = nodes[text.parent];
        EXPECT_EQ(VisibleTree::intersection(bubble.frame, text.frame), text.frame);
        int cellIndex = text.parent;
        // Climbs from the bubble until a message cell is found; -1 means none.
        while (cellIndex >= 0 && !dynamic_cast<ImMessageCell*>(nodes[cellIndex].view.get()))
            cellIndex = nodes[cellIndex].parent;
        ASSERT_GE(cellIndex, 0);
        auto* cell = static_cast<ImMessageCell*>(nodes[cellIndex].view.get());
        const Rect row = nodes[cellIndex].frame;
        EXPECT_EQ(VisibleTree::intersection(row, bubble.frame), bubble.frame);
        EXPECT_LE(cell->time->frameInWindow().maxY(), row.maxY());
        // The time sits below the bubble and inside the row.
        EXPECT_GE(cell->time->frameInWindow().minY(), bubble.frame.maxY());
        // 375 / 2 is integer division, giving 187. An own message's portrait must lie to the right
        // of that, the other side's to the left.
        EXPECT_EQ(cell->portrait->frameInWindow().midX() > 375 / 2, c.own);
        // Only the one-line case pins the fixed row and bubble heights.
        if (c.lines == 1) {
            EXPECT_EQ(row.height(), ImMessageCell::kOneLineRowHeight);
            EXPECT_EQ(bubble.frame.height(), ImMessageCell::kOneLineBubbleHeight);
        }
    }
    // The newest, tallest text is in view above the input bar.
    auto newest = shown(cases[2].text);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->node.visible, newest->node.frame);
    EXPECT_LE(newest->node.frame.maxY(), inputBarTop(driver));
}

TEST_F(ImConversationScreenTest, BubblesStandOffTheTableAndOwnOnesFromTheOtherSide) {
    std::string me = ChatServer::member(27), peer = ChatServer::member(28);
    auto kit = useKit(me);
    auto& peerKit = signIn(peer);
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "他说"));
    ASSERT_TRUE(sendText(*kit, Type::Private, peer, "我说"));
    // Both texts are stored before opening, so both bubbles are in the first layout.
    ASSERT_TRUE(waitFor([&] { return kit->messages(Type::Private, peer).size() == 2; }));
    show(std::make_shared<ImConversationScreen>(Type::Private, peer, "对方"));

    auto theirs = shown("他说");
    auto mine = shown("我说");
    ASSERT_TRUE(theirs && mine) << driver.dump();
    struct Case {
        const char* side;
        const Shown& bubble;
    };
    for (const Case& c : {Case{"theirs", *theirs}, Case{"mine", *mine}}) {
        SCOPED_TRACE(c.side);
        // On failure, prints the fill and backdrop as hex, to show which pair blended.
        EXPECT_TRUE(standsOff(*c.bubble.surface.view, c.bubble.backdrop))
            << c.bubble.surface.view->backgroundColor().hexText() << " on "
            << c.bubble.backdrop.hexText();
    }
    // The two sides' fills must differ from each other too, not just from the table.
    EXPECT_TRUE(
        contrasts(theirs->surface.view->backgroundColor(), mine->surface.view->backgroundColor()));
}

TEST_F(ImConversationScreenTest, AFailedSendStaysMarkedInTheConversationAndGoesOutOnATap) {
    struct Case {
        const char* why;
        int me, peer;
        // `fail` breaks sending before the screen opens; `heal` restores it before the resend.
        std::function<void(XmppImTransport&mine, XmppImTransport&peers)> fail, heal;
    };
    const std::vector<Case> cases = {
        {"blocked by the other side", 29, 30,
         [](auto&, auto& peers) { ASSERT_TRUE(setBlocked(peers, ChatServer::member(29), true)); },
         [](auto&, auto& peers) { ASSERT_TRUE(setBlocked(peers, ChatServer::member(29), false)); }},
        {"no server", 31, 32, [](auto& mine, auto&) { mine.disconnect(); },
         [this](auto& mine, auto&) {
             ASSERT_EQ(connect(mine, server().token(ChatServer::member(31))).userId,
                       ChatServer::member(31));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string me = ChatServer::member(c.me), peer = ChatServer::member(c.peer);
        auto kit = useKit(me);
        auto& peerKit = signIn(peer);
        c.fail(*kit, peerKit);
        auto screen = std::make_shared<ImConversationScreen>(Type::Private, peer, "对方");
        show(screen);

        ASSERT_TRUE(driver.focus("输入消息"));
        ASSERT_TRUE(driver.type("在吗"));
        ASSERT_TRUE(driver.tapText("发送"));
        // The failed text still joins the screen's messages.
        ASSERT_TRUE(waitFor([&] { return screen->messages().size() == 1; }));
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(toasts(), std::vector<std::string>{"发送失败"});
        EXPECT_TRUE(driver.expectText("输入消息")) << "the field is empty again";
        // The kit keeps it, marked unsent.
        EXPECT_EQ(textsAndUnsent(kit->messages(Type::Private, peer)),
                  (std::vector<std::pair<std::string, bool>>{{"在吗", true}}));
        // Opened again, the message shows with its mark.
        show(std::make_shared<ImConversationScreen>(Type::Private, peer, "对方"));
        EXPECT_TRUE(driver.expectText("在吗"));
        ASSERT_TRUE(driver.expectText("!")) << driver.dump();

        // Healing before the tap lets the resend succeed.
        c.heal(*kit, peerKit);
        ASSERT_TRUE(driver.tapText("!"));
        auto alerts = AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "重发该消息?");
        ASSERT_TRUE(driver.tapText("重发"));
        ASSERT_TRUE(waitFor([&] { return !peerKit.messages(Type::Private, me).empty(); }));
        EXPECT_EQ(texts(peerKit.messages(Type::Private, me)), std::vector<std::string>{"在吗"});
        ASSERT_TRUE(waitFor([&] {
            return textsAndUnsent(kit->messages(Type::Private, peer)) ==
                   std::vector<std::pair<std::string, bool>>{{"在吗", false}};
        }));
        RunLoop::main().runUntilIdle();
        EXPECT_TRUE(driver.expectText("在吗"));
        EXPECT_FALSE(driver.expectText("!"));
        // Clears any alert left open, so the next case starts without one.
        AlertView::dismissAllSilently();
    }
}

TEST_F(ImConversationScreenTest,
       ATextTheServerTookBeforeTheConnectionWentArrivesOnceWhenSentAgain) {
    std::string me = ChatServer::member(36);
    std::vector<std::string> others = {ChatServer::member(49), ChatServer::member(50)};
    // The app reaches the server through the relay, so the test can hold and cut its traffic.
    TcpRelay relay(server().port());
    auto throughRelay = configFor("app-" + me, relay.port());
    auto kit = useKit(me, throughRelay);
    std::vector<XmppImTransport*> receivers;
    for (const auto& other : others)
        receivers.push_back(&signIn(other));

    std::optional<std::string> discussionId;
    kit->createDiscussion(
        "重发", others,
        [&](const ImDiscussion& made) {
            // Copies the id out of `made` before hopping to the main thread.
            dispatchMain([&, id = made.discussionId] { discussionId = id; });
        },
        nullptr);
    ASSERT_TRUE(waitFor([&] { return discussionId.has_value(); }));

    const auto cases = privateAndDiscussion(others, receivers, *discussionId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = std::string("只一次-") + c.what, after = std::string("然后-") + c.what;
        auto received = [&](XmppImTransport* receiver) {
            return texts(receiver->messages(c.type, c.type == Type::Private ? me : c.target));
        };
        auto screen = std::make_shared<ImConversationScreen>(c.type, c.target, "对方");
        show(screen);

        // The server takes the text and passes it on; nothing of it (the
        // confirmation, a room's copy) reaches the app before the connection goes.
        relay.holdWhenClientWrites(text);
        int signIns = kit->signInCount();
        ASSERT_TRUE(driver.focus("输入消息"));
        ASSERT_TRUE(driver.type(text));
        ASSERT_TRUE(driver.tapText("发送"));
        for (auto* receiver : c.receivers)
            ASSERT_TRUE(waitFor([&] { return received(receiver) == std::vector{text}; }));
        ASSERT_TRUE(waitFor([&] { return relay.held(); }));
        // Back online, the archive (which would show the text went out) answers
        // only after the member has sent it again.
        relay.cut();
        // After reconnecting, the next client write carrying the archive namespace is held. The
        // kit then cannot learn from history that the text already went out.
        relay.holdWhenClientWrites(XmppNs::kMam);
        relay.hold(false);
        // The screen shows the one text, and the kit has marked it unsent.
        ASSERT_TRUE(waitFor([&] { return screen->messages().size() == 1; }));
        EXPECT_EQ(textsAndUnsent(kit->messages(c.type, c.target)),
                  (std::vector<std::pair<std::string, bool>>{{text, true}}));
        // Waits for a new sign-in on a live connection before checking the mark.
        ASSERT_TRUE(waitFor([&] { return kit->signInCount() > signIns && kit->isConnected(); }));
        ASSERT_TRUE(waitFor([&] { return relay.held(); }));
        RunLoop::main().runUntilIdle();
        ASSERT_TRUE(driver.expectText("!")) << driver.dump();

        ASSERT_TRUE(driver.tapText("!"));
        ASSERT_TRUE(driver.tapText("重发"));
        // Releases the archive query only after the resend was tapped.
        relay.hold(false);
        ASSERT_TRUE(waitFor([&] {
            // The text must end stored once and sent, never as a duplicate.
            return textsAndUnsent(kit->messages(c.type, c.target)) ==
                   std::vector<std::pair<std::string, bool>>{{text, false}};
        })) << ::testing::PrintToString(textsAndUnsent(kit->messages(c.type, c.target)));
        // What the server passes on comes in order: once the next text is
        // stored, a second copy of the first would be too.
        ASSERT_TRUE(driver.focus("输入消息"));
        ASSERT_TRUE(driver.type(after));
        ASSERT_TRUE(driver.tapText("发送"));
        for (auto* receiver : c.receivers) {
            ASSERT_TRUE(waitFor([&] { return received(receiver).back() == after; }));
            // Each receiver holds the first text once, then the next. A late duplicate would have
            // arrived before `after`.
            EXPECT_EQ(received(receiver), (std::vector{text, after}));
        }
        ASSERT_TRUE(waitFor([&] { return screen->messages().size() == 2; }));
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(textsAndUnsent(kit->messages(c.type, c.target)),
                  (std::vector<std::pair<std::string, bool>>{{text, false}, {after, false}}));
        EXPECT_FALSE(driver.expectText("!")) << driver.dump();
        AlertView::dismissAllSilently();
    }
}

TEST_F(ImConversationScreenTest, ATextThatWentOutWhileTheStoreWasFullShowsSentAndIsStoredOnce) {
    std::string me = ChatServer::member(43);
    std::vector<std::string> others = {ChatServer::member(44), ChatServer::member(45)};
    auto kit = useKit(me);
    std::vector<XmppImTransport*> receivers;
    for (const auto& other : others)
        receivers.push_back(&signIn(other));
    // One discussion serves the discussion case.
    const auto made = createDiscussion(*kit, "满", others);
    ASSERT_TRUE(made);
    auto store = ImStore::open(configFor("app-" + me).storeDirectory, me);
    ASSERT_TRUE(store);
    const std::string filler(1200, 'x');

    const auto cases = privateAndDiscussion(others, receivers, made->discussionId);
    auto received = [&](const Case& c, XmppImTransport* receiver) {
        return texts(receiver->messages(c.type, c.type == Type::Private ? me : c.target));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each longer than the room left in the store's pages.
        const std::vector<std::string> sent = {std::string("满了-") + c.what + filler,
                                               std::string("还满-") + c.what + filler};
        auto screen = std::make_shared<ImConversationScreen>(c.type, c.target, "对方");
        show(screen);
        // A page limit of 1 leaves the store no room for the 1200-character texts.
        store->setPageLimit(1);  // the disk is full

        for (std::size_t i = 0; i < sent.size(); ++i) {
            ASSERT_TRUE(driver.focus("输入消息"));
            ASSERT_TRUE(driver.type(sent[i]));
            ASSERT_TRUE(driver.tapText("发送"));
            // The texts sent so far in this case, the order every receiver and the screen must
            // match.
            const std::vector<std::string> sofar(sent.begin(), sent.begin() + i + 1);
            for (auto* receiver : c.receivers)
                ASSERT_TRUE(waitFor([&] { return received(c, receiver).size() == i + 1; }));
            ASSERT_TRUE(waitFor([&] { return screen->messages().size() == i + 1; }));
            RunLoop::main().runUntilIdle();
            // It went out: shown as sent, never as failed, and the field is empty.
            for (auto* receiver : c.receivers)
                EXPECT_EQ(received(c, receiver), sofar);
            EXPECT_EQ(texts(screen->messages()), sofar);
            auto shown = toasts();
            EXPECT_EQ(std::count(shown.begin(), shown.end(), "发送失败"), 0);
            EXPECT_TRUE(driver.expectText("输入消息")) << "the field is empty again";
            EXPECT_TRUE(driver.expectText(sent[i]));
            EXPECT_FALSE(driver.expectText("!")) << driver.dump();
        }
        // While the store is full, neither text has been written to it.
        EXPECT_EQ(store->messageCount(c.type, c.target), 0u);

        // Room again: stored, once each, in the order sent.
        store->setPageLimit(kNoPageLimit);
        // Once room returns, both pending texts get stored.
        ASSERT_TRUE(waitFor([&] { return store->messageCount(c.type, c.target) == 2; }));
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(textsAndUnsent(kit->messages(c.type, c.target)),
                  (std::vector<std::pair<std::string, bool>>{{sent[0], false}, {sent[1], false}}));
        // The screen still lists each text once, in the order sent.
        EXPECT_EQ(texts(screen->messages()), sent);
        for (auto* receiver : c.receivers)
            EXPECT_EQ(received(c, receiver), sent);
    }

    // Relaunched, the sender has them as sent.
    ImKit::shared().reset();
    kit.reset();
    store.reset();
    auto again = useKit(me);
    for (const Case& c : cases)
        EXPECT_EQ(textsAndUnsent(again->messages(c.type, c.target)),
                  (std::vector<std::pair<std::string, bool>>{
                      {std::string("满了-") + c.what + filler, false},
                      {std::string("还满-") + c.what + filler, false}}))
            << c.what;
}

TEST_F(ImConversationScreenTest, ReturnInTheFieldSendsAsTheSendButtonDoes) {
    std::string me = ChatServer::member(41), peer = ChatServer::member(42);
    auto kit = useKit(me);
    auto& peerKit = signIn(peer);
    auto screen = std::make_shared<ImConversationScreen>(Type::Private, peer, "对方");
    show(screen);
    auto field = std::dynamic_pointer_cast<TextField>(driver.findByText("输入消息"));
    ASSERT_TRUE(field);
    // The field's return key is labelled Send.
    EXPECT_EQ(field->returnKeyType, ReturnKeyType::Send);

    ASSERT_TRUE(driver.focus("输入消息"));
    ASSERT_TRUE(driver.type("回车发"));
    // A newline typed into the field sends, like tapping the send button.
    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(waitFor([&] { return !peerKit.messages(Type::Private, me).empty(); }));
    EXPECT_EQ(texts(peerKit.messages(Type::Private, me)), std::vector<std::string>{"回车发"});
    // The field is emptied after sending.
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(waitFor([&] { return screen->messages().size() == 1; }));

    // An empty field sends nothing; the next text goes alone.
    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(driver.type("再一条"));
    ASSERT_TRUE(driver.type("\n"));
    ASSERT_TRUE(waitFor([&] { return peerKit.messages(Type::Private, me).size() == 2; }));
    // Settles, so any stray extra send would have arrived before the lists are compared.
    RunLoop::main().settle();
    EXPECT_EQ(texts(peerKit.messages(Type::Private, me)),
              (std::vector<std::string>{"回车发", "再一条"}));
    EXPECT_EQ(texts(kit->messages(Type::Private, peer)),
              (std::vector<std::string>{"回车发", "再一条"}));
}

TEST_F(ImConversationScreenTest, AFailedSendWithNowhereToKeepItPutsTheTextBackInTheField) {
    // No chat store: the kit has never signed in.
    auto screen = std::make_shared<ImConversationScreen>(Type::Private, "1002", "对方");
    show(screen);
    ASSERT_TRUE(driver.focus("输入消息"));
    ASSERT_TRUE(driver.type("在吗"));
    ASSERT_TRUE(driver.tapText("发送"));
    ASSERT_TRUE(waitFor([] { return !toasts().empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"发送失败"});
    // Finds the field by its restored text; the placeholder confirms it is the input field.
    auto field = std::dynamic_pointer_cast<TextField>(driver.findByText("在吗"));
    ASSERT_TRUE(field) << driver.dump();
    EXPECT_EQ(field->placeholder(), "输入消息");
    // Nothing was added to the conversation.
    EXPECT_TRUE(screen->messages().empty());
}

}  // namespace
