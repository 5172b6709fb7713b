/*
 * Checks what PlatformReset::resetAll clears, using the NetTest fixture's fake service to hold
 * requests in flight. A request begun before a reset stops counting as work and never calls back.
 * Timers, dispatched tasks, observers, settings, animations, a held finger, and device and
 * appearance overrides go back to their defaults. Entries in ResetRegistry run once per reset, in
 * the order of their stages rather than their registration, and stop running once destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/chat/ImVoiceDevices.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ResetRegistry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/host/PlatformReset.h"
#include "platform/host/UiDriver.h"
#include "platform/media/AudioOutput.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyframeAnimation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ImagePickerController.h"
#include "tests/platform/foundation/TempHome.h"
#include "tests/platform/net/NetTestFixture.h"

namespace {

using PlatformResetTest = NetTest;
using Stage = ResetRegistry::Stage;

// State of this program, registered the way the platform's own is.
int g_counter = 0;
// A file-scope entry lives as long as the program, so it runs in every reset of every test here;
// the scoped entry in ResetsStateThatATestRegisters is one that goes away.
const ResetRegistry::Entry kCounterReset{Stage::ClientsAndState, [] { g_counter = 0; }};

// A speaker that plays nothing.
class SilentOutput : public AudioOutput {
public:
    // Fixed 44100 Hz stereo; samples handed to queue are dropped, so queuedSeconds stays 0. It is
    // only given to setMaker so the test can see the maker cleared.
    int rate() const override { return 44100; }
    int channels() const override { return 2; }
    void queue(const std::int16_t*, std::size_t) override {}
    double queuedSeconds() const override { return 0; }
    void setPaused(bool) override {}
    void clear() override {}
};

TEST_F(PlatformResetTest, ARequestBegunBeforeTheResetNeverAnswersNorCountsAsWork) {
    auto manager = HttpRequestManager::manager();
    // Held, so the request is still open at the reset; waitForRequests makes sure it has reached
    // the service first.
    service.hold("GET", "/slow");
    const auto old = get(manager, "/slow");
    ASSERT_TRUE(service.waitForRequests("GET", "/slow"));

    PlatformReset::resetAll();
    // The held request no longer counts as run-loop work, nor as an operation of the manager.
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    EXPECT_EQ(manager->operationCount(), 0u);

    // The answer is set first and then held, so it goes out only at release.
    service.answerJson("GET", "/fast", Value::dictionary({{"ok", Value(1)}}));
    // Held, so the transfer is surely still in flight when counted.
    service.hold("GET", "/fast");
    const auto fresh = get(manager, "/fast");
    EXPECT_EQ(RunLoop::main().workInFlight(), 1);
    service.release("GET", "/fast");
    RunLoop::main().settle();
    EXPECT_EQ(fresh->successes, 1);

    // The old request is answered only now: its callback is never called, and its end takes
    // nothing off the count, which stays 0.
    service.release("GET", "/slow");
    RunLoop::main().settle();
    EXPECT_EQ(old->calls(), 0);
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(PlatformResetTest, DropsTimersTasksObserversAndSettings) {
    bool ran = false;
    // A timer one second out and a task dispatched now; advance(5) moves the manual clock well
    // past the timer, and still nothing runs.
    RunLoop::main().schedule(1, [&] { ran = true; });
    RunLoop::main().dispatch([&] { ran = true; });
    NotificationCenter::defaultCenter().addObserver("ping",
                                                    [&](const Notification&) { ran = true; });
    Settings::set("service", "http://127.0.0.1:1");
    Window::setScreenSize({320, 480});

    PlatformReset::resetAll();
    RunLoop::main().advance(5);
    NotificationCenter::defaultCenter().post("ping", Value());
    EXPECT_FALSE(ran);
    EXPECT_EQ(Settings::get("service", "unset"), "unset");
    // 375 is the default width restored after the 320 set above.
    EXPECT_EQ(Window::screenSize().width, 375);
    EXPECT_TRUE(RunLoop::main().isManualClock());
}

TEST_F(PlatformResetTest, ResetsStateThatATestRegisters) {
    g_counter = 3;
    int scoped = 5;
    {
        // Registered only for this block; destroying it at the closing brace removes it from the
        // registry.
        const ResetRegistry::Entry scopedReset{Stage::ClientsAndState, [&] { scoped = 0; }};
        PlatformReset::resetAll();
        EXPECT_EQ(g_counter, 0);
        EXPECT_EQ(scoped, 0);
    }
    // An entry that is gone no longer runs.
    scoped = 5;
    PlatformReset::resetAll();
    EXPECT_EQ(scoped, 5);
}

// What each stage finds of the state the stages before it reset, with entries of this
// test registered in the reverse order of their stages.
struct Seen {
    // Each field is read at the moment the stage's entry runs.
    Stage stage;
    int workInFlight;
    std::uint64_t generation;
    bool alertsShowing;
    bool appHasWindow;
};

TEST_F(PlatformResetTest, RunsTheStagesInOrderWhateverTheOrderOfRegistration) {
    auto manager = HttpRequestManager::manager();
    service.hold("GET", "/slow");
    const auto old = get(manager, "/slow");
    ASSERT_TRUE(service.waitForRequests("GET", "/slow"));
    auto window = make<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    AlertView::create("title", "message", {"OK"})->show();
    // One transfer and one alert are live before the reset, so each stage shows what was already
    // gone by its turn.
    ASSERT_EQ(RunLoop::main().workInFlight(), 1);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    const std::uint64_t generation = RunLoop::main().generation();

    std::vector<Seen> seen;
    // look makes an entry that records what its stage sees; the four below are registered from the
    // last stage to the first.
    const auto look = [&seen](Stage stage) {
        return ResetRegistry::Entry{
            stage, [&seen, stage] {
                seen.push_back({stage, RunLoop::main().workInFlight(), RunLoop::main().generation(),
                                !AlertView::visibleAlerts().empty(),
                                Application::shared().keyWindow() != nullptr});
            }};
    };
    const auto afterRunLoop = look(Stage::AfterRunLoop);
    const auto state = look(Stage::ClientsAndState);
    const auto alerts = look(Stage::DismissAlerts);
    const auto transfers = look(Stage::AbortTransfers);
    PlatformReset::resetAll();

    ASSERT_EQ(seen.size(), 4u);
    // The transfer is aborted before anything else goes; its end still counts in the
    // old generation.
    EXPECT_EQ(seen[0].stage, Stage::AbortTransfers);
    EXPECT_EQ(seen[0].workInFlight, 0);
    EXPECT_EQ(seen[0].generation, generation);
    EXPECT_TRUE(seen[0].alertsShowing);
    // The alert goes while its window is still there.
    EXPECT_EQ(seen[1].stage, Stage::DismissAlerts);
    EXPECT_FALSE(seen[1].alertsShowing);
    EXPECT_TRUE(seen[1].appHasWindow);
    // Then the app, and the clients and state before the run loop turns.
    EXPECT_EQ(seen[2].stage, Stage::ClientsAndState);
    EXPECT_FALSE(seen[2].appHasWindow);
    EXPECT_EQ(seen[2].generation, generation);
    EXPECT_EQ(seen[3].stage, Stage::AfterRunLoop);
    // The generation rises by exactly one between ClientsAndState and AfterRunLoop, and not
    // before.
    EXPECT_EQ(seen[3].generation, generation + 1);

    service.release("GET", "/slow");
    RunLoop::main().settle();
    // Releasing the old request after the reset still calls nothing back.
    EXPECT_EQ(old->calls(), 0);
}

TEST_F(PlatformResetTest, ResetsTheDevicesAppearancesAndFingerThatTestsAndHostsSet) {
    const auto window = make<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    const auto view = make<View>(Rect{0, 0, 10, 10});
    window->addSubview(view);
    // An animation under the key "move" that the reset must remove.
    KeyframeAnimation::addPositionAnimation(*view, "move", {{{0, 0}, {5, 5}}, {0, 1}, 1});
    // A finger pressed at (100,100) and never lifted.
    UiDriver().press({100, 100});
    ImagePickerController::setPhotoLibraryFolder("/nowhere/photos");
    ImVoiceDevices::setMicrophoneFile("/nowhere/voice.wav");
    AudioOutput::setMaker([] { return std::make_unique<SilentOutput>(); });
    NavigationBarAppearance::global().backgroundImageName = "bar";
    // Each override set above is checked against its default after the reset: no maker, empty
    // names, scale 2, photos under the bundle's resources.
    Window::setScreenScale(3);

    PlatformReset::resetAll();
    EXPECT_FALSE(KeyframeAnimation::animationForKey(*view, "move"));
    // The finger held down in the old window is gone, not lifted in the next test.
    EXPECT_EQ(UiDriver().lift({100, 100}), UiDriver::Drag::None);
    EXPECT_EQ(ImagePickerController::photoLibraryFolder(), Bundle::resourcesDir() + "/photos");
    EXPECT_EQ(ImVoiceDevices::microphoneFile(), "");
    EXPECT_EQ(AudioOutput::make(), nullptr);
    EXPECT_EQ(NavigationBarAppearance::global().backgroundImageName, "");
    EXPECT_EQ(Window::screenScale(), 2);
}

TEST_F(PlatformResetTest, UserDefaultsReadTheFileAgainAfterAReset) {
    TempHome home;
    // The value is flushed to the file under the temporary home and the file is then removed, so
    // only the in-memory copy still holds it; its absence after the reset shows the defaults were
    // read again.
    UserDefaults::standard().setObject("left", Value("by the last test"));
    ASSERT_TRUE(UserDefaults::standard().flush());
    std::filesystem::remove(UserDefaults::standard().path());

    PlatformReset::resetAll();
    EXPECT_TRUE(UserDefaults::standard().objectForKey("left").isMissing());
}

}  // namespace
