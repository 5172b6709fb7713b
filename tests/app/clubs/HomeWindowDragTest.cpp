/*
 * Drives the home tab with mouse events queued through the window host, the way a finger would,
 * and checks what ends up on screen. The tests cover four cases: the guide paging to its last page
 * and entering the app, a pull on the home list reloading it, the photo viewer settling on whole
 * photos, and the banner following a held drag and wrapping at its ends. Events built with
 * WindowEvents go through inWindow, which then settles all pending work, or through inWindowFor,
 * which only moves the run loop clock by a fixed time so timer steps can be pinned.
 */
#include <cmath>
#include <optional>
#include <string>

#include "clubs/ClubImgViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/clubs/ClubDetailsViewControllerTestApi.h"
#include "tests/app/clubs/ClubImgViewControllerTestApi.h"
#include "tests/app/clubs/ClubViewControllerTestApi.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/support/WindowEvents.h"

namespace {

// The home tab driven through the window host with the mouse, as a finger would.
class HomeWindowDragTest : public HomeHarness {
protected:
    void SetUp() override {
        HomeHarness::SetUp();
        events.emplace();
        // A fatal failure here makes gtest skip the test body, and the message carries SDL's own
        // error text.
        ASSERT_TRUE(events->started()) << SDL_GetError();
    }
    void TearDown() override {
        HomeHarness::TearDown();
        events.reset();
    }
    // The events through the window host, then what they set off.
    void inWindow(std::vector<SDL_Event> queued) {
        // On a fatal failure inside the run this returns at once and settle is skipped; callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE so they stop too.
        ASSERT_NO_FATAL_FAILURE(WindowEvents::run(std::move(queued)));
        settle();
    }
    // The events through the window host, then the clock moved on by that much.
    static void inWindowFor(std::vector<SDL_Event> queued, double seconds) {
        // Moving the clock by a fixed time instead of settling keeps timers from running on, so
        // the banner's interval can be measured.
        ASSERT_NO_FATAL_FAILURE(WindowEvents::run(std::move(queued)));
        RunLoop::main().advance(seconds);
    }
    // Rounds to the nearest pixel, halves away from zero: 187.5 points becomes 188.
    static int pixel(double points) { return static_cast<int>(std::lround(points)); }

    // Optional so the event host is built only after the harness in SetUp and dropped in TearDown.
    std::optional<WindowEvents> events;
};

TEST_F(HomeWindowDragTest, TwoDragsTurnTheGuideToItsLastPageWholeAndItsButtonEntersTheApp) {
    start("31.2,121.4", false);
    auto screen = home();
    ASSERT_TRUE(screen);
    const auto guide = ClubViewControllerTestApi(*screen).guideView();
    ASSERT_TRUE(guide);
    const double width = Window::screenSize().width;
    for (int page = 1; page <= 2; ++page) {
        // Each drag moves 240 points left, from x 300 to 60, and must leave the guide on a whole
        // page: after the second, offset x is 2 × width.
        ASSERT_NO_FATAL_FAILURE(inWindow(WindowEvents::drag(300, 300, 60, 300)));
        EXPECT_EQ(guide->contentOffset().x, page * width) << "turned to a whole page";
    }

    // The button's frame must lie between 0 and width, so a click at its centre lands on it.
    const ViewPtr enter = driver().findByText("进入应用");
    ASSERT_TRUE(enter) << dump();
    const Rect frame = enter->frameInWindow();
    EXPECT_GE(frame.minX(), 0);
    EXPECT_LE(frame.maxX(), width) << "the button is whole on the screen";
    ASSERT_NO_FATAL_FAILURE(
        inWindow(WindowEvents::click(pixel(frame.midX()), pixel(frame.midY()))));
    // Entering drops the guide, shows the table in its place and removes the button's text.
    EXPECT_FALSE(ClubViewControllerTestApi(*screen).guideView());
    EXPECT_TRUE(ClubViewControllerTestApi(*screen).tableView());
    EXPECT_FALSE(findText("进入应用"));
}

TEST_F(HomeWindowDragTest, APullOnTheHomeListReloadsIt) {
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen);
    // Counts the reload requests so far; the pull must add exactly one.
    const auto loads = [&] { return service().requests("GET", "/v2/clubs/around").size(); };
    const std::size_t before = loads();
    const auto list = ClubViewControllerTestApi(*screen).tableView();
    ASSERT_TRUE(list);
    const double top = list->contentOffset().y;

    // Held: the list follows the pointer down and waits for the release.
    std::vector<SDL_Event> held{WindowEvents::button(SDL_MOUSEBUTTONDOWN, 180, 300)};
    // Moves 160 points straight down, from y 300 to 460, while the button stays pressed.
    for (const auto& move : WindowEvents::moves(180, 300, 180, 460))
        held.push_back(move);
    ASSERT_NO_FATAL_FAILURE(inWindow(held));
    EXPECT_TRUE(list->isDragging());
    // The list follows the pointer, so an offset of 0 becomes -160, and no request goes out while
    // it is held.
    EXPECT_EQ(list->contentOffset().y, top - 160);
    EXPECT_EQ(loads(), before);

    ASSERT_NO_FATAL_FAILURE(inWindow({WindowEvents::button(SDL_MOUSEBUTTONUP, 180, 460)}));
    EXPECT_FALSE(list->isDragging());
    EXPECT_EQ(loads(), before + 1) << "the pull asks for the clubs again";
    EXPECT_EQ(list->contentOffset().y, top) << "and closes once they came";
}

