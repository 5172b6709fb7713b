#include <SDL.h>
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/foundation/PropertyList.h"
#include "platform/host/ApplicationMain.h"
#include "platform/host/StatusBar.h"
#include "platform/host/UiDriver.h"
#include "platform/host/WindowModule.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextView.h"
#include "platform/widgets/SlideBanner.h"
#include "tests/platform/host/AppProgram.h"
#include "tests/platform/host/HostTestApp.h"
#include "tests/platform/host/MappedWindowWatch.h"
#include "tests/support/FakeWebService.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowEvents.h"

extern char** environ;

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";

// A private X server on a free display of :90..:99, local connections only. It
// reports its display number on a pipe once it takes connections, so no waiting.
// It never resets: by default the server resets when its last client leaves and
// drops a client that connects meanwhile, which a busy machine makes likely when a
// test opens the window again straight after closing it.
class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer() { stop(); }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool start() {
        for (int number = 90; number <= 99; ++number) {
            const std::string n = std::to_string(number);
            if (access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0 ||
                access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0) {
                continue;
            }
            if (launch(number))
                return true;
        }
        return false;
    }
    const std::string& display() const { return m_display; }

    void stop() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    bool launch(int number) {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const std::string display = ":" + std::to_string(number);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {kXvfb,  display.c_str(), "-nolisten", "tcp",        "-screen",
                              "0",    "800x600x24",    "-noreset",  "-displayfd", fd.c_str(),
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, kXvfb, &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return false;
        }
        // The server writes "N\n" when ready, or exits (end of file) when it cannot start.
        std::string reply;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            reply += c;
        close(fds[0]);
        if (reply != std::to_string(number)) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return false;
        }
        m_pid = pid;
        m_display = display;
        return true;
    }

    pid_t m_pid = 0;
    std::string m_display;
};

// A virtual X display for the test, with the platform reset around it.
class WindowHostHarness : public ::testing::Test {
public:
    void SetUp() override {
        if (access(kXvfb, X_OK) != 0)
            GTEST_SKIP() << "no Xvfb";
        ASSERT_TRUE(xvfb.start());
        PlatformReset::resetAll();
        hosttest::registerApp();
    }
    void TearDown() override { PlatformReset::resetAll(); }

    XvfbServer xvfb;
    TempDir dir;
};

class WindowHostTest : public WindowHostHarness {};

TEST_F(WindowHostTest, ShowsTheAppAndWritesTheLastFrameReadBackFromTheWindow) {
    ScopedEnv display("DISPLAY", xvfb.display());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const std::string shot = dir.file("frame.png");
    std::vector<std::string> args = {"zantor",   "--home", dir.file("home"), "--screen", "160x120",
                                     "--frames", "3",      "--shot",         shot};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    ASSERT_EQ(ApplicationMain(static_cast<int>(argv.size()), argv.data(), hosttest::kDelegateClass),
              0);

    cairo_surface_t* frame = cairo_image_surface_create_from_png(shot.c_str());
    ASSERT_EQ(cairo_surface_status(frame), CAIRO_STATUS_SUCCESS);
    // The display has room for twice the screen, so the window has 2 pixels a point.
    EXPECT_EQ(cairo_image_surface_get_width(frame), 320);
    EXPECT_EQ(cairo_image_surface_get_height(frame), 240);
    cairo_surface_flush(frame);
    const unsigned char* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    std::set<std::uint32_t> colours;
    bool sawWhite = false;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            colours.insert(pixel & 0xffffff);
            sawWhite = sawWhite || (pixel & 0xffffff) == 0xffffff;
        }
    }
    cairo_surface_destroy(frame);
    EXPECT_TRUE(sawWhite) << "the window's white background is not in the frame";
    EXPECT_GT(colours.size(), 3u) << "the frame is blank";
}

// The app's own program loads the window module beside it and draws into the window.
TEST_F(WindowHostTest, TheAppProgramOpensItsWindowThroughTheModule) {
    FakeWebService service;
    const std::string shot = dir.file("program.png");
    const AppProgramRun run = runAppProgram(
        {"--home", dir.file("home"), "--service", service.baseUrl(), "--location", "off", "--chat",
         "127.0.0.1:1", "--screen", "160x120", "--frames", "2", "--shot", shot},
        {"DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=x11"}, dir.file("errors.txt"));
    ASSERT_EQ(run.status, 0) << run.errors;
    cairo_surface_t* frame = cairo_image_surface_create_from_png(shot.c_str());
    EXPECT_EQ(cairo_surface_status(frame), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(frame), 320);
    cairo_surface_destroy(frame);
}

// The app ends with its display: the X server gone under it, the program ends by
// itself (not killed by a signal, nor left waiting on the display), keeping what it
// stored. The launch stored the guide as seen a moment before: it reaches the disk.
TEST_F(WindowHostTest, TheAppEndsByItselfWhenItsDisplayGoesKeepingWhatItStored) {
    FakeWebService service;
    const std::string errors = dir.file("errors.txt");
    const std::string home = dir.file("home");
    std::optional<MappedWindowWatch> watch(std::in_place, xvfb.display());
    ASSERT_TRUE(watch->connected());
    const pid_t app = startAppProgram({"--home", home, "--service", service.baseUrl(), "--location",
                                       "off", "--chat", "127.0.0.1:1", "--screen", "160x120"},
                                      {"DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=x11"}, errors);
    ASSERT_GT(app, 0);
    const bool shown = watch->waitForAWindow(60);
    watch.reset();  // the watch's own connection goes before the server
    xvfb.stop();
    // A bound to fail by, not a wait: the app ends as soon as it hears.
    const AppProgramRun run = finishAppProgram(app, errors, 30);
    ASSERT_TRUE(shown) << run.errors;
    EXPECT_FALSE(run.stillRunning) << "it went on waiting on the display";
    EXPECT_EQ(run.signal, 0) << run.errors;
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("the display is gone"), std::string::npos) << run.errors;
    const Value stored = PropertyList::read(home + "/Library/Preferences/defaults.plist");
    EXPECT_FALSE(stored["version"].text().empty()) << stored.toJson();
}

