#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/chatscreens/ImMessageCell.h"
#include "tests/chat/ChatScreenTest.h"
#include "tests/support/RenderedFrame.h"
#include "tests/support/ScreenShot.h"

namespace {

using Type = ImConversationType;
const std::string kPeer = "2002";

// A kit whose store holds one conversation of the given messages.
class StoredConversation : public LocalImTransport {
public:
    explicit StoredConversation(std::vector<ImMessage> messages)
        : m_messages(std::move(messages)) {}
    std::vector<ImMessage> messages(ImConversationType, const std::string&) const override {
        return m_messages;
    }

private:
    std::vector<ImMessage> m_messages;
};

ImMessage message(int id, const std::string& text, bool own) {
    ImMessage made;
    made.messageId = id;
    made.targetId = kPeer;
    made.direction = own ? ImMessageDirection::Send : ImMessageDirection::Receive;
    made.senderUserId = own ? LocalImTransport::kDefaultUserId : kPeer;
    made.text = text;
    made.sentTime = 1.8e9 + id;
    return made;
}

// Counts the rows the table asked it to measure.
class CountingConversationScreen : public ImConversationScreen {
public:
    using ImConversationScreen::ImConversationScreen;
    int measured = 0;
    double heightForRow(TableView& table, const IndexPath& path) override {
        ++measured;
        return ImConversationScreen::heightForRow(table, path);
    }
};

class ImMessageBubbleTest : public ChatScreenTest {
protected:
    std::shared_ptr<CountingConversationScreen> open(std::vector<ImMessage> messages) {
        ImKit::shared().setTransport(std::make_shared<StoredConversation>(std::move(messages)));
        auto screen = std::make_shared<CountingConversationScreen>(Type::Private, kPeer, "对方");
        show(screen);
        UiDriver::window()->layoutTree();
        return screen;
    }
};

// Sixty characters, more than a bubble's line holds.
const std::string kSixty =
    "晚上八点开黑，五排缺一个打野，会玩盲僧或者男枪的来，段位钻石以上，"
    "不坑不喷，赢了请喝奶茶。有意私聊我，周末也可以一起练！";
const std::string kLines = "第一行\n第二行\nthe third line, with words that wrap onto a fourth";

// A bubble is as wide as its text up to its largest width, beside its sender's
// portrait, the text read from its start: both ways.
TEST_F(ImMessageBubbleTest, BubblesAreAsWideAsTheirTextFromTheSendersSide) {
    struct Case {
        std::string text;
        bool own;
        double atLeast, atMost;  // the bubble's width
    };
    // The largest bubble is 255 points wide; a wrapped Chinese text fills it to a
    // character (15 points).
    const Case cases[] = {
        {"短消息", false, 40, 150}, {"短消息!", true, 40, 150},      {"好", true, 40, 40},
        {kSixty, false, 240, 255},  {kSixty + "。", true, 240, 255}, {kLines, true, 150, 255},
    };
    std::vector<ImMessage> messages;
    for (const Case& c : cases)
        messages.push_back(message(static_cast<int>(messages.size()) + 1, c.text, c.own));
    auto screen = open(messages);
    auto table = screen->messageTableView();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto cell = cellShowing(*table, c.text);
        ASSERT_TRUE(cell);
        const Rect bubble = cell->bubble->frameInWindow();
        const Rect text = cell->text->frameInWindow();
        const Rect portrait = cell->portrait->frameInWindow();
        EXPECT_GE(bubble.width(), c.atLeast);
        EXPECT_LE(bubble.width(), c.atMost);
        // The text starts at the bubble's start and fills it to its end.
        EXPECT_EQ(cell->text->textAlignment(), TextAlignment::Left);
        EXPECT_NEAR(text.minX() - bubble.minX(), 10, 0.01);
        if (bubble.width() > 40) {
            EXPECT_NEAR(bubble.maxX() - text.maxX(), 10, 0.01);
        }
        // Its lines are the ones measured: none wraps further in the bubble.
        EXPECT_LE(cell->text->sizeThatFits({text.width(), 1e6}).height, text.height() + 0.5);
        EXPECT_NEAR(c.own ? portrait.minX() - bubble.maxX() : bubble.minX() - portrait.maxX(),
                    c.own ? 10 : 8, 0.01)
            << "beside the sender's portrait";
    }
}

