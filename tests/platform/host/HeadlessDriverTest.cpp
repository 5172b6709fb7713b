/*
 * Tests HeadlessDriver, which reads a script one command per line and acts on the test app through
 * the shared run loop. It writes dumps to one stream and errors to another. The run returns 0 when
 * every line passes, 1 when a check or an action fails, and 2 when a line cannot be parsed. In
 * that last case nothing runs. Time moves on a manual clock: wait, settle, wait-for and pull move
 * it without real delay. Only sleep and a wait-for with a connection or other thread still able to
 * answer let real time pass, and then the driver runs what other threads post.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <sstream>
#include <thread>

#include "platform/host/HeadlessDriver.h"
#include "platform/ui/TextView.h"
#include "tests/platform/host/HostTestApp.h"

namespace {

using hosttest::AppTest;
using hosttest::HomeScreen;

class HeadlessDriverTest : public AppTest {
public:
    // Clears both streams and builds a new driver for each call, so the output checked is from
    // this script alone.
    int run(const std::string& script) {
        out.str("");
        err.str("");
        HeadlessDriver driver(out, err);
        return driver.run(script);
    }
    // Runs the script from a stream as the entry point does after launch, instead of through run.
    int runAfterLaunch(const std::string& script) {
        out.str("");
        err.str("");
        HeadlessDriver driver(out, err);
        std::istringstream in(script);
        return driver.runAfterLaunch(in, 10);
    }
    std::ostringstream out;
    std::ostringstream err;
};

// An empty inErr or inOut matches any output, because finding an empty string always succeeds.
struct ScriptCase {
    const char* name;
    std::string script;
    int exitCode;
    std::string inErr;  // a part of what goes to stderr
    std::string inOut;  // a part of what goes to stdout
};

// Each case starts from a fresh app, so focus, pushes and typed text left over from the previous
// case cannot change its result.
TEST_F(HeadlessDriverTest, ExitCodesTellARunScriptAFailedCheckAndABadScriptApart) {
    const std::vector<ScriptCase> cases = {
        {"comments and blank lines",
         "# open the detail\n\ntap Go   # the button\nsettle\n"
         "expect Second page\nback\nsettle\nexpect Welcome\n",
         0, "", ""},
        {"unknown command", "settle\ntap Go\nfly away\n", 2, "line 3: unknown command: fly", ""},
        {"bad arguments", "wait soon\n", 2, "line 1: bad arguments: wait soon", ""},
        {"failed expect", "expect Nowhere\n", 1, "expect failed: Nowhere", ""},
        {"failed expect prints the screen", "expect Nowhere\n", 1, "Window (0,0,375,667)", ""},
        {"tap on a text not on screen", "tap Nowhere\n", 1, "tap: not found: Nowhere", ""},
        {"focus on a missing field", "focus Email\n", 1, "focus: not found: Email", ""},
        {"dump to stdout", "dump\n", 0, "", "Window (0,0,375,667)\n"},
        {"a frame is drawn to nowhere", "frame\nexpect Welcome\n", 0, "", ""},
        {"typing", "focus Phone\ntype 139\nexpect 139\n", 0, "", ""},
        {"the return key reaches the field", "focus Phone\ntype 139\nreturn\ntype 4\n", 1,
         "type: no focused field", ""},
        {"return with no field", "return\n", 1, "return: no focused field", ""},
        {"backspace with no field", "backspace\n", 1, "backspace: no focused field", ""},
        {"typing during a push", "focus Phone\ntap Go\ntype 9\n", 1,
         "type: the screen is still changing (wait first)", ""},
        {"backspace during a push", "focus Phone\ntype 13\ntap Go\nbackspace\n", 1,
         "backspace: the screen is still changing (wait first)", ""},
        {"return during a push", "focus Phone\ntype 13\ntap Go\nreturn\n", 1,
         "return: the screen is still changing (wait first)", ""},
        {"typing once the push is over", "focus Phone\ntap Go\nwait 0.3\ntype 9\n", 1,
         "type: no focused field", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_EQ(run(c.script), c.exitCode) << err.str();
        EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
        EXPECT_NE(out.str().find(c.inOut), std::string::npos) << out.str();
    }
}

// The tap after the failed expect never runs, so the home screen stays on top even after settling.
TEST_F(HeadlessDriverTest, AFailedCheckStopsTheScript) {
    EXPECT_EQ(run("expect Nowhere\ntap Go\n"), 1);
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
}

TEST_F(HeadlessDriverTest, ABadLineStopsTheScriptBeforeAnythingRuns) {
    EXPECT_EQ(run("tap Go\nsettle\ntap-row x\n"), 2);
    EXPECT_NE(err.str().find("line 3"), std::string::npos);
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
}

TEST_F(HeadlessDriverTest, EveryCommandRunsWhatItSetOff) {
    // No settle between: the push transition and the tap must have run.
    EXPECT_EQ(run("tap Go\nexpect Second page\n"), 0) << err.str();
}

// "wait 3" moves the clock by exactly 3 and does not reach the timer due at 5. "settle" then runs
// timers until none are left, so the timer fires once.
TEST_F(HeadlessDriverTest, WaitMovesTheClockAndSettleRunsTimers) {
    int fired = 0;
    dispatchAfter(5, [&] { ++fired; });
    const double before = RunLoop::main().now();
    EXPECT_EQ(run("wait 3\n"), 0);
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), before + 3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(run("settle\n"), 0);
    EXPECT_EQ(fired, 1);
}

// Each command reaches a different part of the app. The push JSON lands in the app's pushes with
// type 2, im-status 6 is recorded, tap-row 7 selects {0, 7}, and pull records list offsets.
TEST_F(HeadlessDriverTest, PushImStatusRowAndPullReachTheApp) {
    const std::string script =
        "push {\"type\": 2}\n"
        "im-status 6\n"
        "tap-row 7\n"
        "pull\n";
    EXPECT_EQ(run(script), 0) << err.str();
    ASSERT_EQ(app().pushes.size(), 1u);
    EXPECT_EQ(app().pushes[0]["type"].intValue(), 2);
    EXPECT_EQ(app().statuses->statuses(), std::vector<int>{6});
    EXPECT_EQ(home().selectedRows, std::vector<IndexPath>({{0, 7}}));
    EXPECT_FALSE(home().listOffsets.empty());
}

TEST_F(HeadlessDriverTest, ScrollMovesTheListUnderTheCentre) {
    EXPECT_EQ(run("scroll 0 300\nscroll 0 -100\n"), 0) << err.str();
    // The offsets add up: 300, then 300 - 100 = 200.
    EXPECT_EQ(home().listOffsets, (std::vector<double>{300, 200}));
    // Past the top nothing moves.
    EXPECT_EQ(run("scroll 0 -500\nscroll 0 -10\n"), 1);
    // Scrolling up from 200 goes past the top, and the script ends with 1 and this error.
    EXPECT_NE(err.str().find("scroll: nothing scrolls there"), std::string::npos);
}

// A full-screen paging view of three pages over the home screen.
std::shared_ptr<ScrollView> addPages(Window& window) {
    auto pages = make<ScrollView>(window.bounds());
    pages->setPagingEnabled(true);
    pages->setContentSize({375 * 3, 667});
    window.addSubview(pages);
    return pages;
}

// The list is 250 points high, so "swipe up" moves it to 250 and "swipe down" back to 0. The pages
// are 375 wide and there are three of them, so two left swipes reach 750, the last page. A third
// left swipe springs back to 750, and a right swipe goes to 375. With both views hidden, nothing
// can be swiped.
TEST_F(HeadlessDriverTest, SwipeTurnsOnePageOrScrollsAPageOfTheViewUnderTheCentre) {
    // The list lies under the screen's centre: a page is its height.
    EXPECT_EQ(run("swipe up\n"), 0) << err.str();
    EXPECT_EQ(home().list->contentOffset().y, 250);
    EXPECT_EQ(run("swipe down\n"), 0) << err.str();
    EXPECT_EQ(home().list->contentOffset().y, 0);

    auto pages = addPages(window());
    EXPECT_EQ(run("swipe left\nswipe left\n"), 0) << err.str();
    EXPECT_EQ(pages->contentOffset().x, 750);
    EXPECT_EQ(run("swipe left\nsettle\n"), 0);  // past the last page it springs back
    EXPECT_EQ(pages->contentOffset().x, 750);
    EXPECT_EQ(run("swipe right\nsettle\n"), 0);
    EXPECT_EQ(pages->contentOffset().x, 375);

    pages->setHidden(true);
    home().list->setHidden(true);
    EXPECT_EQ(run("swipe left\n"), 1);
    EXPECT_NE(err.str().find("swipe: no scroll view"), std::string::npos);
}

TEST_F(HeadlessDriverTest, ScrollMovesTheViewUnderTheCentreByThePoints) {
    EXPECT_EQ(run("scroll 0 130\nscroll 0 -30\n"), 0) << err.str();
    // The offsets add up: 130 - 30 = 100.
    EXPECT_EQ(home().list->contentOffset().y, 100);
    EXPECT_EQ(run("scroll 0 100000\n"), 0);
    // A huge scroll stops at the end of the list: rows of 44 points, less the list's 250-point
    // height.
    EXPECT_EQ(home().list->contentOffset().y, HomeScreen::kRows * 44 - 250);
}

// The button lies at y 1200 to 1240, below a 667-point window. The tap first scrolls until its
// bottom edge meets the window's bottom, which is 1240 - 667 = 573, and only then presses it once.
TEST_F(HeadlessDriverTest, TapScrollsAControlOutOfSightIntoViewFirst) {
    auto pages = make<ScrollView>(window().bounds());
    pages->setContentSize({375, 1500});
    auto more = make<Button>(Rect{20, 1200, 200, 40});
    more->setTitle("Load more...");
    int taps = 0;
    more->addTarget(ControlEvent::TouchUpInside, [&] { ++taps; });
    pages->addSubview(more);
    window().addSubview(pages);

    EXPECT_EQ(run("tap Load more...\n"), 0) << err.str();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(pages->contentOffset().y, 1240 - 667);
    EXPECT_EQ(run("tap Nowhere\n"), 1);
}

TEST_F(HeadlessDriverTest, PullTakesAListScrolledDownToItsTopAndPastIt) {
    EXPECT_EQ(run("scroll 0 300\npull\n"), 0) << err.str();
    ASSERT_FALSE(home().listOffsets.empty());
    // While being pulled, the list must have gone at least 100 points above its top. Settling
    // springs it back to 0.
    EXPECT_LE(*std::min_element(home().listOffsets.begin(), home().listOffsets.end()), -100);
    EXPECT_EQ(run("settle\n"), 0);
    EXPECT_EQ(home().list->contentOffset().y, 0);
}

// Each press removes one whole UTF-8 character, not one byte. So "中文ab" with 3 presses leaves "中",
// the 4-byte emoji goes with one press, and "é" is kept whole. Presses beyond the text, 5 on "ab",
// leave it empty and still pass. A bare "backspace" means one press.
TEST_F(HeadlessDriverTest, BackspaceDeletesOneWholeCharacterAPress) {
    struct Case {
        std::string typed;
        std::string presses;
        std::string left;
    };
    const std::vector<Case> cases = {
        {"中文ab", "", "中文a"}, {"中文ab", " 3", "中"}, {"昵称", " 2", ""},
        {"a😀", "", "a"},         {"ab", " 5", ""},       {"é中", " 1", "é"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + c.presses);
        TearDown();
        SetUp();
        ASSERT_EQ(run("focus Phone\ntype " + c.typed + "\nbackspace" + c.presses + "\ndump\n"), 0)
            << err.str();
        EXPECT_NE(out.str().find("placeholder=\"Phone\" text=\"" + c.left + "\""),
                  std::string::npos)
            << out.str();
    }

    // A text view a tap focused, too.
    auto notes = make<TextView>(Rect{20, 560, 300, 60});
    // The text view must be editable. "tap-at 100 590" falls inside it and focuses it, and then
    // typing and backspace act on it just as on a field.
    notes->setEditable(true);
    window().addSubview(notes);
    EXPECT_EQ(run("tap-at 100 590\ntype 口号很长\nbackspace 2\nexpect 口号\n"), 0) << err.str();
    EXPECT_EQ(notes->text(), "口号");
}

// The sender spins until the run loop is waiting, so its post can only be run by the driver's
// real-time sleep. The stop flag lets the thread end even if the run loop never waits. The run
// must take at least 100 ms of real time but leave the manual clock where it was.
TEST_F(HeadlessDriverTest, SleepRunsWhatOtherThreadsPostWhileRealTimePasses) {
    auto note = make<Label>(Rect{20, 600, 200, 30});
    note->setText("Arrived");
    std::atomic<bool> stop = false;
    // Posts only once the driver waits: a plain sleep never lets it in.
    std::thread sender([&] {
        while (!stop && !RunLoop::main().isWaiting())
            std::this_thread::yield();
        if (!stop)
            dispatchMain([&] { window().addSubview(note); });
    });
    const double clock = RunLoop::main().now();
    const auto begin = std::chrono::steady_clock::now();
    const int code = run("sleep 0.1\nexpect Arrived\n");
    const auto slept = std::chrono::steady_clock::now() - begin;
    stop = true;
    sender.join();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_GE(slept, std::chrono::milliseconds(100));
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), clock);
}

// While connected, wait-for waits in real time and ends as soon as the posted label arrives, well
// under its 5-second limit, with the manual clock unchanged. Text that never comes costs the full
// limit in real time. Once disconnected, with no work in flight, the driver runs the manual clock
// 30 seconds ahead at once and fails quickly.
TEST_F(HeadlessDriverTest, WaitForWaitsRealTimeForAChatMessageWhileTheConnectionIsOpen) {
    ImKit::shared().start("key");
    ImKit::shared().connect("1001:secret", nullptr, nullptr);
    RunLoop::main().settle();
    ASSERT_TRUE(ImKit::shared().isConnected());

    auto message = make<Label>(Rect{20, 600, 200, 30});
    message->setText("你好");
    std::atomic<bool> stop = false;
    std::thread sender([&] {
        while (!stop && !RunLoop::main().isWaiting())
            std::this_thread::yield();
        if (!stop)
            dispatchMain([&] { window().addSubview(message); });
    });
    const double clock = RunLoop::main().now();
    const auto begin = std::chrono::steady_clock::now();
    const int code = run("wait-for 你好 5\n");
    stop = true;
    sender.join();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(4));
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), clock);

    // What never comes is waited for in real time, up to the limit.
    const auto again = std::chrono::steady_clock::now();
    EXPECT_EQ(run("wait-for 再见 0.1\n"), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(100));

    // With the connection closed and nothing in flight nothing can come: the clock
    // runs to the limit at once.
    ImKit::shared().disconnect();
    RunLoop::main().settle();
    ASSERT_FALSE(ImKit::shared().isConnected());
    const double closed = RunLoop::main().now();
    const auto quick = std::chrono::steady_clock::now();
    EXPECT_EQ(run("wait-for 再见 30\n"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - quick, std::chrono::seconds(2));
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), closed + 30);
}

// The list is pulled at least 100 points past its last offset, which is rows of 44 points less its
// 250-point height. Settling brings it back to exactly that end.
TEST_F(HeadlessDriverTest, PullUpDragsTheListPastItsEnd) {
    EXPECT_EQ(run("pull-up\n"), 0) << err.str();
    const double end = HomeScreen::kRows * 44 - 250;
    ASSERT_FALSE(home().listOffsets.empty());
    EXPECT_GE(*std::max_element(home().listOffsets.begin(), home().listOffsets.end()), end + 100);
    EXPECT_EQ(run("settle\n"), 0);
    EXPECT_EQ(home().list->contentOffset().y, end);
}

// The label is shown from 4 to 5. wait-for stops the clock at start + 4, the moment it appears.
// Then "wait 1" reaches 5, where it is removed, so a 3-second wait-for fails and leaves the clock
// at start + 8. A limit of 0 passes when the text is already showing.
TEST_F(HeadlessDriverTest, WaitForRunsTheClockUntilTheTextShowsEvenBriefly) {
    const double start = RunLoop::main().now();
    auto note = make<Label>(Rect{20, 600, 200, 30});
    note->setText("Saved");
    dispatchAfter(4, [&] { window().addSubview(note); });
    dispatchAfter(5, [&] { note->removeFromSuperview(); });
    EXPECT_EQ(run("wait-for Saved\n"), 0) << err.str();
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), start + 4);

    EXPECT_EQ(run("wait 1\nwait-for Saved 3\n"), 1);
    EXPECT_NE(err.str().find("wait-for: never shown: Saved"), std::string::npos);
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), start + 8);

    EXPECT_EQ(run("wait-for Welcome 0\n"), 0);
}

// The work begun here stays open, yet wait-for returns once "Clubs" shows, without waiting for
// that work. Afterwards exactly that one piece of work is still in flight and is ended.
TEST_F(HeadlessDriverTest, WaitForIsDoneOnceTheTextShowsWithOtherAnswersStillOnTheirWay) {
    RunLoop::Work slowAnswer = RunLoop::main().beginWork();
    auto note = make<Label>(Rect{20, 600, 200, 30});
    note->setText("Clubs");
    dispatchAfter(0, [&] { window().addSubview(note); });
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(run("wait-for Clubs\n"), 0) << err.str();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2))
        << "wait-for waited for an answer it did not need";
    EXPECT_EQ(RunLoop::main().workInFlight(), 1);
    slowAnswer.end();
}

// After the launch, "expect" runs the clock until things settle, so the label due at 2 appears and
// the clock reads start + 2. In the second part one piece of work stays open. A thread holds
// another and posts "Later" only after the main loop fulfils the promise. A script that begins
// with wait-for returns once "Later" shows, without the launch settle waiting for the open work.
TEST_F(HeadlessDriverTest, AfterTheLaunchAScriptStartsSettledUnlessItBeginsByWaitingForItsText) {
    const double start = RunLoop::main().now();
    auto ready = make<Label>(Rect{20, 600, 200, 30});
    ready->setText("Ready");
    dispatchAfter(2, [&] { window().addSubview(ready); });
    EXPECT_EQ(runAfterLaunch("expect Ready\n"), 0) << err.str();
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), start + 2);

    // One answer shows the text; another is still on its way.
    RunLoop::Work slowAnswer = RunLoop::main().beginWork();
    auto later = make<Label>(Rect{20, 560, 200, 30});
    later->setText("Later");
    std::promise<void> asked;
    std::thread answer([&, work = RunLoop::main().beginWork(), go = asked.get_future()]() mutable {
        go.wait();
        work.dispatch([&] { window().addSubview(later); });
        work.end();
    });
    RunLoop::main().dispatch([&] { asked.set_value(); });
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(runAfterLaunch("wait-for Later\n"), 0) << err.str();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2))
        << "the launch settle waited for an answer the script did not ask for";
    answer.join();
    // The answering thread's work has ended by now, so only slowAnswer still counts.
    EXPECT_EQ(RunLoop::main().workInFlight(), 1);
    slowAnswer.end();
}

// "back" presses the screen's own left item, so the Close action runs and the form stays on top.
// With no left item and the back button hidden, back fails with 1. With the back button shown
// again, it pops to Home.
TEST_F(HeadlessDriverTest, BackPressesTheScreensOwnLeftItemAndDoesNotPopPastIt) {
    int asked = 0;
    auto form = makeScreen<hosttest::LabelScreen>("Form", "Unsaved");
    form->navigationItem().setLeftBarButtonItem(
        BarButtonItem::withTitle("Close", [&] { ++asked; }));
    home().navigationController()->pushViewController(form, false);
    EXPECT_EQ(run("back\nsettle\n"), 0) << err.str();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(topTitle(), "Form");

    form->navigationItem().setLeftBarButtonItem(nullptr);
    form->navigationItem().setHidesBackButton(true);
    EXPECT_EQ(run("back\n"), 1);
    EXPECT_EQ(topTitle(), "Form");

    form->navigationItem().setHidesBackButton(false);
    EXPECT_EQ(run("back\nsettle\n"), 0) << err.str();
    EXPECT_EQ(topTitle(), "Home");
}

// As on a phone, a screen takes no taps until its transition ends: a second tap
// without a wait reaches nothing, whether by text, at a point or on "<".
TEST_F(HeadlessDriverTest, TapsDuringAPushOrPopReachNothing) {
    // "More" is where "Go" is, on the screen "Go" pushes.
    EXPECT_EQ(run("tap Go\ntap More\ntap-at 70 140\nsettle\n"), 0) << err.str();
    // Both the tap on "More" and the tap-at made during the push reached nothing, so only Detail
    // was pushed.
    EXPECT_EQ(topTitle(), "Detail");
    EXPECT_EQ(run("tap More\nsettle\n"), 0) << err.str();
    EXPECT_EQ(topTitle(), "Detail more");
    EXPECT_EQ(run("back\nback\nsettle\n"), 0) << err.str();
    // The second back came during the first pop's transition and was ignored.
    EXPECT_EQ(topTitle(), "Detail") << "two quick backs pop one screen";
    EXPECT_EQ(run("back\nwait 0.3\ntap Go\n"), 0) << err.str();
    EXPECT_EQ(topTitle(), "Detail") << "after the transition taps reach the screen";
}

// Before a swipe, "Delete" is nowhere on screen. After swipe-row 30 it can be tapped, and the
// delete lands on row {0, 30}. Pressing it, or a tap on another row, closes the actions again
// without selecting a row.
TEST_F(HeadlessDriverTest, SwipeRowRevealsTheRowsActionsForATapByTitle) {
    EXPECT_EQ(run("expect Delete\n"), 1);
    EXPECT_EQ(run("swipe-row 30\nexpect Delete\ntap Delete\n"), 0) << err.str();
    EXPECT_EQ(home().deletedRows, std::vector<IndexPath>({{0, 30}}));
    EXPECT_EQ(run("expect Delete\n"), 1);                          // pressing one closes them
    EXPECT_EQ(run("swipe-row 2\ntap Row 4\nexpect Delete\n"), 1);  // a tap elsewhere too
    EXPECT_TRUE(home().selectedRows.empty());
    // Row 50 has no swipe actions, so swipe-row fails and the error names the row.
    EXPECT_EQ(run("swipe-row 50\n"), 1);
    EXPECT_NE(err.str().find("swipe-row: no swipe actions: 50 0"), std::string::npos);
}

// A dump line shows a text field's frame, the text it shows, its placeholder and its text. Before
// typing the field shows its placeholder "Phone". After typing, it shows "139" both as the visible
// text and as the text.
TEST_F(HeadlessDriverTest, DumpShowsEachTextFieldsPlaceholderAndText) {
    EXPECT_EQ(run("dump\n"), 0);
    EXPECT_NE(out.str().find("TextField (20,240,200,30) \"Phone\" placeholder=\"Phone\" text=\"\""),
              std::string::npos)
        << out.str();
    EXPECT_EQ(run("focus Phone\ntype 139\ndump\n"), 0);
    EXPECT_NE(out.str().find("\"139\" placeholder=\"Phone\" text=\"139\""), std::string::npos)
        << out.str();
}

// The 375 by 667 window is written at twice its size, 750 by 1334. A path in a directory that does
// not exist makes shot fail with 1.
TEST_F(HeadlessDriverTest, ShotWritesTheWindowAtTwiceItsSize) {
    const std::string path = homeDir.file("home.png");
    ASSERT_EQ(run("shot " + path + "\n"), 0) << err.str();
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 750);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1334);
    cairo_surface_destroy(png);

    EXPECT_EQ(run("shot " + homeDir.file("missing/dir/x.png") + "\n"), 1);
    EXPECT_NE(err.str().find("shot: cannot write"), std::string::npos);
}

}  // namespace
