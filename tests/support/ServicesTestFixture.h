#pragma once

#include <gtest/gtest.h>

#include "platform/chat/ImClient.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/PushClient.h"
#include "platform/clients/ShareClient.h"
#include "platform/device/Reachability.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"

// Fresh clients, a manual clock and this thread as the main thread.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformReset::resetAll(); }
    void TearDown() override { PlatformReset::resetAll(); }

    static void settle() { RunLoop::main().settle(); }
    static LocalImTransport& transport() { return *ImKit::shared().localTransport(); }

    // Starts the kit and connects it as the given user.
    static void connectAs(const std::string& userId) {
        ImKit::shared().start("test-app-key1");
        transport().setConnectResult(LocalImTransport::ConnectOutcome::Success, userId);
        ImKit::shared().connect("token-of-" + userId, nullptr, nullptr);
        settle();
        ASSERT_TRUE(ImKit::shared().isConnected());
    }
};
