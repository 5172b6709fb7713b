#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/host/PlatformReset.h"
#include "platform/ui/Window.h"
#include "tests/platform/net/NetTestFixture.h"

namespace {

using PlatformResetTest = NetTest;

TEST_F(PlatformResetTest, ARequestBegunBeforeTheResetNeverAnswersNorCountsAsWork) {
    auto manager = HttpRequestManager::manager();
    service.hold("GET", "/slow");
    const auto old = get(manager, "/slow");
    ASSERT_TRUE(service.waitForRequests("GET", "/slow"));

    PlatformReset::resetAll();
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    EXPECT_EQ(manager->operationCount(), 0u);

    service.answerJson("GET", "/fast", Value::dictionary({{"ok", Value(1)}}));
    // Held, so the transfer is surely still in flight when counted.
    service.hold("GET", "/fast");
    const auto fresh = get(manager, "/fast");
    EXPECT_EQ(RunLoop::main().workInFlight(), 1);
    service.release("GET", "/fast");
    RunLoop::main().settle();
    EXPECT_EQ(fresh->successes, 1);

    service.release("GET", "/slow");
    RunLoop::main().settle();
    EXPECT_EQ(old->calls(), 0);
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

TEST_F(PlatformResetTest, DropsTimersTasksObserversAndSettings) {
    bool ran = false;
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
    EXPECT_EQ(Window::screenSize().width, 375);
    EXPECT_TRUE(RunLoop::main().isManualClock());
}

}  // namespace
