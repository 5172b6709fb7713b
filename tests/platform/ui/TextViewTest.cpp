#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Painter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/UiTestFixture.h"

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

// A long text (a 64 KiB paste into an editor) keeps every line: the view is as
// tall as its lines, its end shows at the bottom without an ellipsis, and each line
// above can be reached.
TEST_F(TextViewTest, ALongTextKeepsEveryLineToItsEnd) {
    const Font font = Font::system(15);
    const double line = TextMeasure::lineHeight(font);
    std::string text;
    int count = 0;
    while (text.size() < EditableText::kPasteLimit - 20) {
        text += "line " + std::to_string(++count) + "\n";
    }
    text += "末行文字";
    ++count;
    auto view = make<TextView>(Rect{0, 0, 200, 100});
    view->setFont(font);
    view->setText(text);
    EXPECT_NEAR(view->contentSize().height, 16 + count * line, line / 2);

    view->setContentOffset(view->maxContentOffset());
    EXPECT_GT(inkIn(*view, 70, 92), 0) << "the last line sits above the bottom inset";
    // The last line, alone in a view, shows as it does there.
    auto last = make<TextView>(Rect{0, 0, 200, 100});
    last->setFont(font);
    last->setText(lines(5, "末行文字"));
    last->setContentOffset(last->maxContentOffset());
    EXPECT_EQ(inkIn(*view, 70, 92), inkIn(*last, 70, 92)) << "no ellipsis after it";

    // Up from the end goes line by line; the caret's line shows whole.
    keyWindow()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->pressKey(EditKey::Home, false);
    for (int i = 0; i < 3; ++i)
        view->pressKey(EditKey::Up, false);
    view->insertText("^");
    EXPECT_EQ(view->text().substr(view->text().rfind('^') - 1, 2), "\n^")
        << "at the start of the line three above the last";
    EXPECT_EQ(
        view->text().find('^'),
        text.rfind('\n', text.rfind('\n', text.rfind('\n', text.rfind('\n') - 1) - 1) - 1) + 1);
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