// Input reaches the app as a user's would. The app runs on the manual clock here,
// so what the input set off is settled afterwards.
class WindowInputHarness : public WindowHostHarness {
public:
    void SetUp() override {
        WindowHostHarness::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        display.emplace("DISPLAY", xvfb.display());
        events.emplace("x11");
        ASSERT_TRUE(events->started()) << SDL_GetError();
        ASSERT_TRUE(Application::shared().launch(hosttest::kDelegateClass));
        RunLoop::main().settle();
    }
    void TearDown() override {
        WindowHostHarness::TearDown();
        events.reset();
    }

    // Runs the host for a frame with the events queued first, then what they set off.
    void runWith(std::vector<SDL_Event> queued) {
        ASSERT_NO_FATAL_FAILURE(WindowEvents::run(std::move(queued)));
        RunLoop::main().settle();
    }
    static std::vector<SDL_Event> drag(int x1, int y1, int x2, int y2) {
        return WindowEvents::drag(x1, y1, x2, y2);
    }
    static std::vector<SDL_Event> click(int x, int y) { return WindowEvents::click(x, y); }
    static SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        return WindowEvents::key(sym, mod);
    }
    static SDL_Event text(const char* typed) { return WindowEvents::text(typed); }
    static SDL_Event wheel(int x, int y, int notches) { return WindowEvents::wheel(x, y, notches); }
    // Runs the host until it quits, telling the hook how long it means to sleep
    // before each wait for events.
    static void runUntilQuit(std::function<void(int milliseconds)> beforeWait) {
        WindowOptions options;
        options.beforeWait = std::move(beforeWait);
        options.wallClockMs = WindowEvents::stillWallClock;
        ASSERT_EQ(WindowModule::run(options), 0);
    }
    static void quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    // Wakes the host from the sleep it meant to take (an event it ignores).
    static void wake() {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    }
    // Runs the host until it quits with the options' hooks, on the still wall clock
    // unless they bring their own.
    static void runHost(WindowOptions options) {
        if (!options.wallClockMs)
            options.wallClockMs = WindowEvents::stillWallClock;
        ASSERT_EQ(WindowModule::run(options), 0);
    }
    // The window the running host opened.
    static SDL_Window* hostWindow() {
        SDL_Window* window = nullptr;
        for (Uint32 id = 1; id < 64 && !window; ++id)
            window = SDL_GetWindowFromID(id);
        return window;
    }
    // The centre of a view in window pixels (one a point).
    static std::pair<int, int> centreOf(const View& view) {
        const Rect r = view.frameInWindow();
        return {static_cast<int>(r.midX()), static_cast<int>(r.midY())};
    }
    // A banner of three slides over the free strip under the list.
    std::shared_ptr<SlideBanner> addBanner() {
        auto banner = make<SlideBanner>(Rect{0, 545, 375, 70});
        banner->setAutoScroll(false);
        banner->setImageURLs({"slide-a", "slide-b", "slide-c"});
        home().view()->addSubview(banner);
        return banner;
    }
    hosttest::HomeScreen& home() {
        return *Application::shared().delegateAs<hosttest::AppDelegate>()->home;
    }
    std::string topTitle() { return Application::shared().keyWindow()->topScreen()->title(); }
    NavigationController& homeStack() { return *home().navigationController(); }

    std::optional<ScopedEnv> display;
    std::optional<WindowEvents> events;
};

class WindowInputTest : public WindowInputHarness {};

TEST_F(WindowInputTest, ClickTapsEscapeGoesBackKeysTypeAndTheWheelScrolls) {
    // 375x667 does not fit twice on the 800x600 display: one pixel a point.
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "Go"
    EXPECT_EQ(topTitle(), "Detail");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_ESCAPE)}));
    EXPECT_EQ(topTitle(), "Home");

    UiDriver ui;
    ASSERT_TRUE(ui.focus("Phone"));
    ASSERT_NO_FATAL_FAILURE(runWith({text("138"), text("9"), key(SDLK_BACKSPACE)}));
    EXPECT_TRUE(ui.expectText("138"));

    ASSERT_NO_FATAL_FAILURE(runWith({wheel(180, 400, -2)}));  // two notches down over the list
    EXPECT_GT(home().list->contentOffset().y, 0);
}

TEST_F(WindowInputTest, DragsOpenRowActionsScrollAndGoBackFromTheEdge) {
    ASSERT_NO_FATAL_FAILURE(runWith(drag(300, 400, 120, 402)));  // a row of the list, leftwards
    UiDriver ui;
    ASSERT_TRUE(ui.findByText("Delete"));
    ASSERT_NO_FATAL_FAILURE(runWith(click(355, 400)));
    EXPECT_EQ(home().deletedRows.size(), 1u);

    ASSERT_NO_FATAL_FAILURE(runWith(drag(180, 500, 180, 380)));
    EXPECT_GT(home().list->contentOffset().y, 100) << "the list follows the finger";

    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "Go"
    ASSERT_EQ(topTitle(), "Detail");
    ASSERT_NO_FATAL_FAILURE(runWith(drag(3, 300, 250, 310)));
    EXPECT_EQ(topTitle(), "Home");
}