// Each bubble is as wide as its text as drawn: a cluster of several characters (a
// family, a pair of flags, a skin tone, a letter and its accent) is one glyph,
// letters kern and Arabic letters join, reading from the right. The text's ink
// stands the bubble's margin (10 points, give or take a glyph's bearing) from
// either side of it, more only in a bubble of the narrowest width.
TEST_F(ImMessageBubbleTest, BubblesAreAsWideAsTheirTextAsDrawn) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a family of seven code points",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"},
        {"two flags", "\U0001F1E8\U0001F1F3\U0001F1EB\U0001F1F7"},
        {"a thumb with a skin tone", "\U0001F44D\U0001F3FD"},
        {"accents as marks of their own", "Cafe\u0301 de\u0301ja\u0300 vu, voila\u0300"},
        {"accented capitals that kern", "ÀVÀVÀV, Tó Wé"},
        {"Arabic",
         "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A "
         "\u0627\u0644\u0646\u0627\u062F\u064A"},
        {"Chinese", "今晚开黑"},
    };
    std::vector<ImMessage> messages;
    for (const Case& c : cases)
        messages.push_back(
            message(static_cast<int>(messages.size()) + 1, c.text, messages.size() % 2 == 0));
    auto screen = open(messages);
    auto table = screen->messageTableView();
    writeScreenShot(*UiDriver::window(), "ImMessageCell-clusters");
    const RenderedFrame frame(*UiDriver::window());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = cellShowing(*table, c.text);
        ASSERT_TRUE(cell) << driver.dump();
        const Rect bubble = cell->bubble->frameInWindow();
        const Rect text = cell->text->frameInWindow();
        // Ink: what differs from the bubble's fill inside its hairline.
        const Color fill = cell->bubble->backgroundColor();
        auto ink = [&](int x, int y) {
            const std::uint32_t argb = frame.pixel(x, y);
            const double channels[] = {((argb >> 16) & 0xFF) / 255.0 - fill.r,
                                       ((argb >> 8) & 0xFF) / 255.0 - fill.g,
                                       (argb & 0xFF) / 255.0 - fill.b};
            return std::any_of(std::begin(channels), std::end(channels),
                               [](double d) { return std::abs(d) > 0.15; });
        };
        int left = -1, right = -1;
        for (int y = static_cast<int>(text.minY()); y < static_cast<int>(text.maxY()); ++y) {
            for (int x = static_cast<int>(bubble.minX()) + 1;
                 x < static_cast<int>(bubble.maxX()) - 1; ++x) {
                if (!ink(x, y))
                    continue;
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x + 1);
            }
        }
        ASSERT_GE(left, 0) << "no text drawn";
        const double leftGap = left - bubble.minX(), rightGap = bubble.maxX() - right;
        SCOPED_TRACE(::testing::Message() << "ink " << leftGap << " from the left and " << rightGap
                                          << " from the right of " << bubble.width());
        EXPECT_GE(std::min(leftGap, rightGap), 8);
        EXPECT_LE(std::abs(leftGap - rightGap), 2);
        if (bubble.width() > 40) {
            EXPECT_LE(std::max(leftGap, rightGap), 12.5);
        }
    }
}

// A bubble of several lines keeps the margins above and below its text that a
// bubble of one line has.
TEST_F(ImMessageBubbleTest, BubblesOfSeveralLinesKeepTheOneLineMargins) {
    const std::vector<std::pair<std::string, bool>> texts = {
        {"一行", false}, {"一行", true},  {kSixty, false},
        {kSixty, true},  {kLines, false}, {kLines, true},
    };
    std::vector<ImMessage> messages;
    for (const auto& [text, own] : texts)
        messages.push_back(message(static_cast<int>(messages.size()) + 1, text, own));
    auto screen = open(messages);
    auto table = screen->messageTableView();

    auto oneLine = cellShowing(*table, "一行");
    ASSERT_TRUE(oneLine);
    const double margin = oneLine->text->frame().minY();
    EXPECT_GE(margin, 6.5);
    for (const auto& shown : table->visibleCells()) {
        auto cell = std::static_pointer_cast<ImMessageCell>(shown);
        SCOPED_TRACE(cell->text->text());
        const Rect bubble = cell->bubble->bounds();
        const Rect text = cell->text->frame();
        EXPECT_NEAR(text.minY(), margin, 0.5) << "above";
        EXPECT_NEAR(bubble.maxY() - text.maxY(), margin, 0.5) << "below";
        const double lines = std::round(text.height() / TextMeasure::lineHeight(Font::system(15)));
        EXPECT_EQ(lines == 1, cell->text->text() == "一行") << lines;
    }
}

// 300 texts of 50 lines (half of them wrapping at words, which a guess from
// their characters gets wrong): opening measures the rows that show, the newest
// shows whole above the field, and every row scrolled to is as tall as its bubble.
TEST_F(ImMessageBubbleTest, ALongConversationMeasuresOnlyTheTextsThatShow) {
    constexpr int kCount = 300;
    std::vector<ImMessage> messages;
    for (int i = 1; i <= kCount; ++i) {
        std::string text;
        for (int line = 1; line <= 50; ++line) {
            text += i % 2 ? "第 " + std::to_string(i) + " 条的第 " + std::to_string(line) + " 行"
                          : "line " + std::to_string(line) +
                                " of a text whose words wrap somewhere a guess does not see";
            if (line < 50)
                text += "\n";
        }
        messages.push_back(message(i, text, i % 3 == 0));
    }
    auto screen = open(messages);
    auto table = screen->messageTableView();
    EXPECT_LE(screen->measured, 10) << "the rows near the view, of " << kCount;

    // Taller than the list, the newest text shows from its start.
    auto newest = cellShowing(*table, messages.back().text);
    ASSERT_TRUE(newest) << driver.dump();
    EXPECT_EQ(newest->frameInWindow().minY(), table->frameInWindow().minY());
    EXPECT_EQ(newest->frame().maxY(), table->contentSize().height);

    // Up to the oldest, a screen at a time, the older texts coming above as the top
    // nears: each row shown is as tall as its bubble.
    int checked = 0;
    for (int screens = 0; screens < 10 * kCount; ++screens) {
        const double y = table->contentOffset().y;
        table->setContentOffset({0, std::max(0.0, y - table->bounds().height())});
        RunLoop::main().runUntilIdle();
        UiDriver::window()->layoutTree();
        if (y <= 0 && table->contentOffset().y <= 0)
            break;
        for (const auto& shown : table->visibleCells()) {
            auto cell = std::static_pointer_cast<ImMessageCell>(shown);
            const std::string& text = cell->text->text();
            EXPECT_EQ(cell->frame().height(),
                      ImMessageCell::rowHeight(ImMessageCell::textSize(text, 375)))
                << text.substr(0, 40);
            ++checked;
        }
    }
    EXPECT_GT(checked, kCount / 2);
    auto oldest = cellShowing(*table, messages.front().text);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->frame().minY(), 0) << "the oldest row starts the list";
}

}  // namespace
