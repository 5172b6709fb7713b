/*
 * Tests the UiDriver against the host test app, which supplies the window, the home screen and its
 * navigation and tab bars: finding a view by its text, tapping texts, rows and alert buttons,
 * focusing and typing into fields, going back, pulling the main list, delivering pushes and
 * statuses, moving the manual clock, and dumping or listing what shows. The table-driven tests
 * call TearDown then SetUp before each case, so views a case adds never reach the next one. Small
 * helpers add labels and show an alert whose handler records the index of the button tapped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "platform/host/UiDriver.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/widgets/ProgressHud.h"
#include "tests/platform/host/HostTestApp.h"

namespace {

using hosttest::AppTest;

// The walk starts at the parent, so the view's own class is not compared; a null view gives false.
bool hasAncestorNamed(const ViewPtr& view, const std::string& className) {
    for (View* v = view ? view->superview() : nullptr; v; v = v->superview()) {
        if (v->className() == className)
            return true;
    }
    return false;
}

// Splits on newlines with getline: a trailing newline adds no empty last line, and empty text
// gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool contains(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

LabelPtr addLabel(View& parent, const Rect& frame, const std::string& text) {
    auto label = make<Label>(frame);
    label->setText(text);
    parent.addSubview(label);
    return label;
}

// `clicked` must outlive the alert, since the handler keeps the raw pointer; tapping "OK" records
// index 1, as the alert test checks.
AlertViewPtr showAlert(std::vector<int>* clicked) {
    auto alert = AlertView::create("Title", "Message", {"Cancel", "OK"});
    alert->handler = [clicked](int index) { clicked->push_back(index); };
    alert->show();
    return alert;
}

class UiDriverTest : public AppTest {
public:
    UiDriver ui;
};

// `setup` returns a predicate rather than a view because some expected views, such as the alert's
// button or a tab item, are built by the app or the alert, not by the case.
struct FinderCase {
    const char* name;
    std::string text;
    // Adds views to the window; returns a check of the view found.
    std::function<std::function<bool(const ViewPtr&)>(Window&)> setup;
};

TEST_F(UiDriverTest, FindByTextPrefersTheViewAUserWouldMean) {
    std::vector<int> clicked;
    const auto isNull = [](const ViewPtr& v) { return v == nullptr; };
    // The lambda captures the expected view by value, so it stays alive until the check runs.
    const auto is = [](ViewPtr expected) {
        return [expected](const ViewPtr& v) { return v == expected; };
    };
    const std::vector<FinderCase> cases = {
        {"alert button over a button with the same text in front of it", "OK",
         [&](Window& w) {
             auto alert = showAlert(&clicked);
             auto button = make<Button>(Rect{10, 600, 100, 20});
             button->setTitle("OK");
             w.addSubview(button);
             // Any control inside the alert, other than the alert itself, counts as its button,
             // since the case has no handle on that button.
             return [alert](const ViewPtr& v) {
                 return v && v != alert && v->isDescendantOf(alert.get()) && v->isControl();
             };
         }},
        {"control over a label in front of it", "Pay",
         [&](Window& w) {
             auto button = make<Button>(Rect{10, 560, 80, 30});
             button->setTitle("Pay");
             w.addSubview(button);
             addLabel(w, {100, 560, 80, 30}, "Pay");
             return is(button);
         }},
        {"the front-most of two labels", "Twin",
         [&](Window& w) {
             addLabel(w, {10, 560, 80, 30}, "Twin");
             return is(addLabel(w, {100, 560, 80, 30}, "Twin"));
         }},
        {"a button showing only an image, by its image name", "chat@2x",
         [&](Window&) {
             // Cases that ignore the window look for views the host test app already shows: the
             // image-only button, the bar's "Edit" and the tab titles.
             return [](const ViewPtr& v) {
                 auto button = std::dynamic_pointer_cast<Button>(v);
                 return button && button->currentImage() &&
                        button->currentImage()->name() == "chat@2x";
             };
         }},
        {"navigation bar button over a screen button with the same title", "Edit",
         [&](Window&) {
             return [](const ViewPtr& v) { return hasAncestorNamed(v, "NavigationBar"); };
         }},
        {"tab title", "我的",
         [&](Window&) {
             return [](const ViewPtr& v) {
                 return v && (v->className() == "TabBar" || hasAncestorNamed(v, "TabBar"));
             };
         }},
        {"no substring match", "Welcom", [&](Window&) { return isNull; }},
        {"hidden view", "Ghost",
         [&](Window& w) {
             addLabel(w, {10, 560, 80, 30}, "Ghost")->setHidden(true);
             return isNull;
         }},
        {"view outside the window", "Far",
         [&](Window& w) {
             // x = 400 lies past the window's 375-point width, so the label is off screen.
             addLabel(w, {400, 10, 80, 30}, "Far");
             return isNull;
         }},
        {"disabled control gives way to a label", "Send",
         [&](Window& w) {
             // The disabled button sits in front of nothing but loses to the later label at x =
             // 100, so a disabled control is skipped, not merely ranked lower.
             auto button = make<Button>(Rect{10, 560, 80, 30});
             button->setTitle("Send");
             button->setEnabled(false);
             w.addSubview(button);
             return is(addLabel(w, {100, 560, 80, 30}, "Send"));
         }},
        {"text with surrounding blanks after no exact match", "Trimmed",
         [&](Window& w) {
             // The label holds " Trimmed\n"; it matches only after trimming, since no view holds
             // "Trimmed" exactly.
             return is(addLabel(w, {10, 560, 80, 30}, " Trimmed\n"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the app for each case; SCOPED_TRACE names the case in any failure.
        TearDown();
        SetUp();
        // setup must run before findByText because it adds the competing views.
        const auto check = c.setup(window());
        EXPECT_TRUE(check(ui.findByText(c.text)));
    }
}

struct TapCase {
    const char* name;
    std::string text;
    std::function<void(UiDriverTest&)> expect;
};

TEST_F(UiDriverTest, TapTextActsThroughTheWindowAsAFingerWould) {
    const std::vector<TapCase> cases = {
        {"a button pushes its screen", "Go",
         [](UiDriverTest& t) { EXPECT_EQ(t.topTitle(), "Detail"); }},
        {"a covered button does not get the tap", "Save",
         [](UiDriverTest& t) { EXPECT_EQ(t.home().saveTaps, 0); }},
        {"an image-only button", "chat@2x",
         [](UiDriverTest& t) { EXPECT_EQ(t.home().chatTaps, 1); }},
        {"the bar's item, not the screen's button", "Edit",
         [](UiDriverTest& t) {
             EXPECT_EQ(t.home().barEditTaps, 1);
             EXPECT_EQ(t.home().screenEditTaps, 0);
         }},
        {"a tab title selects its tab", "我的",
         [](UiDriverTest& t) {
             EXPECT_EQ(t.app().tabs->selectedIndex(), 1);
             EXPECT_TRUE(t.ui.expectText("Mine page"));
             EXPECT_FALSE(t.ui.expectText("Welcome"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // ASSERT ends the whole loop on the first text that cannot be tapped; settle then runs the
        // push or tab change the tap set off before the case's checks.
        ASSERT_TRUE(ui.tapText(c.text));
        RunLoop::main().settle();
        c.expect(*this);
    }
}

TEST_F(UiDriverTest, TapOnAnAlertButtonClosesItAndReportsTheButton) {
    std::vector<int> clicked;
    auto alert = showAlert(&clicked);
    // A label reading "OK" sits in the window behind the alert, yet the tap goes to the alert's
    // button.
    addLabel(window(), {10, 600, 100, 20}, "OK");
    ASSERT_TRUE(ui.tapText("OK"));
    RunLoop::main().settle();
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_FALSE(alert->isShowing());
    // Once the alert has closed, its "Cancel" is no longer on screen, so the tap fails.
    EXPECT_FALSE(ui.tapText("Cancel"));
}

TEST_F(UiDriverTest, TapTextReportsATextNotOnScreen) {
    EXPECT_FALSE(ui.tapText("Nothing like this"));
    // "Second page" belongs to the Detail screen, which only "Go" pushes.
    EXPECT_FALSE(ui.tapText("Second page"));  // on a screen not pushed yet
}

TEST_F(UiDriverTest, TapTextReachesTheTapRecogniserOfTheViewAroundTheText) {
    auto bar = View::create({0, 500, 375, 47});
    // The label's frame is relative to the bar, so it shows at (35, 516) in the window; the label
    // has no handler of its own, and the tap must reach the bar's recogniser.
    addLabel(*bar, {35, 16, 30, 15}, "分享");
    window().addSubview(bar);
    int shared = 0;
    bar->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](TapGestureRecognizer&) { ++shared; }));
    ASSERT_TRUE(ui.tapText("分享"));
    EXPECT_EQ(shared, 1);
}

TEST_F(UiDriverTest, TapRowScrollsTheRowIntoViewAndSelectsIt) {
    // With one argument the row is in section 0, as the recorded {0, 40} shows; row 40 is below
    // the fold and must be scrolled into view first.
    ASSERT_TRUE(ui.tapRow(40));
    ASSERT_TRUE(ui.tapRow(0, 0));
    EXPECT_EQ(home().selectedRows, (std::vector<IndexPath>{{0, 40}, {0, 0}}));
    // A row one past the last, and a section the list lacks, both fail.
    EXPECT_FALSE(ui.tapRow(hosttest::HomeScreen::kRows));
    EXPECT_FALSE(ui.tapRow(0, 1));
}

TEST_F(UiDriverTest, FocusAndTypeFillTheFieldWithThatPlaceholder) {
    // type needs a first responder, so it fails before any focus.
    EXPECT_FALSE(ui.type("123"));  // nothing focused yet
    EXPECT_FALSE(ui.focus("Nope"));
    ASSERT_TRUE(ui.focus("Phone"));
    ASSERT_TRUE(ui.type("138"));
    ASSERT_TRUE(ui.type("00"));
    EXPECT_TRUE(ui.expectText("13800"));
    ASSERT_NE(window().firstResponder(), nullptr);
    EXPECT_EQ(window().firstResponder()->text(), "13800");

    // Focused again, typing goes after what the field holds, wherever the tap fell.
    auto* field = dynamic_cast<TextField*>(window().firstResponder());
    ASSERT_NE(field, nullptr);
    // Resigning and focusing again checks that typing appends after the whole text, not at the
    // point the tap fell in a long line.
    field->setText("13800138000 and a long note");
    field->resignFirstResponder();
    ASSERT_TRUE(ui.focus("Phone"));
    ASSERT_TRUE(ui.type("9"));
    EXPECT_EQ(field->text(), "13800138000 and a long note9");
}

TEST_F(UiDriverTest, AFieldUnderAnotherViewIsNotFocused) {
    // A clear sheet over the window takes the finger as it would on the device.
    auto sheet = View::create(window().bounds());
    window().addSubview(sheet);
    EXPECT_FALSE(ui.focus("Phone"));
    EXPECT_EQ(window().firstResponder(), nullptr);
    sheet->removeFromSuperview();
    EXPECT_TRUE(ui.focus("Phone"));
}

TEST_F(UiDriverTest, BackPopsToTheScreenBelowAndFailsAtTheRoot) {
    EXPECT_FALSE(ui.back());
    ASSERT_TRUE(ui.tapText("Go"));
    RunLoop::main().settle();
    ASSERT_EQ(topTitle(), "Detail");
    ASSERT_TRUE(ui.back());
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
    EXPECT_TRUE(ui.expectText("Welcome"));
}

TEST_F(UiDriverTest, PullDragsTheMainListPastItsTopAndLetsGo) {
    ASSERT_EQ(ui.mainScrollView(), home().list);
    ASSERT_TRUE(ui.pull());
    ASSERT_FALSE(home().listOffsets.empty());
    // The offsets the list reported during the pull must dip to -100 or below; after settle it
    // springs back to 0.
    EXPECT_LE(*std::min_element(home().listOffsets.begin(), home().listOffsets.end()), -100);
    RunLoop::main().settle();
    EXPECT_EQ(home().list->contentOffset().y, 0);
}

TEST_F(UiDriverTest, PushDeliversThePayloadAndRefusesBadJson) {
    // Text that is not JSON, and a JSON array, are both refused; only the object reaches
    // app().pushes.
    EXPECT_FALSE(ui.push("{not json"));
    EXPECT_FALSE(ui.push("[1, 2]"));
    ASSERT_TRUE(ui.push(R"({"aps": {"alert": "hi"}, "type": 3})"));
    ASSERT_EQ(app().pushes.size(), 1u);
    EXPECT_EQ(app().pushes[0]["type"].intValue(), 3);
    EXPECT_EQ(app().pushes[0]["aps"]["alert"].string(), "hi");
}

TEST_F(UiDriverTest, ImStatusReachesTheObserverBeforeItReturns) {
    ui.imStatus(6);
    EXPECT_EQ(app().statuses->statuses(), std::vector<int>{6});
}

TEST_F(UiDriverTest, WaitMovesTheManualClock) {
    const double before = RunLoop::main().now();
    bool fired = false;
    // The 1.5 s timer fires inside wait(2) because wait moves the manual clock on 2 s and runs
    // what falls due meanwhile.
    dispatchAfter(1.5, [&] { fired = true; });
    ui.wait(2);
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), before + 2);
    EXPECT_TRUE(fired);
}

TEST_F(UiDriverTest, DumpOutlinesVisibleViewsWithWindowFramesAndTexts) {
    auto box = View::create({10, 400, 100, 100});
    window().addSubview(box);
    // The label at (5,5) inside the box at (10,400) is listed at (15,405) in window points; the
    // 20.5 height stays unrounded, and the quotes in its text are escaped with backslashes.
    addLabel(*box, {5, 5, 50, 20.5}, "Say \"hi\"");
    addLabel(*box, {5, 40, 50, 20}, "Hidden")->setHidden(true);
    addLabel(window(), {400, 10, 80, 30}, "Far");
    std::vector<int> clicked;
    showAlert(&clicked);
    // A text-mode HUD is summarised as a "toast:" line; runUntilIdle lets it finish showing before
    // the dump.
    auto hud = ProgressHud::showHUDAddedTo(window().self(), false);
    hud->setMode(ProgressHudMode::Text);
    hud->setLabelText("Saved");
    RunLoop::main().runUntilIdle();

    const auto dumped = lines(ui.dump());
    ASSERT_FALSE(dumped.empty());
    EXPECT_EQ(dumped.front(), "Window (0,0,375,667)");
    EXPECT_TRUE(contains(dumped, "  View (10,400,100,100)"));
    EXPECT_TRUE(contains(dumped, "    Label (15,405,50,20.5) \"Say \\\"hi\\\"\""));
    EXPECT_TRUE(contains(dumped, "alert: Title | Message | [Cancel, OK]"));
    EXPECT_TRUE(contains(dumped, "toast: Saved"));
    for (const auto& line : dumped) {
        EXPECT_EQ(line.find("Hidden"), std::string::npos) << line;
        EXPECT_EQ(line.find("Far"), std::string::npos) << line;
        const auto indent = line.find_first_not_of(' ');
        // Two spaces per level of depth, so every indent is even.
        EXPECT_EQ(indent % 2, 0u) << line;
    }
    // The alert and toast lines come after the outline.
    const auto alertLine =
        std::find(dumped.begin(), dumped.end(), "alert: Title | Message | [Cancel, OK]");
    // `rfind("  ", 0) == 0` tests for a leading indent; no indented line after the alert line
    // means the overlay summaries follow the whole outline.
    EXPECT_EQ(std::count_if(alertLine, dumped.end(),
                            [](const std::string& l) { return l.rfind("  ", 0) == 0; }),
              0);
}

TEST_F(UiDriverTest, VisibleTextsAreWhatTheScreenShows) {
    const auto texts = ui.visibleTexts();
    EXPECT_TRUE(contains(texts, "Welcome"));
    EXPECT_TRUE(contains(texts, "Go"));
    EXPECT_TRUE(contains(texts, "首页"));
    EXPECT_TRUE(contains(texts, "Row 0"));
    EXPECT_FALSE(contains(texts, "Second page"));
    EXPECT_TRUE(ui.expectText("Welcome"));
    // expectText wants the whole text; a prefix of "Welcome" does not match.
    EXPECT_FALSE(ui.expectText("Welcom"));

    std::vector<int> clicked;
    showAlert(&clicked);
    // The alert's message counts as visible text once it is shown.
    EXPECT_TRUE(ui.expectText("Message"));
}

}  // namespace