TEST_F(WindowInputTest, TheListFollowsEachMoveWhileTheButtonIsHeldAndTheReleaseLetsItGo) {
    std::vector<SDL_Event> held{WindowEvents::button(SDL_MOUSEBUTTONDOWN, 180, 500)};
    for (const auto& move : WindowEvents::moves(180, 500, 180, 440, 3))
        held.push_back(move);
    ASSERT_NO_FATAL_FAILURE(runWith(held));
    EXPECT_TRUE(home().list->isDragging());
    EXPECT_EQ(home().list->contentOffset().y, 60);

    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::motion(180, 400)}));
    EXPECT_EQ(home().list->contentOffset().y, 100) << "each move moves it";
    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::motion(180, 300, false)}));
    EXPECT_EQ(home().list->contentOffset().y, 100) << "a move without the button does not";

    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::button(SDL_MOUSEBUTTONUP, 180, 400)}));
    EXPECT_FALSE(home().list->isDragging());
    EXPECT_EQ(home().list->contentOffset().y, 100) << "let go still: it rests there";
    EXPECT_TRUE(home().selectedRows.empty()) << "a drag selects no row";
}

// The back swipe follows the finger: the top screen moves with it over the screen
// below, which shows; the lift goes back past half the width or on a flick, else
// the top screen slides back.
TEST_F(WindowInputTest, TheTopScreenFollowsAHeldBackSwipeOverTheScreenBelow) {
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "Go"
    ASSERT_EQ(topTitle(), "Detail");
    const ViewPtr detail = homeStack().topViewController()->view();
    UiDriver ui;

    std::vector<SDL_Event> held{WindowEvents::button(SDL_MOUSEBUTTONDOWN, 3, 300)};
    for (const auto& move : WindowEvents::moves(3, 300, 150, 300, 3))
        held.push_back(move);
    ASSERT_NO_FATAL_FAILURE(runWith(held));
    EXPECT_EQ(detail->frameInWindow().x(), 147) << "the top screen follows the finger";
    EXPECT_TRUE(home().view()->window()) << "the screen below shows under it";
    EXPECT_TRUE(ui.expectText("Welcome"));
    EXPECT_TRUE(ui.expectText("Second page"));
    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::motion(120, 300)}));
    EXPECT_EQ(detail->frameInWindow().x(), 117) << "each move moves it";

    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::button(SDL_MOUSEBUTTONUP, 120, 300)}));
    EXPECT_EQ(topTitle(), "Detail") << "under half the width: it slides back";
    EXPECT_EQ(detail->frameInWindow().x(), 0);
    EXPECT_FALSE(home().view()->window());

    // A flick goes back however short: 97 points in a twentieth of a second.
    ASSERT_NO_FATAL_FAILURE(runWith(
        {WindowEvents::button(SDL_MOUSEBUTTONDOWN, 3, 300), WindowEvents::motion(60, 300)}));
    RunLoop::main().advance(0.05);
    ASSERT_NO_FATAL_FAILURE(runWith(
        {WindowEvents::motion(100, 300), WindowEvents::button(SDL_MOUSEBUTTONUP, 100, 300)}));
    EXPECT_EQ(topTitle(), "Home");

    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));
    ASSERT_EQ(topTitle(), "Detail");
    const ViewPtr again = homeStack().topViewController()->view();
    homeStack().interactivePopGestureEnabled = false;
    ASSERT_NO_FATAL_FAILURE(runWith(held));
    EXPECT_EQ(again->frameInWindow().x(), 0) << "a stack that forbids it does not move";
    EXPECT_FALSE(home().view()->window());
    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::button(SDL_MOUSEBUTTONUP, 300, 300)}));
    EXPECT_EQ(topTitle(), "Detail");

    homeStack().interactivePopGestureEnabled = true;
    ASSERT_NO_FATAL_FAILURE(runWith(held));
    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::motion(250, 300)}));
    EXPECT_EQ(again->frameInWindow().x(), 247);
    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::button(SDL_MOUSEBUTTONUP, 250, 300)}));
    EXPECT_EQ(topTitle(), "Home") << "past half the width it goes back";
    EXPECT_FALSE(again->window());
}

// A still app sleeps until an event, its next timer or the clock's next minute,
// instead of looking every frame.
TEST_F(WindowInputTest, AStillAppSleepsUntilSomethingIsDue) {
    std::vector<int> waits;
    ASSERT_NO_FATAL_FAILURE(runUntilQuit([&waits](int milliseconds) {
        waits.push_back(milliseconds);
        // Enough looks to tell; a long sleep is cut short by the quit.
        if (milliseconds >= 1000 || waits.size() >= 40)
            quit();
    }));
    ASSERT_FALSE(waits.empty());
    EXPECT_GE(waits.back(), 1000) << "it woke " << waits.size() << " times";

    // A timer due sooner wakes it then.
    RunLoop::main().schedule(0.05, [] {});
    waits.clear();
    ASSERT_NO_FATAL_FAILURE(runUntilQuit([&waits](int milliseconds) {
        waits.push_back(milliseconds);
        if (waits.size() >= 3)
            quit();
    }));
    EXPECT_NE(std::find(waits.begin(), waits.end(), 50), waits.end())
        << ::testing::PrintToString(waits);
}

// Work posted from another thread (an answer, a chat message) wakes the sleeping
// host at once.
TEST_F(WindowInputTest, WorkPostedFromAnotherThreadWakesTheSleepingHost) {
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false;
    bool missed = false;
    std::thread poster;
    ASSERT_NO_FATAL_FAILURE(runUntilQuit([&](int milliseconds) {
        if (milliseconds < 1000 || poster.joinable())
            return;
        // The host is about to sleep: post from another thread, and quit after a
        // while of real time if the work never ran.
        poster = std::thread([&] {
            RunLoop::main().dispatch([&] {
                std::lock_guard lock(mutex);
                ran = true;
                changed.notify_all();
                quit();
            });
            std::unique_lock lock(mutex);
            if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return ran; })) {
                missed = true;
                quit();
            }
        });
    }));
    if (poster.joinable())
        poster.join();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(missed) << "the posted work waited for something else to wake the host";
}

