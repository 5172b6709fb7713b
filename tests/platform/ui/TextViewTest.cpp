#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextBlocks.h"
#include "platform/ui/TextBoundaries.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/UiTestFixture.h"
#include "tests/support/LongTexts.h"

namespace {

class TextViewTest : public UiTest {
protected:
    // Pixels of the painted view, inside the rows [top, bottom), whose colour is
    // mostly the given channel's (0 red, 1 green, 2 blue; -1: any dark pixel).
    static int inkIn(TextView& view, int top, int bottom, int channel = -1) {
        cairo_surface_t* surface = Painter::paint(view, 1);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const int width = cairo_image_surface_get_width(surface);
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto argb =
                    *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                const int rgb[3] = {static_cast<int>((argb >> 16) & 0xff),
                                    static_cast<int>((argb >> 8) & 0xff),
                                    static_cast<int>(argb & 0xff)};
                if (channel < 0) {
                    count += rgb[0] < 128 && rgb[1] < 128 && rgb[2] < 128;
                } else {
                    count += rgb[channel] > 150 && rgb[(channel + 1) % 3] < 100 &&
                             rgb[(channel + 2) % 3] < 100;
                }
            }
        }
        cairo_surface_destroy(surface);
        return count;
    }
    static std::string lines(int count, const std::string& last) {
        std::string text;
        for (int i = 1; i < count; ++i)
            text += "\n";
        return text + last;
    }
};

TEST_F(TextViewTest, ContentHeightFollowsTheWrappedTextInsideTheInsets) {
    auto view = make<TextView>(Rect{0, 0, 200, 100});
    view->setFont(Font::system(15));
    EXPECT_EQ(view->contentSize().height, 16) << "empty: the insets alone";

    view->setText("俱乐部");
    const double line = TextMeasure::lineHeight(Font::system(15));
    EXPECT_NEAR(view->contentSize().height, 16 + line, 1);

    const std::string longText(40 * 3, 'x');  // no blanks: wraps by characters
    view->setText("上海老牌电竞俱乐部，常年举办城市联赛与青训选拔，欢迎各路高手加入我们。" +
                  longText);
    const double wide = view->contentSize().height;
    EXPECT_GT(wide, 16 + 3 * line);
    view->setFrame({0, 0, 120, 100});
    EXPECT_GT(view->contentSize().height, wide) << "narrower: more lines";
    EXPECT_EQ(view->contentSize().width, 120);
    view->setFont(Font::system(30));
    EXPECT_GT(view->contentSize().height, 2 * wide) << "a larger font: taller";
}

TEST_F(TextViewTest, ScrollingBringsTheLastLinesIntoView) {
    auto view = make<TextView>(Rect{0, 0, 200, 100});
    view->setFont(Font::system(15));
    view->setText(lines(30, "末行文字"));
    ASSERT_GT(view->contentSize().height, 300);
    EXPECT_EQ(inkIn(*view, 0, 100), 0) << "the first lines are empty";

    view->setContentOffset(view->maxContentOffset());
    EXPECT_EQ(view->contentOffset().y, view->contentSize().height - 100);
    EXPECT_GT(inkIn(*view, 70, 92), 0) << "the last line sits above the bottom inset";
    EXPECT_EQ(inkIn(*view, 0, 70), 0);
}

// A long text (one or three 64 KiB pastes into an editor) keeps every line: the
// view is as tall as its lines, its end shows at the bottom without an ellipsis,
// what is typed there shows, and each line above can be reached.
TEST_F(TextViewTest, ALongTextKeepsEveryLineToItsEnd) {
    const Font font = Font::system(15);
    const double line = TextMeasure::lineHeight(font);
    // The last line, alone in a view, shows as it does there (the rows below the
    // line above it).
    const auto lastLineInk = [&](const std::string& last) {
        auto alone = make<TextView>(Rect{0, 0, 200, 100});
        alone->setFont(font);
        alone->setText(lines(5, last));
        alone->setContentOffset(alone->maxContentOffset());
        return inkIn(*alone, 75, 92);
    };
    for (const std::size_t size : {EditableText::kPasteLimit, 3 * EditableText::kPasteLimit}) {
        SCOPED_TRACE(size);
        std::string text;
        int count = 0;
        while (text.size() < size - 20)
            text += "line " + std::to_string(++count) + "\n";
        text += "末行文字";
        ++count;
        auto view = make<TextView>(Rect{0, 0, 200, 100});
        view->setFont(font);
        view->setText(text);
        EXPECT_NEAR(view->contentSize().height, 16 + count * line, line / 2);

        view->setContentOffset(view->maxContentOffset());
        EXPECT_GT(inkIn(*view, 70, 92), 0) << "the last line sits above the bottom inset";
        EXPECT_EQ(inkIn(*view, 75, 92), lastLineInk("末行文字")) << "no ellipsis after it";

        keyWindow()->addSubview(view);
        ASSERT_TRUE(view->becomeFirstResponder());
        view->insertText("尾");
        view->resignFirstResponder();
        EXPECT_EQ(inkIn(*view, 75, 92), lastLineInk("末行文字尾")) << "what was typed shows";
        ASSERT_TRUE(view->becomeFirstResponder());
        view->deleteBackward();

        // Up from the end goes line by line; the caret's line shows whole.
        view->pressKey(EditKey::Home, false);
        for (int i = 0; i < 3; ++i)
            view->pressKey(EditKey::Up, false);
        view->insertText("^");
        EXPECT_EQ(view->text().substr(view->text().rfind('^') - 1, 2), "\n^")
            << "at the start of the line three above the last";
        EXPECT_EQ(
            view->text().find('^'),
            text.rfind('\n', text.rfind('\n', text.rfind('\n', text.rfind('\n') - 1) - 1) - 1) + 1);
        view->removeFromSuperview();
    }
}

