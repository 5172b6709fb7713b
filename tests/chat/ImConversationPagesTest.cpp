#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/chat/ImKit.h"
#include "platform/chat/ImStore.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "tests/chat/ChatScreenTest.h"

namespace {

using Type = ImConversationType;
constexpr std::size_t kPage = ImConversationScreen::kPageSize;

// The app's kit, noting each page of messages read from it.
class PageCountingKit : public XmppImTransport {
public:
    using XmppImTransport::XmppImTransport;
    struct Read {
        ImMessagePage page;
        std::size_t count = 0;
    };
    std::vector<ImMessage> messagePage(ImConversationType type, const std::string& targetId,
                                       const ImMessagePage& page) const override {
        auto read = XmppImTransport::messagePage(type, targetId, page);
        std::lock_guard lock(m_mutex);
        m_reads.push_back({page, read.size()});
        return read;
    }
    std::vector<Read> takeReads() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_reads, {});
    }

private:
    mutable std::mutex m_mutex;
    mutable std::vector<Read> m_reads;
};

// The n-th text of a conversation's history: every third one wraps over lines,
// which a guess at its height gets wrong.
std::string historyText(int n) {
    std::string text = "第 " + std::to_string(n) + " 条";
    if (n % 3 == 0)
        text +=
            " with words that wrap somewhere a guess from its characters does not see, "
            "over three lines or four in a bubble";
    return text;
}

std::vector<std::string> historyTexts(int first, int last) {
    std::vector<std::string> texts;
    for (int n = first; n <= last; ++n)
        texts.push_back(historyText(n));
    return texts;
}

class ImConversationPagesTest : public ChatScreenTest {
protected:
    // The member's kit (signed in, or with his store open only) whose store holds
    // `count` texts with the peer, from either side in turn.
    std::shared_ptr<PageCountingKit> kitWithHistory(const std::string& me, const std::string& peer,
                                                    int count, bool signedIn = false) {
        const auto config = configFor("app-" + me);
        auto kit = std::make_shared<PageCountingKit>(config);
        if (signedIn)
            EXPECT_EQ(connect(*kit, server().token(me)).userId, me);
        else
            EXPECT_TRUE(kit->openStore(me));
        ImKit::shared().setTransport(kit);
        m_store = ImStore::open(config.storeDirectory, me);
        EXPECT_TRUE(m_store);
        std::vector<ImStore::NewMessage> history;
        for (int n = 1; n <= count; ++n) {
            ImMessage message;
            message.targetId = peer;
            message.direction = n % 2 ? ImMessageDirection::Receive : ImMessageDirection::Send;
            message.senderUserId = n % 2 ? peer : me;
            message.text = historyText(n);
            message.sentTime = 1.8e9 + n;
            message.read = true;
            history.push_back({message, ""});
        }
        if (m_store)
            m_store->addMessages(std::move(history));
        return kit;
    }

    std::shared_ptr<ImConversationScreen> open(const std::string& peer) {
        auto screen = std::make_shared<ImConversationScreen>(Type::Private, peer, "对方");
        show(screen);
        UiDriver::window()->layoutTree();
        return screen;
    }

    std::shared_ptr<ImStore> m_store;
};

// However long the history, opening reads the newest page: the same texts, newest
// shown whole above the field.
TEST_F(ImConversationPagesTest, OpeningReadsTheNewestPageWhateverTheHistory) {
    struct Case {
        int me, peer, count;
    };
    for (const Case& c : {Case{1, 2, 30}, Case{3, 4, 3000}}) {
        SCOPED_TRACE(c.count);
        const std::string me = ChatServer::member(c.me), peer = ChatServer::member(c.peer);
        auto kit = kitWithHistory(me, peer, c.count);
        kit->takeReads();
        auto screen = open(peer);

        std::size_t read = 0;
        for (const auto& r : kit->takeReads()) {
            EXPECT_EQ(r.page.limit, kPage) << "a page, not the whole conversation";
            read += r.count;
        }
        const int first = std::max(1, c.count - static_cast<int>(kPage) + 1);
        EXPECT_EQ(read, static_cast<std::size_t>(c.count - first + 1));
        EXPECT_EQ(texts(screen->messages()), historyTexts(first, c.count));
        auto table = screen->messageTableView();
        auto newest = cellShowing(*table, historyText(c.count));
        ASSERT_TRUE(newest) << driver.dump();
        EXPECT_EQ(newest->frame().maxY(), table->contentSize().height);
        EXPECT_EQ(table->contentOffset().y, table->maxContentOffset().y);
    }
}