// Each piece of work posted from another thread wakes the host, however often it
// went back to sleep in between.
TEST_F(WindowInputTest, EveryPostFromAnotherThreadWakesTheHostAgain) {
    std::mutex mutex;
    std::condition_variable changed;
    int ran = 0;
    int posted = 0;
    bool missed = false;
    std::vector<std::thread> posters;
    constexpr int kPosts = 3;
    ASSERT_NO_FATAL_FAILURE(runUntilQuit([&](int milliseconds) {
        {
            std::lock_guard lock(mutex);
            // About to sleep after the last post ran: post the next.
            if (milliseconds < 1000 || posted != ran || posted == kPosts)
                return;
            ++posted;
        }
        posters.emplace_back([&] {
            RunLoop::main().dispatch([&] {
                std::lock_guard lock(mutex);
                ++ran;
                changed.notify_all();
                if (ran == kPosts)
                    quit();
            });
            std::unique_lock lock(mutex);
            const int mine = posted;
            if (!changed.wait_for(lock, std::chrono::seconds(5), [&] { return ran >= mine; })) {
                missed = true;
                quit();
            }
        });
    }));
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(ran, kPosts);
    EXPECT_FALSE(missed) << "post " << ran + 1 << " waited for something else to wake the host";
}

// The status bar's clock turns with the minute while nothing else moves.
TEST_F(WindowInputTest, AStillAppPaintsTheStatusBarAtTheNewMinute) {
    // A wall clock 30 ms before a minute, moved on as the host sleeps.
    std::int64_t wall = 28'000'000LL * 60'000 - 30;
    std::vector<std::vector<Rect>> frames;
    std::vector<int> waits;
    WindowOptions options;
    options.wallClockMs = [&] { return wall; };
    options.painted = [&](const std::vector<Rect>& areas) { frames.push_back(areas); };
    options.beforeWait = [&](int milliseconds) {
        waits.push_back(milliseconds);
        wall += milliseconds;
        if (frames.size() >= 2 || waits.size() >= 3)
            quit();
    };
    ASSERT_NO_FATAL_FAILURE(runHost(options));
    ASSERT_EQ(frames.size(), 2u) << ::testing::PrintToString(waits);
    EXPECT_LE(waits.at(1), 30) << "it slept past the minute";
    const std::vector<Rect> statusBar = {{0, 0, 375, StatusBar::kHeight}};
    EXPECT_EQ(frames[1], statusBar) << "the new minute repaints the clock, and only it";
}

// As on a phone, a screen takes no touches until its transition ends: a quick
// second click reaches nothing instead of the screen coming in.
TEST_F(WindowInputTest, ClicksDuringAPushOrPopReachNothing) {
    auto twice = click(70, 140);  // "Go", where the pushed screen has "More"
    for (const auto& e : click(70, 140))
        twice.push_back(e);
    ASSERT_NO_FATAL_FAILURE(runWith(twice));
    EXPECT_EQ(topTitle(), "Detail");
    EXPECT_EQ(homeStack().viewControllers().size(), 2u);

    // Once it has come in, it takes them.
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));
    EXPECT_EQ(topTitle(), "Detail more");

    const auto [x, y] = centreOf(*homeStack().navigationBar()->backButton());
    auto backTwice = click(x, y);
    for (const auto& e : click(x, y))
        backTwice.push_back(e);
    ASSERT_NO_FATAL_FAILURE(runWith(backTwice));
    EXPECT_EQ(topTitle(), "Detail") << "two quick clicks on the back button pop one screen";

    // Nor does a drag from the left edge during a push go back.
    ASSERT_NO_FATAL_FAILURE(runWith(click(x, y)));
    ASSERT_EQ(topTitle(), "Home");
    auto pushAndSwipe = click(70, 140);
    for (const auto& e : drag(3, 300, 300, 300))
        pushAndSwipe.push_back(e);
    ASSERT_NO_FATAL_FAILURE(runWith(pushAndSwipe));
    EXPECT_EQ(topTitle(), "Detail");
}

// A back swipe waits for a transition as taps do: a finger held at the left edge
// while the back key pops, then dragged right past half the width, moves no screen
// and pops no second one.
TEST_F(WindowInputTest, ABackSwipeCannotStartDuringAPop) {
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "Go"
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "More"
    ASSERT_EQ(topTitle(), "Detail more");
    const ViewPtr detail = homeStack().viewControllers().at(1)->view();
    std::vector<SDL_Event> held{WindowEvents::button(SDL_MOUSEBUTTONDOWN, 3, 300),
                                key(SDLK_ESCAPE)};
    for (const auto& move : WindowEvents::moves(3, 300, 250, 300, 3))
        held.push_back(move);
    ASSERT_NO_FATAL_FAILURE(WindowEvents::run(held));  // the pop still under way
    EXPECT_FALSE(homeStack().isInteractivelyPopping());
    EXPECT_EQ(detail->frameInWindow().x(), 0) << "the screen below the popped one followed";

    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::button(SDL_MOUSEBUTTONUP, 250, 300)}));
    EXPECT_EQ(topTitle(), "Detail");
    EXPECT_EQ(homeStack().viewControllers().size(), 2u);
}

// Nor does the wheel scroll a screen while it comes in.
TEST_F(WindowInputTest, TheWheelDuringAPopScrollsNothing) {
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "Go"
    ASSERT_EQ(topTitle(), "Detail");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_ESCAPE), wheel(180, 400, -2)}));
    ASSERT_EQ(topTitle(), "Home");
    EXPECT_EQ(home().list->contentOffset().y, 0);
}