TEST_F(HomeWindowDragTest, ThePhotoViewerComesToRestOnAWholePhotoMatchingItsLabel) {
    Value record = clubRecord();
    record.set("imgs", photos(6));
    auto page = startAndOpen(record);
    // Tapping the fourth thumbnail, index 3, opens the viewer on photo 4 of 6.
    tapView(*this, ClubDetailsViewControllerTestApi(*page).photoStrip()->subviews()[3]);
    settle();
    auto viewer = topScreenAs<ClubImgViewController>();
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(expectText("4/6"));
    const auto pager = ClubImgViewControllerTestApi(*viewer).pagingView();
    const double width = Window::screenSize().width;

    struct Case {
        const char* name;
        int fromX;
        int toX;
        int photo;  // from 1
    };
    // The cases run in order, each starting where the last one stopped. Drags of 240 or 260 points
    // turn a photo. The 150-point drag back from 100 to 250 falls short and stays on 5. A drag
    // past photo 6 stays on 6.
    const Case cases[] = {
        {"more than half a photo to the left", 300, 60, 5},
        {"less than half back", 100, 250, 5},
        {"more than half back", 60, 300, 4},
        {"on again", 300, 40, 5},
        {"to the last photo", 300, 40, 6},
        {"past the last photo", 300, 40, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(inWindow(WindowEvents::drag(c.fromX, 300, c.toX, 300)));
        EXPECT_EQ(pager->contentOffset().x, (c.photo - 1) * width) << "a whole photo";
        // currentPage counts from 0, so photo 5 is page 4.
        EXPECT_EQ(viewer->currentPage(), c.photo - 1);
        const std::string label = std::to_string(c.photo) + "/6";
        EXPECT_TRUE(expectText(label));
        // Every other label from 1/6 to 6/6 must be absent, so only one is shown.
        for (int other = 1; other <= 6; ++other) {
            if (other == c.photo)
                continue;
            EXPECT_FALSE(findText(std::to_string(other) + "/6")) << other;
        }
    }
}

// The home banner follows a held drag, its timer waiting meanwhile; let go, it
// turns past half a slide (around the ends too), else it slides back.
TEST_F(HomeWindowDragTest, TheBannerFollowsAHeldDragAndTurnsOnTheLift) {
    // Three slides are answered for the banner, so indexes run from 0 to 2 and wrap between those
    // ends.
    Value slides = Value::array();
    for (const char* name : {"春季联赛", "校园杯", "夏日赛"})
        slides.append(Value::dictionary({{"imgUrl", service().url("/pics/slide.png")},
                                         {"name", name},
                                         {"href", service().url("/pages/a")}}));
    service().answerJson("GET", "/v2/slides", slides);
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen);
    const auto banner = ClubViewControllerTestApi(*screen).banner();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->itemCount(), 3);
    // The drags run along the banner's vertical middle, rounded to a pixel.
    const int y = pixel(banner->frameInWindow().midY());
    banner->scrollToIndex(0);

    std::vector<SDL_Event> held{WindowEvents::button(SDL_MOUSEBUTTONDOWN, 300, y)};
    // Four moves take the pointer 100 points left, from 300 to 200.
    for (const auto& move : WindowEvents::moves(300, y, 200, y, 4))
        held.push_back(move);
    // Five seconds pass while the pointer is still held; the unchanged index shows the timer did
    // not turn meanwhile.
    ASSERT_NO_FATAL_FAILURE(inWindowFor(held, 5));
    EXPECT_TRUE(banner->isDragging());
    EXPECT_EQ(banner->slidesShift(), 100) << "the slides follow the finger";
    EXPECT_EQ(banner->currentIndex(), 0) << "the timer waits while it is held";
    // 100 points is under half a slide, so within 0.5 seconds of the lift the banner slides back
    // to index 0.
    ASSERT_NO_FATAL_FAILURE(inWindowFor({WindowEvents::button(SDL_MOUSEBUTTONUP, 200, y)}, 0.5));
    EXPECT_FALSE(banner->isDragging());
    EXPECT_EQ(banner->currentIndex(), 0) << "under half a slide: back";
    EXPECT_EQ(banner->slidesShift(), 0);

    struct Case {
        const char* name;
        int fromX;
        int toX;
        int slide;
    };
    // Starting from index 0: 200 points left gives 1, then 220 right gives 0. Another 220 right
    // wraps to 2, and 260 left wraps from 2 to 0. Then 200 left gives 1, and 100 left stays on 1.
    const Case cases[] = {
        {"to the next", 300, 100, 1},       {"back", 60, 280, 0},
        {"around the start", 60, 280, 2},   {"around the end", 300, 40, 0},
        {"to the next again", 300, 100, 1}, {"short of half", 300, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(inWindowFor(WindowEvents::drag(c.fromX, y, c.toX, y), 0.5));
        EXPECT_EQ(banner->currentIndex(), c.slide);
        EXPECT_EQ(banner->slidesShift(), 0) << "a whole slide";
    }
    // The timer turns a whole interval after the last lift.
    RunLoop::main().advance(1.4);
    EXPECT_EQ(banner->currentIndex(), 1);
    RunLoop::main().advance(0.2);
    EXPECT_EQ(banner->currentIndex(), 2);
}

}  // namespace