TEST_F(TextViewTest, TextIsPaintedInItsColourAndShownToFinders) {
    auto view = make<TextView>(Rect{0, 0, 200, 60});
    view->setFont(Font::system(20));
    view->setText("电竞电竞电竞");
    view->setTextColor(Color::rgb(0, 0, 255));
    EXPECT_GT(inkIn(*view, 0, 60, 2), 20);
    EXPECT_EQ(inkIn(*view, 0, 60, 0), 0);
    EXPECT_EQ(view->texts(), (std::vector<std::string>{"电竞电竞电竞"}));
}

}  // namespace

namespace {

class EditRecorder : public TextViewDelegate {
public:
    std::vector<std::string> events;
    bool allowBegin = true;
    bool textViewShouldBeginEditing(TextView&) override { return allowBegin; }
    void textViewDidBeginEditing(TextView&) override { events.push_back("begin"); }
    void textViewDidChange(TextView& view) override { events.push_back("change:" + view.text()); }
    void textViewDidEndEditing(TextView&) override { events.push_back("end"); }
};

class TextViewEditingTest : public UiTest {};

TEST_F(TextViewEditingTest, ATapFocusesItAndTypingTellsEachChange) {
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    auto view = make<TextView>(Rect{0, 50, 200, 80});
    auto recorder = std::make_shared<EditRecorder>();
    view->delegate = recorder;
    keyWindow()->addSubview(field);
    keyWindow()->addSubview(view);
    ASSERT_TRUE(field->becomeFirstResponder());

    keyWindow()->tapAt({100, 90});
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_FALSE(field->isFirstResponder()) << "one focused input per window";
    EXPECT_EQ(keyWindow()->firstResponder(), view.get());

    keyWindow()->typeText("战队");
    keyWindow()->typeText("\n口号");
    keyWindow()->deleteBackward();
    view->setText("不告知");
    keyWindow()->endEditing(true);
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"begin", "change:战队", "change:战队\n口号",
                                        "change:战队\n口", "end"}));
    EXPECT_EQ(keyWindow()->firstResponder(), nullptr);
    keyWindow()->deleteBackward();
    EXPECT_EQ(view->text(), "不告知") << "keys go nowhere once editing ended";
}

TEST_F(TextViewEditingTest, AReadOnlyViewOrARefusingDelegateTakesNoKeys) {
    auto view = make<TextView>(Rect{0, 0, 200, 80});
    auto recorder = std::make_shared<EditRecorder>();
    view->delegate = recorder;
    keyWindow()->addSubview(view);
    view->setEditable(false);
    keyWindow()->tapAt({100, 40});
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(view->insertText("x"));

    view->setEditable(true);
    recorder->allowBegin = false;
    EXPECT_FALSE(view->becomeFirstResponder());
    recorder->allowBegin = true;
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setEditable(false);
    EXPECT_FALSE(view->isFirstResponder()) << "made read-only while editing";
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(TextViewEditingTest, TypingPastTheBottomKeepsTheEndInView) {
    auto view = make<TextView>(Rect{0, 0, 200, 60});
    view->setFont(Font::system(15));
    keyWindow()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    for (int i = 0; i < 8; ++i)
        view->insertText("第" + std::to_string(i) + "行\n");
    EXPECT_GT(view->contentSize().height, 60);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, view->maxContentOffset().y);
}