// The window manager made the window another size: the picture is scaled to fit
// it, and a click lands on what the picture shows under the pointer.
TEST_F(WindowInputTest, AfterTheWindowIsResizedClicksLandWhereThePictureShowsThem) {
    WindowOptions options;
    bool resized = false;
    options.beforeWait = [&](int) {
        if (resized)
            return;
        resized = true;
        SDL_Window* window = hostWindow();
        ASSERT_TRUE(window);
        SDL_SetWindowSize(window, 500, 600);
        // The 375 x 667 picture fits 600 high, centred.
        const double scale = 600.0 / 667;
        const int left = (500 - static_cast<int>(std::lround(375 * scale))) / 2;
        const auto goAt = [&](double x, double y) {
            return std::pair{left + static_cast<int>(std::lround(x * scale)),
                             static_cast<int>(std::lround(y * scale))};
        };
        const auto [x, y] = goAt(70, 140);  // "Go"
        ASSERT_NO_FATAL_FAILURE(WindowEvents::queue(click(x, y)));
        quit();
    };
    ASSERT_NO_FATAL_FAILURE(runHost(options));
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Detail");
    EXPECT_EQ(home().chatTaps, 0)
        << "the click landed where the unscaled picture has the chat button";
}

// Sound is opened when a film plays, not at launch: SDL's audio keeps a thread
// busy while it is on.
TEST_F(WindowInputTest, SoundStartsWithTheFirstOutputAndStopsWithTheLast) {
    std::vector<Uint32> audioOn;
    ASSERT_NO_FATAL_FAILURE(runUntilQuit([&](int) {
        audioOn.push_back(SDL_WasInit(SDL_INIT_AUDIO));
        if (audioOn.size() > 1)
            return;
        auto output = AudioOutput::make();  // what a player does when a film plays
        ASSERT_TRUE(output);
        audioOn.push_back(SDL_WasInit(SDL_INIT_AUDIO));
        output.reset();
        audioOn.push_back(SDL_WasInit(SDL_INIT_AUDIO));
        quit();
    }));
    ASSERT_EQ(audioOn.size(), 3u);
    EXPECT_EQ(audioOn[0], 0u) << "sound started with the window";
    EXPECT_NE(audioOn[1], 0u);
    EXPECT_EQ(audioOn[2], 0u) << "sound stayed on after the film";
}

// Frames repaint what changed: nothing for a still app, the banner's strip while
// it turns.
TEST_F(WindowInputTest, AFrameRepaintsWhatChangedOnly) {
    const auto banner = addBanner();
    std::vector<std::vector<Rect>> frames;
    WindowOptions options;
    int waits = 0;
    options.painted = [&](const std::vector<Rect>& areas) { frames.push_back(areas); };
    options.beforeWait = [&](int milliseconds) {
        ++waits;
        if (waits == 2) {
            ASSERT_EQ(frames.size(), 1u) << "a still app paints no second frame";
            banner->scrollToNext();
            wake();
        }
        // The turn's frames on the clock, until it rests.
        if (waits > 2 && milliseconds < 1000)
            RunLoop::main().advance(0.05);
        if (waits > 2 && milliseconds >= 1000)
            quit();
        if (waits > 100)
            quit();
    };
    ASSERT_NO_FATAL_FAILURE(runHost(options));
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front(), std::vector<Rect>{Rect(0, 0, 375, 667)});
    const Rect strip = banner->frameInWindow();
    for (std::size_t i = 1; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        for (const Rect& area : frames[i]) {
            EXPECT_GE(area.minY(), strip.minY());
            EXPECT_LE(area.maxY(), strip.maxY());
        }
    }
}

// A finger's speed is read from its events' own times: a flick after the finger
// held still turns the banner, however late the host handles the events.
TEST_F(WindowInputTest, AFlickAfterTheFingerHeldStillTurnsTheBanner) {
    const auto banner = addBanner();
    const Uint32 start = WindowEvents::now();
    using E = WindowEvents;
    // Held half a second, then 60 points leftwards in 30 ms and let go: all
    // handled at once.
    std::vector<SDL_Event> flick{E::at(E::button(SDL_MOUSEBUTTONDOWN, 300, 580), start, 0)};
    for (int step = 1; step <= 3; ++step)
        flick.push_back(E::at(E::motion(300 - 20 * step, 580), start, 500 + 10 * step));
    flick.push_back(E::at(E::button(SDL_MOUSEBUTTONUP, 240, 580), start, 530));
    ASSERT_NO_FATAL_FAILURE(WindowEvents::run(flick));
    EXPECT_EQ(banner->currentIndex(), 1);

    // The same way over a whole second is no flick: it slides back.
    std::vector<SDL_Event> slow{E::at(E::button(SDL_MOUSEBUTTONDOWN, 300, 580), start, 0)};
    for (int step = 1; step <= 3; ++step)
        slow.push_back(E::at(E::motion(300 - 20 * step, 580), start, 300 * step));
    slow.push_back(E::at(E::button(SDL_MOUSEBUTTONUP, 240, 580), start, 1000));
    RunLoop::main().advance(1);
    ASSERT_NO_FATAL_FAILURE(WindowEvents::run(slow));
    EXPECT_EQ(banner->currentIndex(), 1);
}

