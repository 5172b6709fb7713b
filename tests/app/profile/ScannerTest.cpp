/*
 * Checks the QR scanner screen against a camera that shows PNG frames read from a folder, one per
 * frame interval of the run-loop clock. cameraSees rewrites that folder and points the camera
 * source at it, watch moves the clock on by whole frames, and openScanner pushes the scanner
 * without finishing the push. The tests cover a camera that cannot open, the scan line's sweep, an
 * address that opens a web page, other text shown as text, one read per appearance, and the timer
 * and session stopping on leaving. pagesPushed counts result pages on the stack by class name.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/CaptureSession.h"
#include "platform/foundation/CameraSource.h"
#include "platform/foundation/RunLoop.h"
#include "profile/CameraViewController.h"
#include "profile/WebCameraViewController.h"
#include "tests/app/profile/CameraViewControllerTestApi.h"
#include "tests/app/profile/ProfileScreenHarness.h"
#include "tests/app/profile/WebCameraViewControllerTestApi.h"
#include "tests/support/QrPictures.h"

// The camera sees the frames of a folder, one every CaptureSession::kFrameInterval.
class ScannerTest : public ProfileScreenHarness {
protected:
    // The frames folder lives under the test home and exists before any test points the camera at
    // it.
    void SetUp() override {
        ProfileScreenHarness::SetUp();
        m_frames = home() + "/frames";
        std::filesystem::create_directories(m_frames);
    }

    void cameraSees(const std::vector<ImagePtr>& frames) {
        // Removing the folder first drops the frames of an earlier call; files are named by their
        // index in the vector.
        std::filesystem::remove_all(m_frames);
        std::filesystem::create_directories(m_frames);
        for (std::size_t i = 0; i < frames.size(); ++i)
            ASSERT_TRUE(
                QrPictures::writePng(frames[i], m_frames + "/" + std::to_string(i) + ".png"));
        CameraSource::set(m_frames);
    }

    // Lets the camera show its frames once more.
    void watch(int frames) {
        // Each advance covers one frame interval; runPending then runs the work the last frame
        // queued, so watch(2) shows a blank frame and then a coded one.
        for (int i = 0; i < frames; ++i)
            advance(CaptureSession::kFrameInterval);
        runPending();
    }

    // Pushes the scanner and lets its push begin: it has appeared, no frame has come.
    std::shared_ptr<CameraViewController> openScanner() {
        // Unlike push, this neither advances time nor answers requests, so the push animation is
        // still running and no frame has arrived yet.
        auto scanner = makeScreen<CameraViewController>();
        scanner->setHidesBottomBarWhenPushed(true);
        stack().pushViewController(scanner, true);
        runPending();
        return scanner;
    }

    std::size_t pagesPushed() const {
        std::size_t pages = 0;
        // stack() is non-const, hence the const_cast; counting by class name shows a second result
        // page as a count of 2.
        for (const auto& screen : const_cast<ScannerTest*>(this)->stack().viewControllers())
            pages += screen->className() == "WebCameraViewController" ? 1 : 0;
        return pages;
    }

    std::string m_frames;
};

TEST_F(ScannerTest, ACameraThatCannotOpenLeavesThenSaysWhy) {
    for (const auto& source :
         {std::optional<std::string>("denied"), std::optional<std::string>()}) {
        SCOPED_TRACE(source.value_or("no camera"));
        // Both a refused camera ("denied") and no source at all must end in the same alert.
        CameraSource::set(source);
        // A weak pointer lets the test check that the scanner is destroyed once it has been left.
        std::weak_ptr<CameraViewController> scanner = openScanner();
        EXPECT_TRUE(alerts().empty()) << "the alert waits for the pop";
        // Two transition durations cover the push finishing and the pop that follows; only then
        // does the alert show.
        advance(2 * ViewController::transitionDuration);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), "提示");
        EXPECT_EQ(alerts()[0]->message(), CameraViewController::kCameraRefused);
        EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_EQ(stack().viewControllers().size(), 1u);
        EXPECT_EQ(stack().lastChange()->kind, NavigationController::StackChange::Kind::Pop);
        EXPECT_TRUE(stack().lastChange()->animated);
        // Leaving must leave no capture session running, before the alert is even dismissed.
        EXPECT_EQ(CaptureSession::runningSessionCount(), 0u);
        ASSERT_TRUE(tap("确定"));
        settle();
        EXPECT_TRUE(alerts().empty());
        EXPECT_TRUE(scanner.expired());
    }
}

TEST_F(ScannerTest, TheScanLineSweepsDownAndBack) {
    cameraSees({QrPictures::blank()});
    auto scanner = makeScreen<CameraViewController>();
    scanner->view();
    EXPECT_EQ(scanner->title(), "二维码扫描");
    const Size screen = Window::screenSize();
    // The line starts 230 points above the screen's centre, 280 wide, 2 high and centred
    // horizontally; on an 800-point-high screen, for example, top is 170.
    const double top = screen.height / 2 - 230;
    EXPECT_EQ(CameraViewControllerTestApi(*scanner).scanLine()->frame(),
              (Rect{screen.width / 2 - 140, top, 280, 2}));
    EXPECT_TRUE(CameraViewControllerTestApi(*scanner).isAnimating());

    // One timer tick moves the line down 2 points.
    advance(CameraViewController::kTick);
    EXPECT_EQ(CameraViewControllerTestApi(*scanner).scanLine()->frame().origin.y, top + 2)
        << "the timer moves it";
    // At 2 points per tick, the line reaches top + 260 at tick 130 and turns back, reaches top
    // again at tick 260 and turns down again.
    const struct {
        int tick;
        double y;
    } marks[] = {{129, top + 258}, {130, top + 260}, {131, top + 258},
                 {259, top + 2},   {260, top},       {261, top + 2}};
    // tick counts the moves made so far, starting with the timer's one above; animation() is then
    // called directly, once per tick, without moving the clock.
    int tick = 1;
    for (const auto& mark : marks) {
        while (tick < mark.tick) {
            scanner->animation();
            ++tick;
        }
        EXPECT_EQ(CameraViewControllerTestApi(*scanner).scanLine()->frame().origin.y, mark.y)
            << "tick " << mark.tick;
        EXPECT_EQ(CameraViewControllerTestApi(*scanner).scanLine()->frame().size, (Size{280, 2}));
    }
}

TEST_F(ScannerTest, AWebAddressOpensItsPageAndStopsTheScanner) {
    // The page is served by the test service, so the scanned address can really load.
    service().answer("GET", "/qr-page", 200, "<html><body><p>扫到的页面</p></body></html>",
                     "text/html");
    const std::string address = service().url("/qr-page");
    // A blank frame comes first, so the code is found only on the second frame.
    cameraSees({QrPictures::blank(), QrPictures::withCode(address)});
    auto scanner = openScanner();
    auto session = CameraViewControllerTestApi(*scanner).session();
    ASSERT_TRUE(session && session->isRunning());
    auto preview = CameraViewControllerTestApi(*scanner).previewLayer();
    const Size screen = Window::screenSize();
    // The preview is a 260-point square, 130 points left of the centre and 230 above it.
    EXPECT_EQ(preview->frame(), (Rect{screen.width / 2 - 130, screen.height / 2 - 230, 260, 260}));
    EXPECT_EQ(preview->videoGravity(), VideoGravity::ResizeAspectFill);
    EXPECT_EQ(scanner->view()->subviews().front(), preview) << "beneath the frame and the line";

    // After two frames the page is already pushed, and the session and the line have stopped
    // before settling.
    watch(2);
    auto page = topScreenAs<WebCameraViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlStr(), address);
    EXPECT_FALSE(session->isRunning());
    EXPECT_FALSE(CameraViewControllerTestApi(*scanner).isAnimating());
    // The line's position is kept so the test can check that it does not move while the page
    // shows.
    const double lineY = CameraViewControllerTestApi(*scanner).scanLine()->frame().origin.y;
    settle();
    EXPECT_EQ(WebCameraViewControllerTestApi(*page).webView()->requestedURL(), address);
    EXPECT_EQ(WebCameraViewControllerTestApi(*page).webView()->frame(),
              (Rect{0, 0, screen.width, screen.height}));
    EXPECT_EQ(page->title(), "");
    EXPECT_TRUE(expectText("扫到的页面"));
    EXPECT_EQ(CameraViewControllerTestApi(*scanner).scanLine()->frame().origin.y, lineY);
}

TEST_F(ScannerTest, OtherTextIsShownNotOpened) {
    // Plain text and addresses with other schemes are all shown in the page as text, with no URL
    // requested.
    for (const std::string text : {"战队邀请 <7>", "javascript:alert(1)", "file:///etc/passwd"}) {
        SCOPED_TRACE(text);
        cameraSees({QrPictures::withCode(text)});
        openScanner();
        watch(1);
        // The extra transition lets the page's push finish before it is looked up.
        advance(ViewController::transitionDuration);
        auto page = topScreenAs<WebCameraViewController>();
        ASSERT_TRUE(page);
        settle();
        EXPECT_TRUE(WebCameraViewControllerTestApi(*page).webView()->requestedURL().empty());
        EXPECT_TRUE(expectText(text));
        // Popping to the root without animation gives each text a fresh stack.
        stack().popToRootViewController(false);
        settle();
    }
}

TEST_F(ScannerTest, NoSecondReadUntilTheScannerAppearsAgain) {
    cameraSees({QrPictures::withCode("第一个")});
    auto scanner = openScanner();
    watch(1);
    EXPECT_EQ(pagesPushed(), 1u);
    // Twenty more frames of the same code push no second page.
    watch(20);
    advance(ViewController::transitionDuration);
    EXPECT_EQ(pagesPushed(), 1u);

    // Going back makes the scanner appear again: the session restarts, but the line animation
    // stays stopped.
    ASSERT_TRUE(back());
    runPending();
    ASSERT_EQ(topScreen(), scanner);
    ASSERT_TRUE(CameraViewControllerTestApi(*scanner).session()->isRunning()) << "scanning again";
    EXPECT_FALSE(CameraViewControllerTestApi(*scanner).isAnimating())
        << "the line stays where it stopped";
    watch(1);
    advance(ViewController::transitionDuration);
    // The first page was popped, so this single page comes from a new read after the scanner
    // reappeared.
    EXPECT_EQ(pagesPushed(), 1u);
    EXPECT_EQ(topScreen()->className(), "WebCameraViewController");
}

TEST_F(ScannerTest, LeavingStopsTheTimerAndTheCamera) {
    cameraSees({QrPictures::blank()});
    std::weak_ptr<CameraViewController> scanner = openScanner();
    watch(3);
    EXPECT_EQ(CaptureSession::runningSessionCount(), 1u);
    // The timer count is taken while the scan timer runs; it must drop after leaving, and the
    // scanner must be freed.
    const std::size_t timers = RunLoop::main().timerCount();
    ASSERT_TRUE(back());
    settle();
    EXPECT_TRUE(scanner.expired());
    EXPECT_EQ(CaptureSession::runningSessionCount(), 0u);
    EXPECT_LT(RunLoop::main().timerCount(), timers);
}