TEST_F(TextViewEditingTest, TheCaretMovesByLinesAndATapPlacesItWhereItFalls) {
    auto view = make<TextView>(Rect{0, 0, 200, 120});
    view->setFont(Font::system(15));
    keyWindow()->addSubview(view);
    view->setText("第一行字\n第二行");
    ASSERT_TRUE(view->becomeFirstResponder());
    // From the end of the shorter last line up: the same place on the first line.
    view->pressKey(EditKey::Up, false);
    view->insertText("!");
    view->pressKey(EditKey::End, false);
    view->insertText("?");
    view->pressKey(EditKey::Down, false);
    view->insertText("#");
    EXPECT_EQ(view->text(), "第一行!字?\n第二行#");
    view->pressKey(EditKey::Home, false);
    view->insertText("\n");
    EXPECT_EQ(view->text(), "第一行!字?\n\n第二行#") << "a new line where the caret stands";

    // A tap at the start of the first line.
    const double line = TextMeasure::lineHeight(Font::system(15));
    keyWindow()->tapAt({TextView::kLinePadding + 1, 8 + 0.5 * line});
    view->insertText("新");
    EXPECT_EQ(view->text(), "新第一行!字?\n\n第二行#");
}

TEST_F(TextViewEditingTest, ASelectionIsPaintedBehindItsLinesAndTypingReplacesIt) {
    auto view = make<TextView>(Rect{0, 0, 200, 120});
    view->setFont(Font::system(15));
    keyWindow()->addSubview(view);
    view->setText("战队口号\n第二行");
    ASSERT_TRUE(view->becomeFirstResponder());
    const double line = TextMeasure::lineHeight(Font::system(15));
    // From after "第二" up to the same place on the first line.
    view->pressKey(EditKey::Left, false);
    view->pressKey(EditKey::Up, true);
    EXPECT_EQ(view->selectedText(), "口号\n第二");
    EXPECT_GT(paintedPixels(*view, {0, 8, 200, line}, isSelectionHighlight), 50)
        << "the first line";
    EXPECT_GT(paintedPixels(*view, {0, 8 + line, 200, line}, isSelectionHighlight), 50)
        << "the second";
    EXPECT_EQ(paintedPixels(*view, {0, 8 + 2 * line, 200, line}, isSelectionHighlight), 0);
    view->insertText("名");
    EXPECT_EQ(view->text(), "战队名行");
}

}  // namespace

namespace {

// What a key costs in a long text: the text laid out and read for character
// boundaries, counted as it is done, against the paragraph the key touched.
class TextViewKeyCostTest : public UiTest {
protected:
    // The two views painted at their content offsets are the same pixel for pixel.
    static bool samePixels(TextView& a, TextView& b) {
        cairo_surface_t* left = Painter::paint(a, 2);
        cairo_surface_t* right = Painter::paint(b, 2);
        cairo_surface_flush(left);
        cairo_surface_flush(right);
        const auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(left) *
                                                    cairo_image_surface_get_height(left));
        const bool same = std::memcmp(cairo_image_surface_get_data(left),
                                      cairo_image_surface_get_data(right), bytes) == 0;
        cairo_surface_destroy(left);
        cairo_surface_destroy(right);
        return same;
    }
    struct Cost {
        std::size_t laidOut;
        std::size_t read;
    };
    template <typename Key>
    static Cost costOf(TextView& view, Key key) {
        const std::size_t laidOut = TextLayout::bytesLaidOut();
        const std::size_t read = TextBoundaries::bytesRead();
        key();
        // Painting what shows lays out nothing more.
        cairo_surface_destroy(Painter::paint(view, 2));
        return {TextLayout::bytesLaidOut() - laidOut, TextBoundaries::bytesRead() - read};
    }
};