// The back swipe reads the finger's speed from the events' times: pulled past half
// the width and flung back, the screen stays; let go past half, it goes back from
// where the finger left it.
TEST_F(WindowInputTest, ABackSwipeFlungBackStaysAndOneLetGoPastHalfPopsFromThere) {
    using E = WindowEvents;
    ASSERT_NO_FATAL_FAILURE(runWith(click(70, 140)));  // "Go"
    ASSERT_EQ(topTitle(), "Detail");
    const ViewPtr detail = homeStack().topViewController()->view();
    Uint32 start = E::now();
    std::vector<SDL_Event> flungBack{E::at(E::button(SDL_MOUSEBUTTONDOWN, 3, 300), start, 0)};
    for (int step = 1; step <= 6; ++step)
        flungBack.push_back(E::at(E::motion(3 + 50 * step, 300), start, 50 * step));
    // Held there a tenth of a second, then flung back 80 points in 20 ms.
    flungBack.push_back(E::at(E::motion(260, 300), start, 410));
    flungBack.push_back(E::at(E::motion(220, 300), start, 420));
    flungBack.push_back(E::at(E::button(SDL_MOUSEBUTTONUP, 220, 300), start, 420));
    ASSERT_NO_FATAL_FAILURE(runWith(flungBack));
    EXPECT_EQ(topTitle(), "Detail") << "flung back leftwards past half the width, it stays";
    EXPECT_EQ(detail->frameInWindow().x(), 0);

    start = E::now();
    std::vector<SDL_Event> letGo{E::at(E::button(SDL_MOUSEBUTTONDOWN, 3, 300), start, 0)};
    for (int step = 1; step <= 5; ++step)
        letGo.push_back(E::at(E::motion(3 + 50 * step, 300), start, 50 * step));
    letGo.push_back(E::at(E::button(SDL_MOUSEBUTTONUP, 253, 300), start, 1000));
    ASSERT_NO_FATAL_FAILURE(E::run(letGo));
    EXPECT_EQ(detail->presentationFrame().x(), 250) << "the pop starts where the finger left it";
    RunLoop::main().advance(ViewController::transitionDuration / 2);
    EXPECT_NEAR(detail->presentationFrame().x(), (250 + 375) / 2.0, 1);
    RunLoop::main().settle();
    EXPECT_EQ(topTitle(), "Home");
}

// During the back swipe the screen below shows as it will be on top: the bar with
// its title and, when it has one, its tab bar, coming in with the finger.
TEST_F(WindowInputTest, TheBackSwipeShowsTheScreenBelowAsItWillBe) {
    auto detail = makeScreen<hosttest::LabelScreen>("Detail", "Second page");
    detail->setHidesBottomBarWhenPushed(true);
    homeStack().pushViewController(detail, false);
    RunLoop::main().settle();
    const auto tabBar = Application::shared().delegateAs<hosttest::AppDelegate>()->tabs->tabBar();
    ASSERT_TRUE(tabBar->isHidden());
    UiDriver ui;
    ASSERT_TRUE(ui.expectText("Detail"));

    std::vector<SDL_Event> held{WindowEvents::button(SDL_MOUSEBUTTONDOWN, 3, 300)};
    for (const auto& move : WindowEvents::moves(3, 300, 150, 300, 3))
        held.push_back(move);
    ASSERT_NO_FATAL_FAILURE(runWith(held));
    EXPECT_FALSE(tabBar->isHidden()) << "the screen below has its tab bar";
    EXPECT_EQ(tabBar->frameInWindow().maxX(), 147) << "it comes in with the finger";
    EXPECT_FALSE(ui.expectText("Detail")) << "the bar still shows the top screen's title";
    EXPECT_TRUE(ui.expectText("Home"));
    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::motion(120, 300)}));
    EXPECT_EQ(tabBar->frameInWindow().maxX(), 117);

    ASSERT_NO_FATAL_FAILURE(runWith({WindowEvents::button(SDL_MOUSEBUTTONUP, 120, 300)}));
    EXPECT_EQ(topTitle(), "Detail") << "under half the width: it slides back";
    EXPECT_TRUE(tabBar->isHidden());
    EXPECT_TRUE(ui.expectText("Detail"));
}

// The home screen's "Phone" field, focused, with the window's points of its text.
class WindowTextInputTest : public WindowInputHarness {
public:
    void SetUp() override {
        WindowInputHarness::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(UiDriver().focus("Phone"));
        field = std::dynamic_pointer_cast<TextField>(UiDriver().findByText("Phone"));
        ASSERT_TRUE(field);
    }
    // The window's x just after the prefix of the field's text (one pixel a point).
    int xAfter(const std::string& prefix) const {
        return kFieldLeft + static_cast<int>(std::lround(
                                TextMeasure::boundingSize(prefix, field->font()).width));
    }
    static constexpr int kFieldLeft = 20;
    static constexpr int kFieldMiddle = 255;
    std::shared_ptr<TextField> field;
};

// Keys wait for a push as taps do: pressed at once after the click that pushes a
// screen, they change nothing in the field the leaving screen had focused.
TEST_F(WindowTextInputTest, KeysPressedDuringAPushReachNothing) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> keys;
    };
    const Case cases[] = {
        {"Backspace", {key(SDLK_BACKSPACE)}},
        {"typed text", {text("9")}},
        {"Home, then typed text", {key(SDLK_HOME), text("9")}},
        {"select all and cut", {key(SDLK_a, KMOD_LCTRL), key(SDLK_x, KMOD_LCTRL)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText("abc");
        ASSERT_TRUE(field->becomeFirstResponder());
        auto pushAndKeys = click(70, 140);  // "Go"
        pushAndKeys.insert(pushAndKeys.end(), c.keys.begin(), c.keys.end());
        ASSERT_NO_FATAL_FAILURE(runWith(pushAndKeys));
        ASSERT_EQ(topTitle(), "Detail");
        ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_ESCAPE)}));
        ASSERT_EQ(topTitle(), "Home");
        EXPECT_EQ(field->text(), "abc");
    }
}

// A press on the focused field of a screen coming in places no caret until the
// screen is in.
TEST_F(WindowTextInputTest, APressOnTheFieldOfAScreenComingInWaitsForThePush) {
    auto screen = makeScreen<ViewController>();
    auto incoming = make<TextField>(Rect{20, 240, 200, 30});
    incoming->setText("hello");
    screen->view()->setBackgroundColor(Color::white());
    screen->view()->addSubview(incoming);
    homeStack().pushViewController(screen, true);
    ASSERT_TRUE(incoming->becomeFirstResponder());  // as the screen focuses it
    ASSERT_EQ(incoming->selectionStart(), 5u);
    ASSERT_NO_FATAL_FAILURE(runWith(click(kFieldLeft, kFieldMiddle)));
    EXPECT_EQ(incoming->selectionStart(), 5u);
    EXPECT_EQ(incoming->selectionEnd(), 5u);

    ASSERT_NO_FATAL_FAILURE(runWith(click(kFieldLeft, kFieldMiddle)));
    EXPECT_EQ(incoming->selectionStart(), 0u) << "once in, it takes the press";
}

