/*
 * Tests the one-line TextField against a logging delegate and three control-event targets, all
 * writing into one shared log. Each test compares that log, in order, with the calls and events it
 * expects. Other tests check what the field shows: placeholder or dots, where the clear button and
 * end views sit and how they narrow the text rect, and which pixels the caret, selection and
 * sideways scroll paint. Two helpers read the window for these checks: one through a VisibleTree,
 * one through a Painter surface. Clipboard and paste-limit tests also watch the shared Clipboard
 * and the kDidLimitText notification.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Utf8.h"
#include "platform/host/VisibleTree.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Records every call, and refuses what it is told to.
class LoggingDelegate : public TextFieldDelegate {
public:
    // Holds only a reference to the log, so the vector must outlive the delegate; the fixture
    // declares `log` before `delegate` for that reason.
    explicit LoggingDelegate(std::vector<std::string>& log) : m_log(log) {}
    bool allowBegin = true;
    // Checked against location plus the replacement's byte size. With maxLength 3 and the text
    // "123", typing "4" at location 3 gives 3 + 1 = 4 > 3, so it is refused.
    std::size_t maxLength = 100;

    // Logs before answering, so a refused begin still leaves "shouldBegin" in the log.
    bool textFieldShouldBeginEditing(TextField&) override {
        m_log.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { m_log.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { m_log.push_back("didEnd"); }
    bool textFieldShouldReturn(TextField&) override {
        m_log.push_back("return");
        return true;
    }
    bool allowClear = true;
    // Logged on every clear-button tap; when allowClear is false, the test expects the text to
    // stay and nothing more to be logged.
    bool textFieldShouldClear(TextField&) override {
        m_log.push_back("shouldClear");
        return allowClear;
    }
    // Logged as "change location,length 'replacement'". Tests read location and length as UTF-16
    // units of the field's text.
    bool shouldChangeCharacters(TextField&, std::size_t location, std::size_t length,
                                const std::string& replacement) override {
        m_log.push_back("change " + std::to_string(location) + "," + std::to_string(length) + " '" +
                        replacement + "'");
        // A deletion always passes; an insertion or replacement passes only if it ends within
        // maxLength.
        return replacement.empty() || location + replacement.size() <= maxLength;
    }

private:
    std::vector<std::string>& m_log;
};

class TextFieldTest : public UiTest {
protected:
    // Base SetUp runs first so the UI environment exists before the field is made.
    void SetUp() override {
        UiTest::SetUp();
        field = make<TextField>(Rect{0, 0, 200, 30});
        delegate = std::make_shared<LoggingDelegate>(log);
        // The delegate and targets are attached before any test step, so the first call each test
        // makes already lands in the log.
        field->delegate = delegate;
        field->addTarget(ControlEvent::EditingDidBegin,
                         [this] { log.push_back("EditingDidBegin"); });
        field->addTarget(ControlEvent::EditingChanged,
                         [this] { log.push_back("EditingChanged " + field->text()); });
        field->addTarget(ControlEvent::EditingDidEnd, [this] { log.push_back("EditingDidEnd"); });
    }
    std::vector<std::string> log;
    std::shared_ptr<TextField> field;
    std::shared_ptr<LoggingDelegate> delegate;
};

TEST_F(TextFieldTest, EditingEventsComeInOrder) {
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->insertText("13"));
    EXPECT_TRUE(field->insertText("8"));
    field->deleteBackward();
    EXPECT_TRUE(field->resignFirstResponder());

    // Delegate calls come before the matching control event: shouldBegin, then didBegin, then
    // EditingDidBegin. For the backspace in "138", the entry "change 2,1" names the last
    // character.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "shouldBegin", "didBegin", "EditingDidBegin", "change 0,0 '13'",
                       "EditingChanged 13", "change 2,0 '8'", "EditingChanged 138", "change 2,1 ''",
                       "EditingChanged 13", "didEnd", "EditingDidEnd"}));
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, TheDelegateCanRefuseTypingAndEditing) {
    delegate->maxLength = 3;
    field->setText("123");
    EXPECT_FALSE(field->insertText("4"));
    EXPECT_EQ(field->text(), "123");
    // A refused edit leaves the text as it was and sends no EditingChanged. setText itself logs
    // nothing, since it does not ask the delegate.
    EXPECT_EQ(log, (std::vector<std::string>{"change 3,0 '4'"})) << "no EditingChanged";

    log.clear();
    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    // When begin is refused, didBegin and EditingDidBegin never follow.
    EXPECT_EQ(log, (std::vector<std::string>{"shouldBegin"}));
}

TEST_F(TextFieldTest, LocationsCountUtf16Units) {
    // "中" is one UTF-16 unit, "😀" two and "a" one, so the caret at the end stands at location 4.
    field->setText("中😀a");
    field->insertText("b");
    field->deleteBackward();
    field->setText("a😀");
    // Backspacing the emoji in "a😀" removes two units from location 1, logged as "change 1,2".
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(log, (std::vector<std::string>{"change 4,0 'b'", "EditingChanged 中😀ab",
                                             "change 4,1 ''", "EditingChanged 中😀a",
                                             "change 1,2 ''", "EditingChanged a"}));
}

TEST_F(TextFieldTest, ReturnKeyAsksTheDelegateAndTypesNothing) {
    // A newline goes to textFieldShouldReturn instead of shouldChangeCharacters, and the text
    // stays empty.
    field->insertText("\n");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"return"}));
}

TEST_F(TextFieldTest, TextsShowDotsWhenSecureAndThePlaceholderWhenEmpty) {
    struct Case {
        const char* text;
        const char* placeholder;
        bool secure;
        std::vector<std::string> texts;
    };
    // Secure "ab中" shows three dots, one per code point. An empty text with an empty placeholder
    // shows nothing at all.
    const Case cases[] = {
        {"", "请输入手机号", false, {"请输入手机号"}},
        {"", "", false, {}},
        {"13800138000", "请输入手机号", false, {"13800138000"}},
        {"ab中", "密码", true, {"•••"}},
        {"", "密码", true, {"密码"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same field is reused across cases, so each case sets text, placeholder and secure
        // mode afresh.
        field->setText(c.text);
        field->setPlaceholder(c.placeholder);
        field->setSecureTextEntry(c.secure);
        EXPECT_EQ(field->texts(), c.texts);
    }
}

TEST_F(TextFieldTest, TheWindowKeepsOneFirstResponder) {
    auto window = keyWindow();
    auto other = make<TextField>(Rect{0, 40, 200, 30});
    window->addSubview(field);
    window->addSubview(other);

    window->tapAt({10, 10});
    EXPECT_EQ(window->firstResponder(), field.get());
    log.clear();

    // Tapping the other field ends editing in the first one. Only the first field's end calls are
    // logged, because the second field has no delegate or targets.
    window->tapAt({10, 50});
    EXPECT_EQ(window->firstResponder(), other.get());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"didEnd", "EditingDidEnd"}));

    // Typed text goes to the window's current first responder only.
    window->typeText("x");
    EXPECT_EQ(other->text(), "x");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, ADisabledFieldDoesNotFocusOnTap) {
    field->setEnabled(false);
    field->tap({1, 1});
    EXPECT_FALSE(field->isFirstResponder());
    // A disabled field ignores the tap before asking the delegate, so not even shouldBegin
    // appears.
    EXPECT_TRUE(log.empty());
}

TEST_F(TextFieldTest, EndViewsNarrowTheTextRect) {
    auto send = View::create({0, 0, 80, 30});
    field->setRightView(send);
    field->borderStyle = TextBorderStyle::RoundedRect;
    field->layoutIfNeeded();
    EXPECT_EQ(send->superview(), field.get());
    // The right view sits against the field's right edge: 200 - 80 = 120.
    EXPECT_EQ(send->frame(), (Rect{120, 0, 80, 30}));
    // The rounded border insets the text by 7 on each side of the space before the right view: 7 +
    // 106 + 7 = 120.
    EXPECT_EQ(field->textRect(), (Rect{7, 0, 106, 30}));
}

// Where the window shows a clear button, if it shows one.
std::optional<Rect> shownClearButton(Window& window) {
    // Layout runs first so the button's presence and frame reflect the latest mode, focus and
    // text.
    window.layoutTree();
    const VisibleTree tree(window);
    for (const auto& node : tree.nodes()) {
        // The frame is in window coordinates: a field at x 20 with the button at local x 172
        // reports 192.
        if (node.onScreen() && node.view->className() == "TextFieldClearButton")
            return node.frame;
    }
    return std::nullopt;
}

// The colour of a window point as painted (0xRRGGBB), at one pixel a point.
std::uint32_t paintedColour(Window& window, Point at) {
    window.layoutTree();
    cairo_surface_t* surface = Painter::paint(window, 1);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // An ARGB32 pixel read as a native 32-bit word is 0xAARRGGBB, so masking off the top byte
    // leaves 0xRRGGBB.
    const std::uint32_t pixel =
        *reinterpret_cast<const std::uint32_t*>(data + static_cast<int>(at.y) * stride +
                                                static_cast<int>(at.x) * 4) &
        0xFFFFFF;
    cairo_surface_destroy(surface);
    return pixel;
}

TEST_F(TextFieldTest, TheClearButtonShowsAsItsModeSaysAndOnlyOverText) {
    auto window = keyWindow();
    window->setBackgroundColor(Color::white());
    field->setFrame({20, 100, 200, 30});
    window->addSubview(field);
    struct Case {
        ClearButtonMode mode;
        bool focused;
        const char* text;
        bool shown;
    };
    // WhileEditing needs focus, UnlessEditing needs no focus, and Always ignores focus. In every
    // mode an empty text shows no button.
    const Case cases[] = {
        {ClearButtonMode::WhileEditing, true, "小明", true},
        {ClearButtonMode::WhileEditing, true, "", false},
        {ClearButtonMode::WhileEditing, false, "小明", false},
        {ClearButtonMode::Never, true, "小明", false},
        {ClearButtonMode::UnlessEditing, true, "小明", false},
        {ClearButtonMode::UnlessEditing, false, "小明", true},
        {ClearButtonMode::Always, false, "小明", true},
        {ClearButtonMode::Always, true, "小明", true},
        {ClearButtonMode::Always, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.focused ? " focused " : " ") +
                     c.text);
        field->clearButtonMode = c.mode;
        // Focus is set before the text, so each case's state is fixed before the button is looked
        // for.
        if (c.focused)
            field->becomeFirstResponder();
        else
            field->resignFirstResponder();
        field->setText(c.text);
        const auto button = shownClearButton(*window);
        ASSERT_EQ(button.has_value(), c.shown);
        // A small round grey "x" at the right end, the text kept clear of it.
        const Point middle{192 + 14, 115};
        const std::uint32_t ring = paintedColour(*window, {middle.x, middle.y + 6});
        if (!c.shown) {
            EXPECT_EQ(ring, 0xFFFFFFu);
            // With no button, the text keeps the field's whole 200-point width.
            EXPECT_EQ(field->textRect(), (Rect{0, 0, 200, 30}));
            continue;
        }
        EXPECT_EQ(*button, (Rect{192, 100, 28, 30}));
        EXPECT_EQ(ring, 0xB3B3B8u);
        EXPECT_EQ(paintedColour(*window, middle), 0xFFFFFFu);  // the cross
        // With the button, the text rect loses the button's 28 points: 200 - 28 = 172.
        EXPECT_EQ(field->textRect(), (Rect{0, 0, 172, 30}));
    }
}

TEST_F(TextFieldTest, TheClearButtonSitsLeftOfTheRightView) {
    auto window = keyWindow();
    field->setFrame({20, 100, 200, 30});
    field->setRightView(View::create({0, 0, 60, 30}));
    field->clearButtonMode = ClearButtonMode::WhileEditing;
    window->addSubview(field);
    window->tapAt({30, 115});
    field->insertText("a");
    // The right view takes local x 140 to 200, and the button sits just left of it at 140 - 28 =
    // 112, or 132 in the window.
    EXPECT_EQ(shownClearButton(*window), (Rect{132, 100, 28, 30}));
    // The text keeps 200 - 60 - 28 = 112 points.
    EXPECT_EQ(field->textRect(), (Rect{0, 0, 112, 30}));
}

TEST_F(TextFieldTest, ATapOnTheClearButtonEmptiesTheFieldAsDeletingWould) {
    auto window = keyWindow();
    field->setFrame({20, 100, 200, 30});
    field->clearButtonMode = ClearButtonMode::WhileEditing;
    window->addSubview(field);
    // The tap focuses the field; WhileEditing only shows the button once text is typed.
    window->tapAt({30, 115});
    field->insertText("昵称");
    log.clear();

    // (206, 115) is the button's centre, as in the clear-button mode test.
    window->tapAt({206, 115});
    EXPECT_EQ(field->text(), "");
    // Clearing asks textFieldShouldClear instead of shouldChangeCharacters, then sends one
    // EditingChanged for the empty text. The field keeps focus.
    EXPECT_EQ(log, (std::vector<std::string>{"shouldClear", "EditingChanged "}));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(shownClearButton(*window).has_value());
    EXPECT_EQ(field->texts(), std::vector<std::string>{});

    // Typing goes on in the emptied field; a delegate may keep the text.
    window->typeText("新");
    EXPECT_EQ(field->text(), "新");
    delegate->allowClear = false;
    log.clear();
    window->tapAt({206, 115});
    EXPECT_EQ(field->text(), "新");
    EXPECT_EQ(log, (std::vector<std::string>{"shouldClear"}));

    // Where no button shows, the same point is the field's own.
    field->setText("");
    log.clear();
    // The tap's hit view is returned. It is the field itself, and the field is already first
    // responder, so nothing is logged.
    EXPECT_EQ(window->tapAt({206, 115}).get(), field.get());
    EXPECT_TRUE(log.empty());
}

TEST_F(TextFieldTest, TheCaretStepsOverWholeCharactersCjkAndEmojiIncluded) {
    // A thumb with its skin tone and an "e" with its accent are one character each.
    field->setText("a👍🏽中e\xCC\x81");
    for (int i = 0; i < 3; ++i)
        field->pressKey(EditKey::Left, false);
    EXPECT_TRUE(field->insertText("x"));
    EXPECT_EQ(field->text(), "ax👍🏽中e\xCC\x81");
    field->pressKey(EditKey::Right, false);
    log.clear();
    // The caret is after the thumb, at location 2 ("a" and "x"). Removing the thumb removes four
    // UTF-16 units: two surrogate pairs.
    field->deleteBackward();
    field->pressKey(EditKey::End, false);
    // After End, the accented "e" sits at location 3 and is two units long: the letter and the
    // combining accent.
    field->deleteBackward();
    field->pressKey(EditKey::Home, false);
    field->pressKey(EditKey::DeleteForward, false);
    EXPECT_EQ(field->text(), "x中");
    EXPECT_EQ(log, (std::vector<std::string>{"change 2,4 ''", "EditingChanged ax中e\xCC\x81",
                                             "change 3,2 ''", "EditingChanged ax中",
                                             "change 0,1 ''", "EditingChanged x中"}));

    // A secure text shows a dot a code point, and the caret steps over one at a time.
    field->setSecureTextEntry(true);
    field->setText(
        "e\xCC\x81"
        "1");
    // In secure mode each step is one code point. Two steps back from the end land between the "e"
    // and its accent, so "2" is inserted there.
    field->pressKey(EditKey::Left, false);
    field->pressKey(EditKey::Left, false);
    field->insertText("2");
    EXPECT_EQ(field->text(),
              "e2\xCC\x81"
              "1");
}

TEST_F(TextFieldTest, TypingDeletingAndPastingReplaceTheSelectionAsTheDelegateAllows) {
    // With 11 as the limit, a full 11-digit number fits but any 12-digit insert at location 0 is
    // refused.
    delegate->maxLength = 11;
    field->setText("13800138000");
    field->pressKey(EditKey::Home, false);
    for (int i = 0; i < 3; ++i)
        field->pressKey(EditKey::Right, true);
    EXPECT_EQ(field->selectedText(), "138");
    EXPECT_TRUE(field->insertText("139"));
    EXPECT_EQ(field->text(), "13900138000");

    // What would pass the limit is refused as a whole, the selection kept.
    field->selectAll();
    Clipboard::setText("139001380001");
    EXPECT_FALSE(field->paste());
    // Paste and typing ask the delegate alike: each logs "change 0,11" and neither sends
    // EditingChanged.
    EXPECT_FALSE(field->insertText("139001380001"));
    EXPECT_EQ(field->text(), "13900138000");
    EXPECT_EQ(field->selectedText(), "13900138000");

    // Left and Right put the caret at the selection's ends; Shift+Left narrows it.
    field->pressKey(EditKey::Left, false);
    field->pressKey(EditKey::End, true);
    field->pressKey(EditKey::Left, true);
    // End with Shift selects all 11 digits, Shift+Left narrows that to 10, and the backspace
    // removes them: "change 0,10".
    field->deleteBackward();
    EXPECT_EQ(field->text(), "0");
    EXPECT_EQ(log,
              (std::vector<std::string>{"change 0,3 '139'", "EditingChanged 13900138000",
                                        "change 0,11 '139001380001'", "change 0,11 '139001380001'",
                                        "change 0,10 ''", "EditingChanged 0"}));
}

TEST_F(TextFieldTest, CopyCutAndPasteUseTheClipboardButASecureTextNeverLeaves) {
    field->setText("hello world");
    // Copy returns false when nothing is selected, leaving the clipboard as it was.
    EXPECT_FALSE(field->copy()) << "nothing selected";
    field->selectAll();
    EXPECT_TRUE(field->copy());
    EXPECT_EQ(Clipboard::text(), "hello world");

    // One line: pasted lines join with spaces.
    field->pressKey(EditKey::End, false);
    // The CRLF and the trailing LF each become one space in the one-line field.
    Clipboard::setText("two\r\nlines\n");
    EXPECT_TRUE(field->paste());
    EXPECT_EQ(field->text(), "hello worldtwo lines ");
    for (int i = 0; i < 6; ++i)
        field->pressKey(EditKey::Left, true);
    EXPECT_TRUE(field->cut());
    EXPECT_EQ(Clipboard::text(), "lines ");
    EXPECT_EQ(field->text(), "hello worldtwo ");

    field->setSecureTextEntry(true);
    field->setText("secret");
    field->selectAll();
    // In secure mode, copy and cut both fail and leave the clipboard and the text untouched.
    EXPECT_FALSE(field->copy());
    EXPECT_FALSE(field->cut());
    EXPECT_EQ(Clipboard::text(), "lines ");
    EXPECT_EQ(field->text(), "secret");
    EXPECT_TRUE(field->paste()) << "a password may be pasted in";
    EXPECT_EQ(field->text(), "lines ");
}

// A paste takes at most its budget, a field at most its own, in whole characters,
// and what was left out is told (the app shows it as a toast).
TEST_F(TextFieldTest, APasteTakesAtMostItsBudgetInWholeCharactersAndTellsWhatItLeft) {
    // Set so high that the delegate never refuses, leaving only the field's own limits in play.
    delegate->maxLength = std::string::npos / 2;
    std::vector<std::string> told;
    // The observer records the reported limit and whether the paste budget or the field's own
    // limit cut the text.
    NotificationCenter::defaultCenter().addObserver(
        EditableText::kDidLimitText, [&told](const Notification& notification) {
            told.push_back(notification.userInfo["limit"].text() + " " +
                           (notification.userInfo["paste"].boolValue() ? "paste" : "field"));
        });
    std::string huge;
    // Each "中" is three UTF-8 bytes, and the loop stops once the text is longer than kPasteLimit.
    while (huge.size() <= EditableText::kPasteLimit)
        huge += "中";
    Clipboard::setText(huge);
    EXPECT_TRUE(field->paste());
    EXPECT_LE(field->text().size(), EditableText::kPasteLimit);
    EXPECT_GT(field->text().size(), EditableText::kPasteLimit - 3);
    // Truncation stops on a character boundary, so the pasted length stays a multiple of 3.
    EXPECT_EQ(field->text().size() % 3, 0u) << "no character cut in half";
    EXPECT_EQ(told, std::vector<std::string>{"65536 paste"});

    // Near its most, a field takes what fits of a paste and no more typing.
    field->setText(std::string(TextField::kMaxTextBytes - 4, '1'));
    Clipboard::setText("二三四");
    EXPECT_TRUE(field->paste());
    EXPECT_EQ(field->text().size(), TextField::kMaxTextBytes - 1);
    EXPECT_EQ(field->text().substr(field->text().size() - 3), "二");
    // Two bytes do not fit in the one byte left, so the whole insert is refused and reported. One
    // byte fits, and is taken without a notice.
    EXPECT_FALSE(field->insertText("56"));
    EXPECT_EQ(field->text().size(), TextField::kMaxTextBytes - 1);
    EXPECT_TRUE(field->insertText("5"));
    field->deleteBackward();
    // The three notices come from the cut paste and the refused "56". The accepted "5" and the
    // backspace send none.
    EXPECT_EQ(told, (std::vector<std::string>{"65536 paste", "65536 field", "65536 field"}));

    // What fits is taken unsaid.
    Clipboard::setText("6");
    // After the backspace one byte is free again, so "6" fits and no notice is sent.
    EXPECT_TRUE(field->paste());
    EXPECT_EQ(told.size(), 3u);
}

// The field's line scrolls sideways by where pango puts the caret, right-to-left
// runs and all, over the whole line: Home and End each show a field full of text,
// and glyphs narrower than any character leave nothing out.
TEST_F(TextFieldTest, TheSidewaysScrollShowsTheLineWhereverTheCaretIs) {
    auto window = keyWindow();
    window->setBackgroundColor(Color::white());
    field->setFrame({20, 100, 200, 30});
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto dark = [](std::uint32_t rgb) {
        // Counts a pixel as text ink only when all three channels are below 128.
        return ((rgb >> 16) & 0xFF) < 128 && ((rgb >> 8) & 0xFF) < 128 && (rgb & 0xFF) < 128;
    };
    const auto caretBlue = [](std::uint32_t rgb) { return rgb == 0x007AFFu; };
    // Scans the field's columns left to right and returns the first one holding caret blue, or -1
    // if none does.
    const auto caretX = [&] {
        for (int x = 20; x < 220; ++x) {
            if (paintedPixels(*window, {static_cast<double>(x), 100, 1, 30}, caretBlue) > 0)
                return x;
        }
        return -1;
    };
    std::string hebrew;
    // The Hebrew text is built to 280 code points, the Latin one to 280 bytes; both are far wider
    // than the field.
    while (Utf8::codePointCount(hebrew) < 280)
        hebrew += "שלום עולם ";
    std::string latin;
    while (latin.size() < 280)
        latin += "hello world ";
    const struct {
        const char* why;
        std::string text;
        bool rightToLeft;
    } cases[] = {
        {"Hebrew", hebrew, true},
        {"Latin", latin, false},
        {"Hebrew after a Latin word", "Zantor " + hebrew, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        field->setText(c.text);
        const int atEnd = paintedPixels(*window, {20, 100, 200, 30}, dark);
        EXPECT_GT(atEnd, 300);
        field->pressKey(EditKey::Home, false);
        // After Home, at least half the ink seen at End must show, so the scroll has brought the
        // start into view.
        EXPECT_GT(paintedPixels(*window, {20, 100, 200, 30}, dark), atEnd / 2)
            << "the start of the text shows";
        // Its start is at the line's right in a right-to-left text.
        EXPECT_EQ(caretX() > 120, c.rightToLeft);
        field->pressKey(EditKey::End, false);
        EXPECT_GT(paintedPixels(*window, {20, 100, 200, 30}, dark), atEnd / 2);
    }

    // Zero-width spaces between a few letters: the letters show together at either end.
    const std::string zeroWidth = "\xE2\x80\x8B";
    std::string narrow = "ab";
    // The 400 zero-width spaces take no width, so the five letters show as they would without
    // them. A scroll counted in characters instead of caret positions would push them out of view.
    for (int i = 0; i < 400; ++i)
        narrow += zeroWidth;
    narrow += "WWW";
    field->setText("abWWW");
    const int plain = paintedPixels(*window, {20, 100, 200, 30}, dark);
    field->setText(narrow);
    EXPECT_NEAR(paintedPixels(*window, {20, 100, 200, 30}, dark), plain, plain / 10);
    field->pressKey(EditKey::Home, false);
    EXPECT_NEAR(paintedPixels(*window, {20, 100, 200, 30}, dark), plain, plain / 10);
}

// The caret of an empty field being edited stands clear of the placeholder; a
// selection is painted behind its text, and the caret hides meanwhile.
TEST_F(TextFieldTest, TheCaretStandsBeforeThePlaceholderAndTheSelectionIsPainted) {
    auto window = keyWindow();
    window->setBackgroundColor(Color::white());
    field->setFrame({20, 100, 200, 30});
    field->setPlaceholder("Phone");
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto caretBlue = [](std::uint32_t rgb) { return rgb == 0x007AFFu; };
    const auto greyInk = [](std::uint32_t rgb) {
        // Grey is any non-white pixel whose red and blue differ by under 16. This leaves out the
        // caret's blue, whose red and blue differ by 255.
        const int r = static_cast<int>(rgb >> 16), b = static_cast<int>(rgb & 0xFF);
        return rgb != 0xFFFFFFu && std::abs(r - b) < 16;
    };
    int caretRight = 0;
    int placeholderLeft = 0;
    for (int x = 20; x < 80; ++x) {
        const Rect column{static_cast<double>(x), 100, 1, 30};
        // Records the last caret column: the column before the first one after x 20 with no caret
        // blue.
        if (!caretRight && paintedPixels(*window, column, caretBlue) == 0 && x > 20)
            caretRight = x - 1;
        if (!placeholderLeft && paintedPixels(*window, column, greyInk) > 0)
            placeholderLeft = x;
    }
    EXPECT_EQ(paintedPixels(*window, {20, 100, 1, 30}, caretBlue) > 0, true)
        << "the caret at the field's start";
    EXPECT_GT(placeholderLeft, caretRight + 1) << "a clear column between caret and placeholder";

    field->setText("hello world");
    field->pressKey(EditKey::End, false);
    // Five Shift+Left presses from End select "world".
    for (int i = 0; i < 5; ++i)
        field->pressKey(EditKey::Left, true);
    const double hello = TextMeasure::boundingSize("hello", field->font()).width;
    const double start = TextMeasure::boundingSize("hello ", field->font()).width;
    const double end = TextMeasure::boundingSize("hello world", field->font()).width;
    // Starts one point past the selection's start and ends one point before its end, so only the
    // highlight behind "world" is counted.
    EXPECT_GT(
        paintedPixels(*window, {20 + start + 1, 100, end - start - 2, 30}, isSelectionHighlight),
        100)
        << "behind \"world\"";
    EXPECT_EQ(paintedPixels(*window, {20, 100, hello, 30}, isSelectionHighlight), 0)
        << "not behind \"hello\"";
    // While a selection shows, no caret blue is painted anywhere in the field.
    EXPECT_EQ(paintedPixels(*window, {20, 100, 200, 30}, caretBlue), 0);
}

}  // namespace