TEST_F(TextViewKeyCostTest, AKeyLaysOutAndReadsOnlyTheParagraphItTouches) {
    for (const std::size_t size : {4 * 1024, 64 * 1024, 128 * 1024, 192 * 1024}) {
        SCOPED_TRACE(size);
        const std::string text = LongTexts::paragraphs(size);
        auto view = make<TextView>(Rect{0, 0, 335, 120});
        view->setFont(Font::system(15));
        keyWindow()->addSubview(view);
        view->setText(text);
        ASSERT_TRUE(view->becomeFirstResponder());
        // In the middle paragraph, after its first character.
        const std::size_t start = text.find('\n', text.size() / 2) + 1;
        const std::size_t length = text.find('\n', start) - start;
        view->moveCaret(start + 3);
        cairo_surface_destroy(Painter::paint(*view, 2));

        const Cost typed = costOf(*view, [&] { view->insertText("字"); });
        EXPECT_EQ(typed.laidOut, length + 3) << "the touched paragraph, with the key";
        const Cost deleted = costOf(*view, [&] { view->deleteBackward(); });
        EXPECT_EQ(deleted.laidOut, length);
        EXPECT_LE(deleted.read, length + 3 + 1) << "boundaries read in its paragraph";
        const Cost moved = costOf(*view, [&] {
            view->pressKey(EditKey::Right, false);
            view->pressKey(EditKey::Left, false);
        });
        EXPECT_EQ(moved.laidOut, 0u);
        EXPECT_LE(moved.read, 4 * (length + 1)) << "twice a key: the step, then the stop";
        const Cost newLine = costOf(*view, [&] { view->insertText("\n"); });
        EXPECT_EQ(newLine.laidOut, length) << "its two halves";
        const Cost joined = costOf(*view, [&] { view->deleteBackward(); });
        EXPECT_EQ(joined.laidOut, length) << "the two halves joined again";
        EXPECT_TRUE(view->text() == text);
    }
}

// A paint at the end of a long text lays out what shows there, with the selection of
// the whole text behind it too: not the text above, whose layouts were let go.
TEST_F(TextViewKeyCostTest, APaintAtTheEndOfALongTextLaysOutWhatShows) {
    const std::string text = LongTexts::paragraphs(1024 * 1024);
    auto view = make<TextView>(Rect{0, 0, 335, 120});
    view->setFont(Font::system(15));
    keyWindow()->addSubview(view);
    view->setText(text);
    view->setContentOffset(view->maxContentOffset());
    // A few paragraphs show, each a block; a line above and below them is painted too.
    const std::size_t most = 2 * TextBlocks::kMostBlockBytes;
    EXPECT_LE(costOf(*view, [] {}).laidOut, most);

    ASSERT_TRUE(view->becomeFirstResponder());
    view->selectAll();
    EXPECT_EQ(view->contentOffset(), view->maxContentOffset());
    EXPECT_LE(costOf(*view, [] {}).laidOut, most);
    view->moveCaret(text.size() - 3, true);
    EXPECT_LE(costOf(*view, [] {}).laidOut, most);
}

// A paragraph longer than a block is laid out in blocks that start at its lines: a
// key lays out a block, not the paragraph, and the lines stay as one layout has them.
TEST_F(TextViewKeyCostTest, AKeyInALongParagraphLaysOutABlockOfIt) {
    const Font font = Font::system(15);
    const std::string text = LongTexts::oneParagraph(64 * 1024);
    auto view = make<TextView>(Rect{0, 0, 335, 120});
    view->setFont(font);
    keyWindow()->addSubview(view);
    view->setText(text);
    TextStyle style;
    style.font = font;
    style.width = view->bounds().width() - 2 * TextView::kLinePadding;
    EXPECT_DOUBLE_EQ(view->contentSize().height - 16,
                     std::ceil(TextLayout(text, style).size().height))
        << "as many lines as one layout of the paragraph";

    ASSERT_TRUE(view->becomeFirstResponder());
    view->moveCaret(text.size() / 2);
    cairo_surface_destroy(Painter::paint(*view, 2));
    const Cost typed = costOf(*view, [&] { view->insertText("字"); });
    EXPECT_LE(typed.laidOut, TextBlocks::kMostBlockBytes + 3);
    EXPECT_LE(typed.read, 2 * TextBoundaries::kReach + 8);
    const Cost deleted = costOf(*view, [&] { view->deleteBackward(); });
    EXPECT_LE(deleted.laidOut, TextBlocks::kMostBlockBytes);
    EXPECT_LE(deleted.read, 2 * TextBoundaries::kReach + 8);
}