// Dragged up a piece at a time, the older pages come above as the top nears: the
// texts in view move with the finger and nothing else, and at the top the whole
// conversation shows once, in order, from its oldest text.
TEST_F(ImConversationPagesTest, ScrollingUpPutsTheOlderPagesAboveWithoutAJump) {
    const std::string me = ChatServer::member(5), peer = ChatServer::member(6);
    constexpr int kCount = 130;  // two pages and a short one
    auto kit = kitWithHistory(me, peer, kCount);
    auto screen = open(peer);
    auto table = screen->messageTableView();
    kit->takeReads();

    constexpr double kStep = 150;
    int steps = 0;
    for (; steps < 200; ++steps) {
        if (screen->messages().size() == kCount && table->contentOffset().y < kStep)
            break;
        // The text nearest the view's middle, and where it shows.
        std::shared_ptr<ImMessageCell> held;
        const double middle = table->frameInWindow().midY();
        for (const auto& shown : table->visibleCells()) {
            auto cell = std::static_pointer_cast<ImMessageCell>(shown);
            if (!held || std::abs(cell->frameInWindow().midY() - middle) <
                             std::abs(held->frameInWindow().midY() - middle))
                held = cell;
        }
        ASSERT_TRUE(held);
        const std::string text = held->text->text();
        const double before = held->frameInWindow().minY();
        table->dragBy(0, kStep);
        RunLoop::main().runUntilIdle();
        UiDriver::window()->layoutTree();
        auto after = cellShowing(*table, text);
        ASSERT_TRUE(after) << "step " << steps << ": " << text;
        EXPECT_NEAR(after->frameInWindow().minY(), before + kStep, 0.01)
            << "step " << steps << ": " << text;
    }
    table->endDragging();
    RunLoop::main().settle();
    EXPECT_GT(steps, 10);

    EXPECT_EQ(texts(screen->messages()), historyTexts(1, kCount));
    std::vector<std::size_t> counts;
    for (const auto& r : kit->takeReads()) {
        EXPECT_EQ(r.page.limit, kPage);
        EXPECT_GT(r.page.before, 0) << "older than what was read";
        counts.push_back(r.count);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{kPage, kCount - 2 * kPage}));
    table->setContentOffset({0, 0});
    UiDriver::window()->layoutTree();
    auto oldest = cellShowing(*table, historyText(1));
    ASSERT_TRUE(oldest) << driver.dump();
    EXPECT_EQ(oldest->frame().minY(), 0);
    EXPECT_TRUE(kit->takeReads().empty()) << "nothing older to read";
}

