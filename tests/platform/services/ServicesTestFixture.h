/*
 * Fixture for service tests: it resets all platform state before and after each test, and it gives
 * helpers to run the main loop until it settles, to reach the kit's local transport, and to
 * connect as a user.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/ImClient.h"
#include "platform/services/ImKit.h"
#include "platform/services/LocalImTransport.h"
#include "platform/services/PushClient.h"
#include "platform/services/Reachability.h"
#include "platform/services/ShareClient.h"

// Fresh clients, a manual clock and this thread as the main thread.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformReset::resetAll(); }
    void TearDown() override { PlatformReset::resetAll(); }

    static void settle() { RunLoop::main().settle(); }
    static LocalImTransport& transport() { return *ImKit::shared().localTransport(); }

    // Starts the kit and connects it as the given user.
    static void connectAs(const std::string& userId) {
        // The connect outcome must be set on the transport before connect. The connection
        // completes only during settle(). A failing ASSERT here returns only from this helper, not
        // from the calling test.
        ImKit::shared().start("test-app-key1");
        transport().setConnectResult(LocalImTransport::ConnectOutcome::Success, userId);
        ImKit::shared().connect("token-of-" + userId, nullptr, nullptr);
        settle();
        ASSERT_TRUE(ImKit::shared().isConnected());
    }
};