TEST_F(WindowTextInputTest, ArrowsHomeAndEndMoveTheCaretAndShiftSelects) {
    // The digits of a phone number typed with the first forgotten, then put in front.
    ASSERT_NO_FATAL_FAILURE(runWith({text("3800138000"), key(SDLK_HOME), text("1")}));
    EXPECT_EQ(field->text(), "13800138000");
    ASSERT_NO_FATAL_FAILURE(runWith(
        {key(SDLK_END), key(SDLK_LEFT), key(SDLK_LEFT), text("9"), key(SDLK_RIGHT), text("7")}));
    EXPECT_EQ(field->text(), "1380013809070") << "9 two digits from the end, 7 one further";
    // Shift with the arrows selects; typing replaces the selection, Backspace deletes it.
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_HOME), key(SDLK_RIGHT, KMOD_SHIFT),
                                     key(SDLK_RIGHT, KMOD_SHIFT), key(SDLK_RIGHT, KMOD_SHIFT)}));
    EXPECT_EQ(field->selectedText(), "138");
    ASSERT_NO_FATAL_FAILURE(runWith({text("2")}));
    EXPECT_EQ(field->text(), "20013809070");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_END, KMOD_SHIFT), key(SDLK_BACKSPACE)}));
    EXPECT_EQ(field->text(), "2");
}

TEST_F(WindowTextInputTest, AClickPlacesTheCaretADoubleClickSelectsAWordAndADragSelects) {
    // The first click focuses the field, the rest go to it focused.
    field->setText("hello big world");
    field->resignFirstResponder();
    ASSERT_NO_FATAL_FAILURE(runWith(click(xAfter("hello") + 1, kFieldMiddle)));
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_NO_FATAL_FAILURE(runWith({text(",")}));
    EXPECT_EQ(field->text(), "hello, big world");

    ASSERT_NO_FATAL_FAILURE(
        runWith(WindowEvents::doubleClick(xAfter("hello, b") + 2, kFieldMiddle)));
    EXPECT_EQ(field->selectedText(), "big");
    ASSERT_NO_FATAL_FAILURE(runWith({text("small")}));
    EXPECT_EQ(field->text(), "hello, small world");

    // Pressed before the first letter, let go after "hello, ".
    ASSERT_NO_FATAL_FAILURE(
        runWith(drag(kFieldLeft, kFieldMiddle, xAfter("hello, "), kFieldMiddle)));
    EXPECT_EQ(field->selectedText(), "hello, ");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_BACKSPACE)}));
    EXPECT_EQ(field->text(), "small world");
    EXPECT_EQ(home().list->contentOffset().y, 0) << "the drag moved nothing else";
}

// The window's clipboard is the system's: what Ctrl+C and Ctrl+X put there another
// program reads, and Ctrl+V pastes what another program put there.
TEST_F(WindowTextInputTest, CtrlAAndCtrlCXAndVGoThroughTheSystemClipboard) {
    // The test is the other program: its own hold on the display keeps the clipboard
    // between the runs of the host.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const auto clipboard = [] {
        char* text = SDL_GetClipboardText();
        std::string read = text ? text : "";
        SDL_free(text);
        return read;
    };
    field->setText("13800138000");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_a, KMOD_LCTRL), key(SDLK_c, KMOD_LCTRL)}));
    EXPECT_EQ(field->selectedText(), "13800138000");
    EXPECT_EQ(clipboard(), "13800138000");

    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_HOME), key(SDLK_END, KMOD_SHIFT),
                                     key(SDLK_LEFT, KMOD_SHIFT), key(SDLK_x, KMOD_LCTRL)}));
    EXPECT_EQ(field->text(), "0");
    EXPECT_EQ(clipboard(), "1380013800");

    ASSERT_EQ(SDL_SetClipboardText("139"), 0) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_HOME), key(SDLK_v, KMOD_LCTRL)}));
    EXPECT_EQ(field->text(), "1390");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(WindowTextInputTest, ReturnIsTheKeyboardsReturnKeyAndANewLineInATextView) {
    // The field's delegate puts the keyboard away on its return key.
    ASSERT_NO_FATAL_FAILURE(runWith({text("138"), key(SDLK_RETURN)}));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "138");

    auto notes = make<TextView>(Rect{230, 180, 140, 90});
    home().view()->addSubview(notes);
    ASSERT_NO_FATAL_FAILURE(runWith(click(300, 220)));
    ASSERT_TRUE(notes->isFirstResponder());
    ASSERT_NO_FATAL_FAILURE(
        runWith({text("战队"), key(SDLK_RETURN), text("口号"), key(SDLK_KP_ENTER)}));
    EXPECT_EQ(notes->text(), "战队\n口号\n");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_UP), key(SDLK_END), text("!")}));
    EXPECT_EQ(notes->text(), "战队\n口号!\n");
}

