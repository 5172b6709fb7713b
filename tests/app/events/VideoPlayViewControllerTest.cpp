/*
 * Tests the film player screen on the event tab's stack. The fixture serves a sample film from the
 * fake service, and each test pushes a VideoPlayViewController. The tests check layout, playback,
 * rotation and screen-lock rules, and closing at the film's end or by the back button. They also
 * check that the screen, its player view and any main-loop work are gone afterwards.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/AppState.h"
#include "app/MainViewController.h"
#include "events/EventViewController.h"
#include "events/VideoPlayViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/VideoPlayerView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/events/VideoPlayViewControllerTestApi.h"
#include "tests/platform/media/SampleFilm.h"
#include "tests/support/AppHarness.h"

namespace {

// Index of the event tab among the main tab bar's screens.
constexpr int kEventTab = 3;

// The app on the event tab with the sample film served by the fake service.
class VideoPlayViewControllerTest : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        // Only this path is answered, so any other film path has nothing to play.
        service().answer("GET", "/films/sample.mp4", 200, sample_film::bytes(), "video/mp4");
        launch();
        tabs()->setSelectedIndex(kEventTab);
        settle();
    }

    NavigationController& stack() {
        return static_cast<NavigationController&>(*tabs()->viewControllers().at(kEventTab));
    }

    // Pushes the player with the film as the film list does, and lets it start.
    std::shared_ptr<VideoPlayViewController> openPlayer(
        const std::string& path = "/films/sample.mp4") {
        auto player = makeScreen<VideoPlayViewController>();
        player->setVideoURL(service().url(path));
        stack().pushViewController(player, true);
        // Advancing one transition finishes the animated push before the loop runs.
        advance(ViewController::transitionDuration);
        RunLoop::main().settle(0);
        return player;
    }

    InterfaceOrientation orientation() const {
        return Application::shared().interfaceOrientation();
    }
};

TEST_F(VideoPlayViewControllerTest, ThePlayerSits16To9AtTheTopWithoutBarOrBackSwipe) {
    auto screen = openPlayer();
    auto player = VideoPlayViewControllerTestApi(*screen).playerView();
    ASSERT_TRUE(player);
    EXPECT_EQ(screen->view()->backgroundColor(), Color::white());
    EXPECT_TRUE(stack().isNavigationBarHidden());
    EXPECT_FALSE(stack().interactivePopGestureEnabled);
    EXPECT_EQ(player->superview(), screen->view().get());
    // 16:9 at full width: 375 × 0.5625 = 210.9375 points high.
    EXPECT_EQ(player->frame(), (Rect{0, 0, 375, 375 * 0.5625}));
    EXPECT_EQ(player->frameInWindow().origin, (Point{0, 0}));
    EXPECT_EQ(player->videoURL(), service().url("/films/sample.mp4"));
    EXPECT_EQ(player->state(), VideoPlayback::State::Playing);
    // The picture size reported once the sample film is playing.
    EXPECT_EQ(player->pictureSize(), (Size{750, 422}));
}

TEST_F(VideoPlayViewControllerTest, TheEndOfTheFilmClosesThePlayer) {
    auto screen = openPlayer();
    ASSERT_TRUE(tap("锁定"));
    EXPECT_TRUE(AppState::current()->isLockScreen);
    std::weak_ptr<VideoPlayViewController> weakScreen = screen;
    // Dropping the test's reference lets the expired check below prove the stack released the
    // screen.
    screen.reset();
    // 3.5 seconds runs past the sample film's end, and reaching the end clears the lock before the
    // pop.
    advance(3.5);
    EXPECT_FALSE(AppState::current()->isLockScreen);
    advance(ViewController::transitionDuration);
    EXPECT_TRUE(topScreenAs<EventViewController>());
    EXPECT_FALSE(stack().isNavigationBarHidden());
    EXPECT_TRUE(stack().interactivePopGestureEnabled) << "the list gets its back-swipe back";
    settle();
    EXPECT_TRUE(weakScreen.expired());
    // No main-loop work is left once the player is gone.
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(VideoPlayViewControllerTest, BackPopsMidFilmAndTheWorkerStops) {
    auto screen = openPlayer();
    advance(1);
    std::weak_ptr<VideoPlayerView> weakPlayer =
        VideoPlayViewControllerTestApi(*screen).playerView();
    // Both references are dropped or weak, so the back pop alone must free them.
    screen.reset();
    ASSERT_TRUE(tap("返回"));
    advance(ViewController::transitionDuration);
    EXPECT_TRUE(topScreenAs<EventViewController>());
    EXPECT_TRUE(weakPlayer.expired()) << "the player went with its screen";
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    settle();
    EXPECT_TRUE(topScreenAs<EventViewController>());
}

TEST_F(VideoPlayViewControllerTest, OnlyAnUnlockedPlayerOnTopTurns) {
    EXPECT_FALSE(driver().rotate("left")) << "the film list stays portrait";

    auto screen = openPlayer();
    ASSERT_TRUE(driver().rotate("left"));
    EXPECT_EQ(orientation(), InterfaceOrientation::LandscapeLeft);
    // Landscape turns the background black and makes the player full screen across the 667 × 375
    // window.
    EXPECT_EQ(screen->view()->backgroundColor(), Color::black());
    EXPECT_TRUE(VideoPlayViewControllerTestApi(*screen).playerView()->isFullScreen());
    EXPECT_EQ(VideoPlayViewControllerTestApi(*screen).playerView()->frameInWindow(),
              (Rect{0, 0, 667, 375}));

    ASSERT_TRUE(tap("锁定"));
    EXPECT_FALSE(driver().rotate("portrait")) << "locked: the orientation holds";
    EXPECT_FALSE(driver().rotate("right"));
    EXPECT_EQ(orientation(), InterfaceOrientation::LandscapeLeft);
    // Unlocking allows turns through both landscape sides back to portrait, restoring the white
    // background and the 16:9 frame.
    ASSERT_TRUE(tap("解锁"));
    ASSERT_TRUE(driver().rotate("right"));
    ASSERT_TRUE(driver().rotate("portrait"));
    EXPECT_EQ(screen->view()->backgroundColor(), Color::white());
    EXPECT_FALSE(VideoPlayViewControllerTestApi(*screen).playerView()->isFullScreen());
    EXPECT_EQ(VideoPlayViewControllerTestApi(*screen).playerView()->frame(),
              (Rect{0, 0, 375, 375 * 0.5625}));
}

TEST_F(VideoPlayViewControllerTest, BackInFullScreenTurnsToPortraitFirst) {
    auto screen = openPlayer();
    ASSERT_TRUE(driver().rotate("right"));
    // In landscape, the first back only returns to portrait and keeps the player on top; a second
    // back pops it.
    ASSERT_TRUE(tap("返回"));
    EXPECT_EQ(orientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(topScreen(), screen);
    ASSERT_TRUE(tap("返回"));
    advance(ViewController::transitionDuration);
    EXPECT_TRUE(topScreenAs<EventViewController>());
}

TEST_F(VideoPlayViewControllerTest, LeavingInLandscapeTurnsTheListBackToPortrait) {
    auto screen = openPlayer();
    ASSERT_TRUE(driver().rotate("left"));
    // An unanimated pop from landscape must leave the window portrait-sized, 375 × 667.
    stack().popViewController(false);
    EXPECT_EQ(orientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(Window::screenSize(), (Size{375, 667}));
    EXPECT_EQ(window()->frame(), (Rect{0, 0, 375, 667}));
}

TEST_F(VideoPlayViewControllerTest, AFilmThatCannotBePlayedSaysSoAndStays) {
    // The unanswered path gives the player nothing to play.
    auto screen = openPlayer("/films/missing.mp4");
    settle();
    EXPECT_TRUE(expectText("视频无法播放"));
    EXPECT_EQ(topScreen(), screen);
}

}  // namespace
