/*
 * Tests VideoPlayerView inside a full application set up for each test: PlayerTestDelegate records
 * lock calls, TurningScreen decides whether the screen may turn, and the player is pinned to the
 * top of a 375 x 667 window with a 16:9 height. Time moves only on RunLoop's manual clock, through
 * settle and advance, so pictures, elapsed time, fading bars and the film's end happen at explicit
 * steps. The film comes over loopback from a FakeWebService, and RecordingOutput can stand in for
 * the sound device through AudioOutput::setMaker. TearDown clears that maker and drops the player,
 * window and screen before resetting the platform.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/host/UiDriver.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/VideoPlayerView.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/media/SampleFilm.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/LargeFilms.h"
#include "tests/support/LargePictures.h"

namespace {

using State = VideoPlayback::State;

// Records what the player tells the application delegate.
class PlayerTestDelegate : public ApplicationDelegate {
public:
    bool application_didFinishLaunchingWithOptions(const Value&) override { return true; }
    // Returns no window; the fixture builds its own.
    std::shared_ptr<Window> window() const override { return nullptr; }
    // Appends on every call, so tests compare the whole sequence of locks and unlocks.
    void setIsLockScreen(bool locked) override { lockCalls.push_back(locked); }
    std::vector<bool> lockCalls;
};

// What reached the sound device, and whether it plays.
struct SoundHeard {
    // The sum of every count passed to queue.
    std::size_t samples = 0;
    // Starts paused until the player calls setPaused(false).
    bool paused = true;
};

// Stands in for the machine's sound device: queued sound plays while not paused.
class RecordingOutput : public AudioOutput {
public:
    explicit RecordingOutput(std::shared_ptr<SoundHeard> heard) : m_heard(std::move(heard)) {}
    // Fixed at 48000 Hz stereo, whatever the film carries.
    int rate() const override { return 48000; }
    int channels() const override { return 2; }
    void queue(const std::int16_t*, std::size_t count) override { m_heard->samples += count; }
    // Always reports zero queued seconds.
    double queuedSeconds() const override { return 0; }
    void setPaused(bool paused) override { m_heard->paused = paused; }
    void clear() override {}

private:
    std::shared_ptr<SoundHeard> m_heard;
};

// A screen that may turn while `turns` says so.
class TurningScreen : public ViewController {
public:
    bool turns = true;
    bool shouldAutorotate() const override { return turns; }
    unsigned supportedInterfaceOrientations() const override { return turns ? 26 : 2; }
};

// A player at the top of a screen in a 375 x 667 window, on the manual clock, with
// the sample film served from loopback.
class VideoPlayerViewTest : public ::testing::Test {
protected:
    // resetAll runs first so no state from an earlier test carries over; the delegate class has to
    // be registered before launch can name it.
    void SetUp() override {
        PlatformReset::resetAll();
        Application::registerDelegateClass("PlayerTestDelegate",
                                           [] { return std::make_shared<PlayerTestDelegate>(); });
        ASSERT_TRUE(Application::shared().launch("PlayerTestDelegate"));
        delegate = Application::shared().delegateAs<PlayerTestDelegate>();
        window = make<Window>(Rect{0, 0, 375, 667});
        screen = std::make_shared<TurningScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        player = VideoPlayerView::videoPlayerView();
        player->addConstraint(LayoutConstraint::pin(LayoutAttribute::Left));
        player->addConstraint(LayoutConstraint::pin(LayoutAttribute::Top));
        player->addConstraint(LayoutConstraint::pin(LayoutAttribute::Right));
        // Height is 0.5625 times width, so the 375-point width gives 210.9375, the portrait frame
        // the tests expect.
        player->addConstraint(
            LayoutConstraint::ratio(LayoutAttribute::Height, LayoutAttribute::Width, 0.5625, 750));
        screen->view()->addSubview(player);
        // goBacks counts calls to the go-back block, so tests can check it runs once or not at
        // all.
        player->setGoBackBlock([this] { ++goBacks; });
        service.answer("GET", "/films/sample.mp4", 200, sample_film::bytes(), "video/mp4");
    }

    void TearDown() override {
        // Clears any RecordingOutput maker a test set, so it does not reach the next test.
        AudioOutput::setMaker(nullptr);
        player.reset();
        window.reset();
        screen.reset();
        PlatformReset::resetAll();
    }

    // Opens the film and lets the worker bring the first picture.
    void open(const std::string& path = "/films/sample.mp4") {
        player->setVideoURL(service.url(path));
        RunLoop::main().settle(0);
    }
    void advance(double seconds) { RunLoop::main().advance(seconds); }
    // Other when no picture is shown yet.
    sample_film::Band band() const {
        const VideoPicture* picture = pictureShown();
        return picture ? sample_film::bandOf(*picture) : sample_film::Band::Other;
    }
    const VideoPicture* pictureShown() const;
    bool tap(const std::string& text) { return driver.tapText(text); }
    bool shows(const std::string& text) const { return driver.findByText(text) != nullptr; }

    FakeWebService service;
    UiDriver driver;
    std::shared_ptr<PlayerTestDelegate> delegate;
    std::shared_ptr<Window> window;
    std::shared_ptr<TurningScreen> screen;
    std::shared_ptr<VideoPlayerView> player;
    int goBacks = 0;
};

// The player paints its picture; read the band from a paint of the window.
const VideoPicture* VideoPlayerViewTest::pictureShown() const {
    return player->shownPicture();
}

TEST_F(VideoPlayerViewTest, TheFirstPictureShowsAtTheViewsPixelSize) {
    // Layout alone fixes the frame, before any film is set.
    EXPECT_EQ(player->frame(), (Rect{0, 0, 375, 375 * 0.5625}));
    player->setVideoURL(service.url("/films/sample.mp4"));
    // Right after setVideoURL, before the run loop settles, the player shows the loading state and
    // its notice.
    EXPECT_EQ(player->state(), State::Loading);
    EXPECT_EQ(player->notice(), "正在加载...");
    RunLoop::main().settle(0);

    EXPECT_EQ(player->state(), State::Playing);
    EXPECT_EQ(player->notice(), "");
    // Twice the point size here: 375 x 210.9375 points becomes 750 x 422 pixels, with the height
    // rounded.
    EXPECT_EQ(player->pictureSize(), (Size{750, 422}));
    EXPECT_EQ(band(), sample_film::Band::Red);
    // The elapsed time and the 3 s length of the film.
    EXPECT_TRUE(shows("00:00"));
    EXPECT_TRUE(shows("00:03"));
    EXPECT_TRUE(shows("暂停"));
}

TEST_F(VideoPlayerViewTest, PicturesAndElapsedTimeFollowTheClock) {
    open();
    // At 0.5 s the picture is still in the first second; 1.2 s falls in the second and 2.2 s in
    // the third.
    advance(0.5);
    EXPECT_EQ(band(), sample_film::Band::Red);
    advance(0.7);
    EXPECT_EQ(band(), sample_film::Band::Green);
    // Elapsed time follows the manual clock exactly, with no drift.
    EXPECT_NEAR(player->currentTime(), 1.2, 1e-6);
    EXPECT_TRUE(shows("00:01"));
    advance(1.0);
    EXPECT_EQ(band(), sample_film::Band::Blue);
    EXPECT_TRUE(shows("00:02"));
    EXPECT_EQ(goBacks, 0);
}

TEST_F(VideoPlayerViewTest, PauseHoldsThePictureAndPlayGoesOn) {
    open();
    advance(0.4);
    ASSERT_TRUE(tap("暂停"));
    EXPECT_EQ(player->state(), State::Paused);
    // Five seconds of clock while paused move neither the picture nor the time, so playing on from
    // 0.4 s reaches 1.2 s after 0.8 s.
    advance(5);
    EXPECT_EQ(band(), sample_film::Band::Red);
    EXPECT_NEAR(player->currentTime(), 0.4, 1e-6);
    player->play();
    EXPECT_EQ(player->state(), State::Playing);
    advance(0.8);
    EXPECT_EQ(band(), sample_film::Band::Green);
    EXPECT_NEAR(player->currentTime(), 1.2, 1e-6);
}

TEST_F(VideoPlayerViewTest, PauseStopsTheSoundAndPlayBringsItBack) {
    auto heard = std::make_shared<SoundHeard>();
    // The maker must be set before open so the player builds RecordingOutput instead of a real
    // device.
    AudioOutput::setMaker([heard] { return std::make_unique<RecordingOutput>(heard); });
    open();
    advance(0.4);
    EXPECT_FALSE(heard->paused);
    EXPECT_GT(heard->samples, 0u);

    ASSERT_TRUE(tap("暂停"));
    EXPECT_TRUE(heard->paused) << "what was queued stops playing";
    // The count at the moment of pausing; it must not grow until play.
    const std::size_t queued = heard->samples;
    advance(5);
    EXPECT_TRUE(heard->paused);
    EXPECT_EQ(heard->samples, queued) << "no sound is sent while paused";

    player->play();
    EXPECT_FALSE(heard->paused);
    advance(0.8);
    EXPECT_GT(heard->samples, queued);
}

TEST_F(VideoPlayerViewTest, TheEndOfTheFilmUnlocksAndGoesBackOnce) {
    open();
    ASSERT_TRUE(tap("锁定"));
    EXPECT_TRUE(player->isLocked());
    EXPECT_EQ(delegate->lockCalls, (std::vector<bool>{true}));
    // 2.9 s is still before the 3 s end; 0.2 s more passes it.
    advance(2.9);
    EXPECT_EQ(goBacks, 0);
    advance(0.2);
    // Reaching the end unlocks once and goes back once; settling afterwards shows no second call
    // and no leftover work.
    EXPECT_EQ(player->state(), State::Ended);
    EXPECT_EQ(goBacks, 1);
    EXPECT_FALSE(player->isLocked());
    EXPECT_EQ(delegate->lockCalls, (std::vector<bool>{true, false}));
    RunLoop::main().settle();
    EXPECT_EQ(goBacks, 1);
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(VideoPlayerViewTest, BackUnlocksWhileLockedAndGoesBackOtherwise) {
    open();
    ASSERT_TRUE(tap("锁定"));
    EXPECT_FALSE(shows("暂停")) << "locked: the bottom bar hides";
    // While locked, back only unlocks; a second back goes back.
    ASSERT_TRUE(tap("返回"));
    EXPECT_EQ(goBacks, 0);
    EXPECT_FALSE(player->isLocked());
    EXPECT_EQ(delegate->lockCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(shows("暂停"));
    ASSERT_TRUE(tap("返回"));
    EXPECT_EQ(goBacks, 1);
}

TEST_F(VideoPlayerViewTest, TheBarsFadeAfterAWhileAndATapBringsThemBack) {
    open();
    // Just before kFadeDelay the bars still show; after the delay and the fade they are hidden.
    advance(VideoPlayerView::kFadeDelay - 0.1);
    EXPECT_TRUE(player->areControlsShown());
    advance(0.1 + VideoPlayerView::kFadeDuration);
    EXPECT_FALSE(player->areControlsShown());
    EXPECT_FALSE(tap("返回")) << "faded bars take no taps";
    // A tap inside the player's top area brings the bars back over one fade duration.
    window->tapAt({187, 100});
    advance(VideoPlayerView::kFadeDuration);
    EXPECT_TRUE(player->areControlsShown());
    EXPECT_TRUE(shows("返回"));

    // With the automatic fade cancelled, the bars stay through three delays.
    player->cancelAutoFadeOutControlBar();
    advance(VideoPlayerView::kFadeDelay * 3);
    EXPECT_TRUE(player->areControlsShown());
}

TEST_F(VideoPlayerViewTest, FilmsThatCannotBeOpenedShowTheFailure) {
    // 3000 bytes cut the film short, and the two giant films exceed the pixel budget either openly
    // or only inside.
    service.answer("GET", "/films/cut.mp4", 200, sample_film::bytes().substr(0, 3000), "video/mp4");
    service.answer("GET", "/films/giant.avi", 200,
                   large_films::mjpegAvi(16000, 16000, large_pictures::blackJpeg(16000, 16000), 3),
                   "video/x-msvideo");
    service.answer("GET", "/films/giant-inside.avi", 200,
                   large_films::mjpegAvi(320, 180, large_pictures::blackJpeg(16000, 16000), 3),
                   "video/x-msvideo");
    const struct {
        const char* why;
        std::string url;
    } cases[] = {
        {"404", service.url("/films/missing.mp4")},
        {"cut short", service.url("/films/cut.mp4")},
        {"pictures past the pixel budget", service.url("/films/giant.avi")},
        {"pictures past the pixel budget in a smaller film",
         service.url("/films/giant-inside.avi")},
        {"not http", "ftp://127.0.0.1/films/sample.mp4"},
        {"no URL", ""},
    };
    for (const auto& c : cases) {
        // The same player is reused for each case; each failure must leave Failed with its notice,
        // no go-back call and no work in flight.
        player->setVideoURL(c.url);
        RunLoop::main().settle();
        EXPECT_EQ(player->state(), State::Failed) << c.why;
        EXPECT_EQ(player->notice(), "视频无法播放") << c.why;
        EXPECT_TRUE(shows("视频无法播放")) << c.why;
        EXPECT_EQ(goBacks, 0) << c.why;
        EXPECT_EQ(RunLoop::main().workInFlight(), 0) << c.why;
    }
    // The back control still works after a failure.
    ASSERT_TRUE(tap("返回"));
    EXPECT_EQ(goBacks, 1);
}

TEST_F(VideoPlayerViewTest, TheViewGoingAwayStopsTheWorkerWithNoLateCallback) {
    open();
    advance(1);
    player->removeFromSuperview();
    player.reset();  // joins the worker
    // Destroying the player leaves no work in flight, and the settle that follows brings no
    // go-back or lock calls.
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    RunLoop::main().settle();
    EXPECT_EQ(goBacks, 0);
    EXPECT_EQ(delegate->lockCalls.size(), 0u);
}

TEST_F(VideoPlayerViewTest, TheViewGoingAwayWhileTheFilmIsStillOpeningReturnsAtOnce) {
    // hold keeps the request unanswered, so the player is still opening when it is destroyed.
    service.hold("GET", "/films/sample.mp4");
    player->setVideoURL(service.url("/films/sample.mp4"));
    ASSERT_TRUE(service.waitForRequests("GET", "/films/sample.mp4"));
    const auto start = std::chrono::steady_clock::now();
    player->removeFromSuperview();
    player.reset();
    // Destroying must return within 2 s rather than wait for the held request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Releasing the request afterwards checks that no late callback reaches the test.
    service.release("GET", "/films/sample.mp4");
    RunLoop::main().settle();
    EXPECT_EQ(goBacks, 0);
}

TEST_F(VideoPlayerViewTest, LandscapeFillsTheWindowAndBackTurnsToPortrait) {
    open();
    ASSERT_TRUE(Application::shared().deviceDidRotate(InterfaceOrientation::LandscapeRight));
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_EQ(player->superview(), window.get());
    // Full screen moves the player onto the window at 667 x 375 points.
    EXPECT_EQ(player->frame(), (Rect{0, 0, 667, 375}));
    advance(0.5);  // past the pictures decoded before the turn
    // 750 pixels high times 16 / 9 is 1333.3, so the width is 1333.
    EXPECT_EQ(player->pictureSize(), (Size{1333, 750})) << "16:9 inside 1334 x 750 pixels";

    // In full screen, back turns to portrait and puts the player back in the screen's view instead
    // of going back.
    ASSERT_TRUE(tap("返回"));
    EXPECT_EQ(goBacks, 0);
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_FALSE(player->isFullScreen());
    EXPECT_EQ(player->superview(), screen->view().get());
    EXPECT_EQ(player->frame(), (Rect{0, 0, 375, 375 * 0.5625}));
}

TEST_F(VideoPlayerViewTest, TheFullScreenControlTurnsOnlyWhenTheScreenMayTurn) {
    open();
    // While turns is false, the full-screen control leaves the player as it is.
    screen->turns = false;
    ASSERT_TRUE(tap("全屏"));
    EXPECT_FALSE(player->isFullScreen());
    screen->turns = true;
    ASSERT_TRUE(tap("全屏"));
    EXPECT_TRUE(player->isFullScreen());
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::LandscapeRight);
    ASSERT_TRUE(tap("退出全屏"));
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::Portrait);
}

TEST_F(VideoPlayerViewTest, TheEndInFullScreenTurnsBackBeforeGoingBack) {
    open();
    ASSERT_TRUE(Application::shared().deviceDidRotate(InterfaceOrientation::LandscapeLeft));
    // 3.5 s passes the 3 s end: the player turns back to portrait and leaves full screen, and goes
    // back only once.
    advance(3.5);
    EXPECT_EQ(goBacks, 1);
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_FALSE(player->isFullScreen());
}

}  // namespace