// A field's text of any length stays on one line, scrolled sideways so that the
// caret shows: a click at either end of the field lands beside what shows there.
TEST_F(WindowTextInputTest, AOneLineFieldScrollsALongTextSidewaysToItsCaret) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const auto digits = [](std::size_t count) {
        std::string text;
        while (text.size() < count)
            text += static_cast<char>('0' + text.size() % 10);
        return text;
    };
    const struct {
        const char* why;
        std::string text;
        bool pasted;
    } cases[] = {
        {"480 characters", digits(480), false},
        {"2,000 characters", digits(2000), false},
        // The three characters typed below fill it.
        {"a paste of a field's most", digits(TextField::kMaxTextBytes - 3), true},
    };
    constexpr int kFieldRight = 220;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        field->setText("");
        if (c.pasted) {
            ASSERT_EQ(SDL_SetClipboardText(c.text.c_str()), 0) << SDL_GetError();
            ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_v, KMOD_LCTRL)}));
        } else {
            // A text event holds at most 31 bytes.
            std::vector<std::string> parts;
            for (std::size_t at = 0; at < c.text.size(); at += 30)
                parts.push_back(c.text.substr(at, 30));
            std::vector<SDL_Event> typed;
            for (const auto& part : parts)
                typed.push_back(text(part.c_str()));
            ASSERT_NO_FATAL_FAILURE(runWith(typed));
        }
        ASSERT_EQ(field->text(), c.text);
        // One line of ink, in the middle of the field.
        cairo_surface_t* surface = Painter::paint(*field, 1);
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        int top = -1, bottom = -1;
        for (int y = 0; y < 30; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(
                cairo_image_surface_get_data(surface) + y * stride);
            if (std::any_of(row, row + 200, [](std::uint32_t p) { return (p >> 24) > 128; })) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        cairo_surface_destroy(surface);
        EXPECT_LE(bottom - top, std::ceil(TextMeasure::lineHeight(field->font())) + 1);

        // The caret at the end shows at the field's right; a click there keeps it there.
        ASSERT_NO_FATAL_FAILURE(runWith(click(kFieldRight - 2, kFieldMiddle)));
        ASSERT_NO_FATAL_FAILURE(runWith({text("!")}));
        EXPECT_EQ(field->text(), c.text + "!");
        // A click at the left lands a field's width before the end.
        ASSERT_NO_FATAL_FAILURE(runWith(click(kFieldLeft + 1, kFieldMiddle)));
        ASSERT_NO_FATAL_FAILURE(runWith({text("<")}));
        const std::size_t at = field->text().find('<');
        EXPECT_GT(at, c.text.size() - 30);
        EXPECT_LT(at, c.text.size() - 10);
        // Home shows the start: a click at the left (not where the last one fell, which
        // would make a double click) lands before the first digit.
        ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_HOME), key(SDLK_RIGHT)}));
        ASSERT_NO_FATAL_FAILURE(runWith(click(kFieldLeft + 3, kFieldMiddle)));
        ASSERT_NO_FATAL_FAILURE(runWith({text(">")}));
        EXPECT_EQ(field->text().find('>'), 0u);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Up and Down in a text view go to the nearest place on the next line, by whole
// characters: a flag is one, proportional letters land where the caret stood.
TEST_F(WindowTextInputTest, UpAndDownMoveToTheNearestPlaceOnTheNextLine) {
    auto notes = make<TextView>(Rect{150, 180, 220, 90});
    notes->setFont(Font::system(15));
    home().view()->addSubview(notes);
    ASSERT_NO_FATAL_FAILURE(runWith(click(300, 220)));
    ASSERT_TRUE(notes->isFirstResponder());
    const std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";  // 🇨🇳
    // The caret before a flag that starts the second line goes up to the start of
    // the first, and down to the same place again.
    notes->setText("ab\n" + flag + "cd");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_HOME), key(SDLK_UP), text("^")}));
    EXPECT_EQ(notes->text(), "^ab\n" + flag + "cd");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_LEFT), key(SDLK_DOWN), text("v")}));
    EXPECT_EQ(notes->text(), "^ab\nv" + flag + "cd");
    // A flag inside a line: up from before it, down back to before it.
    notes->setText("abcdefgh\nab" + flag + "cd");
    ASSERT_NO_FATAL_FAILURE(
        runWith({key(SDLK_HOME), key(SDLK_RIGHT), key(SDLK_RIGHT), key(SDLK_UP), text("^")}));
    EXPECT_EQ(notes->text(), "ab^cdefgh\nab" + flag + "cd");
    notes->setText("ab" + flag + "cd\nabcdefgh");
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_UP), key(SDLK_HOME), key(SDLK_RIGHT), key(SDLK_RIGHT),
                                     key(SDLK_DOWN), text("v")}));
    EXPECT_EQ(notes->text(), "ab" + flag + "cd\nabvcdefgh");
    // Proportional letters and flags: from after the first line's prefix, down or up
    // to the place on the other line nearest it.
    const Font font = notes->font();
    const auto nearest = [&font](const std::string& prefix, const std::string& unit) {
        const double x = TextMeasure::boundingSize(prefix, font).width;
        std::size_t best = 0;
        double bestGap = x;
        for (std::size_t k = 1; k <= 30; ++k) {
            std::string units;
            for (std::size_t i = 0; i < k; ++i)
                units += unit;
            const double gap = std::abs(TextMeasure::boundingSize(units, font).width - x);
            if (gap < bestGap) {
                best = k;
                bestGap = gap;
            }
        }
        return best * unit.size();
    };
    std::string flags;
    for (int i = 0; i < 6; ++i)
        flags += flag;
    notes->setText("xx" + flag + "\n" + flags);
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_UP), key(SDLK_END), key(SDLK_DOWN), text("|")}));
    const std::size_t secondLine = 3 + flag.size();
    EXPECT_EQ(notes->text().find('|'), secondLine + nearest("xx" + flag, flag));
    notes->setText(std::string(30, 'i') + "\nWWWWW");
    ASSERT_NO_FATAL_FAILURE(
        runWith({key(SDLK_HOME), key(SDLK_RIGHT), key(SDLK_RIGHT), key(SDLK_RIGHT)}));
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_UP), text("|")}));
    EXPECT_EQ(notes->text().find('|'), nearest("WWW", "i"));
    notes->setText("WWWWW\n" + std::string(30, 'i'));
    ASSERT_NO_FATAL_FAILURE(runWith({key(SDLK_UP), key(SDLK_HOME), key(SDLK_RIGHT), key(SDLK_RIGHT),
                                     key(SDLK_RIGHT), key(SDLK_DOWN), text("|")}));
    EXPECT_EQ(notes->text().find('|'), 6 + nearest("WWW", "i"));
}

}  // namespace