// Edits lay out again what they touched; what shows is what a view given the edited
// text whole shows, line for line and pixel for pixel.
TEST_F(TextViewKeyCostTest, AnEditedTextShowsAsTheSameTextSetWhole) {
    const Font font = Font::system(15);
    auto edited = make<TextView>(Rect{0, 0, 220, 160});
    edited->setFont(font);
    keyWindow()->addSubview(edited);
    edited->setText("战队口号：永不言弃\n第二段 with some latin words\n\n第四段\n");
    ASSERT_TRUE(edited->becomeFirstResponder());
    const auto at = [&](const std::string& what) { return edited->text().find(what); };
    // A new line in a paragraph, a line end taken out, a paste of lines over a
    // selection across paragraphs, typing in the last line before the text's line
    // end, at the very end and at the start.
    edited->moveCaret(at("永不"));
    edited->insertText("\n");
    edited->moveCaret(at("\n\n") + 1);
    edited->deleteBackward();
    edited->moveCaret(at("latin"));
    edited->moveCaret(at("四"), true);
    Clipboard::setText("粘贴一\n粘贴二 long enough to wrap around the view's width\n");
    ASSERT_TRUE(edited->paste());
    edited->moveCaret(at("段\n"));
    edited->insertText("落");
    edited->moveCaret(edited->text().size());
    edited->insertText("\n末尾");
    edited->moveCaret(0);
    edited->insertText("开头");
    edited->resignFirstResponder();

    auto whole = make<TextView>(Rect{0, 0, 220, 160});
    whole->setFont(font);
    whole->setText(edited->text());
    EXPECT_EQ(edited->contentSize(), whole->contentSize());
    for (const double y : {0.0, 60.0, edited->maxContentOffset().y}) {
        SCOPED_TRACE(y);
        edited->setContentOffset({0, y});
        whole->setContentOffset({0, y});
        EXPECT_TRUE(samePixels(*edited, *whole));
    }
}

// Keys in a paragraph long enough to be cut into blocks move its lines across the
// blocks after the caret: the lines there fill up as in the same text set whole.
TEST_F(TextViewKeyCostTest, KeysInALongParagraphMoveItsLinesAsTheTextSetWhole) {
    const Font font = Font::system(15);
    std::string text = "start";
    for (int i = 1; i <= 224; ++i)
        text += " w" + std::to_string(100000 + i).substr(1) + " lorem ipsum";
    auto edited = make<TextView>(Rect{0, 0, 355, 120});
    edited->setFont(font);
    keyWindow()->addSubview(edited);
    edited->setText(text);
    ASSERT_TRUE(edited->becomeFirstResponder());
    auto whole = make<TextView>(Rect{0, 0, 355, 120});
    whole->setFont(font);
    // Without the caret, which only the edited view shows; then on from where it was.
    const auto showsAsWhole = [&] {
        const std::size_t caret = edited->selectionStart();
        edited->resignFirstResponder();
        whole->setText(edited->text());
        EXPECT_EQ(edited->contentSize(), whole->contentSize());
        whole->setContentOffset(edited->contentOffset());
        EXPECT_TRUE(samePixels(*edited, *whole));
        ASSERT_TRUE(edited->becomeFirstResponder());
        edited->moveCaret(caret);
    };
    // Twenty characters typed into the line holding w00216, then those and twelve more
    // taken out.
    edited->moveCaret(text.find("w00216") + 3);
    for (int key = 0; key < 20; ++key)
        edited->insertText("x");
    showsAsWhole();
    for (int key = 0; key < 32; ++key)
        edited->deleteBackward();
    showsAsWhole();
}

// A key in a long paragraph whose later lines all move lays out a bounded part of
// it at once; the run loop carries the rest on, a second key joining the work, and
// once done no timer is left and the view shows as the same text set whole.
TEST_F(TextViewKeyCostTest, AKeyInAParagraphShiftingEveryLineCarriesTheRestOnLater) {
    const Font font = Font::system(15);
    for (const std::size_t size : {64 * 1024, 128 * 1024}) {
        SCOPED_TRACE(size);
        std::string text;
        while (text.size() < size)
            text += "比赛视频加载慢";
        auto edited = make<TextView>(Rect{0, 0, 355, 120});
        edited->setFont(font);
        keyWindow()->addSubview(edited);
        edited->setText(text);
        ASSERT_TRUE(edited->becomeFirstResponder());
        const std::size_t timers = RunLoop::main().timerCount();
        edited->moveCaret(21);
        const Cost first = costOf(*edited, [&] { edited->insertText("字"); });
        EXPECT_LE(first.laidOut, 48 * 1024u);
        EXPECT_GT(RunLoop::main().timerCount(), timers);
        const Cost second = costOf(*edited, [&] { edited->insertText("字"); });
        EXPECT_LE(second.laidOut, 48 * 1024u);
        RunLoop::main().settle();
        EXPECT_EQ(RunLoop::main().timerCount(), timers);

        auto whole = make<TextView>(Rect{0, 0, 355, 120});
        whole->setFont(font);
        edited->resignFirstResponder();
        whole->setText(edited->text());
        EXPECT_EQ(edited->contentSize(), whole->contentSize());
        const Point bottom{0, edited->contentSize().height - 120};
        edited->setContentOffset(bottom);
        whole->setContentOffset(bottom);
        EXPECT_TRUE(samePixels(*edited, *whole));
        edited->removeFromSuperview();
    }
}

}  // namespace