// Over a long history: a text that comes in and one the member sends show at the
// end of the newest page; one that went out while the store was full shows sent
// at once and, stored, once; a cleared or removed conversation shows nothing.
TEST_F(ImConversationPagesTest, NewSentWaitingAndClearedTextsShowOverALongHistory) {
    const std::string me = ChatServer::member(25), peer = ChatServer::member(26);
    constexpr int kCount = 200;
    auto kit = kitWithHistory(me, peer, kCount, true);
    auto& peerKit = signIn(peer);
    auto screen = open(peer);
    auto newestIs = [&](const std::string& text) {
        return waitFor([&] {
            RunLoop::main().runUntilIdle();
            return !screen->messages().empty() && screen->messages().back().text == text;
        });
    };
    // The text is in view, in the last row.
    auto shownLast = [&](const std::string& text) {
        UiDriver::window()->layoutTree();
        auto table = screen->messageTableView();
        auto cell = cellShowing(*table, text);
        return cell && cell->frame().maxY() == table->contentSize().height;
    };

    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "新来的"));
    ASSERT_TRUE(newestIs("新来的"));
    EXPECT_TRUE(shownLast("新来的")) << driver.dump();
    auto expected = historyTexts(kCount - static_cast<int>(kPage) + 2, kCount);
    expected.push_back("新来的");
    EXPECT_EQ(texts(screen->messages()), expected);

    ASSERT_TRUE(driver.focus("输入消息"));
    ASSERT_TRUE(driver.type("我回的"));
    ASSERT_TRUE(driver.tapText("发送"));
    ASSERT_TRUE(newestIs("我回的"));
    EXPECT_TRUE(shownLast("我回的"));
    EXPECT_EQ(screen->messages().size(), kPage);

    // The store is full (for a text longer than the room left in its pages): the
    // text went out and shows as sent until it is stored.
    const std::string waiting = "等着存" + std::string(1200, 'x');
    m_store->setPageLimit(1);
    ASSERT_TRUE(driver.focus("输入消息"));
    ASSERT_TRUE(driver.type(waiting));
    ASSERT_TRUE(driver.tapText("发送"));
    ASSERT_TRUE(newestIs(waiting));
    EXPECT_EQ(screen->messages().back().messageId, 0) << "not stored yet";
    EXPECT_TRUE(shownLast(waiting));
    EXPECT_FALSE(driver.expectText("!")) << driver.dump();
    m_store->setPageLimit(kNoPageLimit);
    ASSERT_TRUE(waitFor([&] { return m_store->messageCount(Type::Private, peer) == kCount + 3; }));
    screen->reloadMessages();
    const auto shown = texts(screen->messages());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), waiting), 1);
    EXPECT_NE(screen->messages().back().messageId, 0);

    // Cleared (as its settings do), then a text again.
    ASSERT_TRUE(kit->clearMessages(Type::Private, peer));
    screen->reloadMessages();
    UiDriver::window()->layoutTree();
    EXPECT_TRUE(screen->messages().empty());
    EXPECT_TRUE(screen->messageTableView()->visibleCells().empty());
    ASSERT_TRUE(sendText(peerKit, Type::Private, me, "清空后"));
    ASSERT_TRUE(newestIs("清空后"));
    EXPECT_EQ(texts(screen->messages()), std::vector<std::string>{"清空后"});
    EXPECT_TRUE(shownLast("清空后"));

    ASSERT_TRUE(kit->removeConversation(Type::Private, peer));
    screen->reloadMessages();
    EXPECT_TRUE(screen->messages().empty());
}

// A text that went out while the store was full ends the newest page only: the
// older pages, read as the member scrolls up, show it nowhere again.
TEST_F(ImConversationPagesTest, ATextWaitingForTheStoreEndsTheNewestPageOnly) {
    const std::string me = ChatServer::member(27), peer = ChatServer::member(28);
    constexpr int kCount = 130;  // two pages and a short one
    auto kit = kitWithHistory(me, peer, kCount, true);
    const std::string waiting = "等着存" + std::string(1200, 'x');
    m_store->setPageLimit(1);
    ASSERT_TRUE(sendText(*kit, Type::Private, peer, waiting));

    auto newest = kit->messagePage(Type::Private, peer, {0, 0, kPage});
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back().text, waiting);
    EXPECT_EQ(newest.back().messageId, 0) << "not stored yet";
    // Each older page before the oldest text read, as scrolling up reads them.
    auto shown = texts(newest);
    for (std::int64_t before = newest.front().messageId; before > 0;) {
        auto older = kit->messagePage(Type::Private, peer, {0, before, kPage});
        auto olderTexts = texts(older);
        shown.insert(shown.begin(), olderTexts.begin(), olderTexts.end());
        before = older.empty() ? 0 : older.front().messageId;
    }
    auto expected = historyTexts(1, kCount);
    expected.push_back(waiting);
    EXPECT_EQ(shown, expected);
    m_store->setPageLimit(kNoPageLimit);
}

}  // namespace
