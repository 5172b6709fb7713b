/*
 * Exercises the shared push client, which records each call it receives as an operation name with
 * named arguments and also keeps alias, badge and device token state. Each test drives a few calls
 * and then inspects the recorded list or that state. Alias answers arrive later on the main
 * thread, so tests call settle() before checking them. Custom messages are posted through the
 * default notification center, including from a background thread.
 */
#include <thread>

#include "tests/support/ServicesTestFixture.h"

namespace {

// Every test goes through this one shared instance, so state set by one call is visible to the
// next.
PushClient& push() {
    return PushClient::shared();
}

}  // namespace

using PushClientTest = ServicesTest;

TEST_F(PushClientTest, RegistrationSetupTokenAndPayloadsAreRecorded) {
    const Value launchOptions = Value::dictionary({{"remote", Value::dictionary({{"rc", "x"}})}});
    const Value payload = Value::dictionary(
        {{"aps", Value::dictionary({{"alert", "hi"}, {"badge", 1}, {"sound", "default"}})},
         {"type", "sysmsg"}});
    const Bytes token = {0x00, 0xab, 0xff};

    // Mask 7 with no categories; the recorded arguments later show categories as none.
    push().registerForRemoteNotificationTypes(7);
    push().setupWithOption(launchOptions);
    push().registerDeviceToken(token);
    push().handleRemoteNotification(payload);

    auto calls = push().calls();
    // One record per call, in call order, so indexes 0 to 3 match the four calls above.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].operation, "registerForRemoteNotificationTypes");
    EXPECT_EQ(calls[0].arguments["mask"].intValue(), 7);
    EXPECT_TRUE(calls[0].arguments["categories"].isNone());
    EXPECT_EQ(calls[1].arguments["launchOptions"], launchOptions);
    EXPECT_EQ(calls[2].arguments["token"].bytes(), token);
    // Registering a token also stores it, not only records the call.
    EXPECT_EQ(push().deviceToken(), token);
    EXPECT_EQ(calls[3].operation, "handleRemoteNotification");
    EXPECT_EQ(calls[3].arguments["payload"], payload);
}

TEST_F(PushClientTest, AliasIsSetAndClearedAndAnsweredLaterOnTheMainThread) {
    // One byte over the limit, so it must be rejected.
    const std::string tooLong(PushClient::kMaxAliasBytes + 1, '1');
    struct Case {
        std::string alias;
        int code;
        std::string aliasAfter;
    };
    // Rejected aliases leave the seeded alias "67" in place, while accepted ones replace it, and
    // the empty string clears it.
    const Case cases[] = {
        {"12345", PushClient::kAliasOk, "12345"},
        {"", PushClient::kAliasOk, ""},
        {std::string(PushClient::kMaxAliasBytes, '9'), PushClient::kAliasOk,
         std::string(PushClient::kMaxAliasBytes, '9')},
        {tooLong, PushClient::kAliasInvalid, "67"},
        {"a\nb", PushClient::kAliasInvalid, "67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        push().reset();
        // Seed a known alias with no callback so a rejection can be seen to leave it unchanged.
        push().setAlias("67", nullptr);
        std::optional<int> code;
        std::string answeredAlias;
        bool onMainThread = false;
        push().setAlias(c.alias, [&](int result, const std::string& alias) {
            code = result;
            answeredAlias = alias;
            onMainThread = RunLoop::main().isMainThread();
        });
        // The answer is queued, not given synchronously, so the callback has not run yet.
        EXPECT_EQ(code, std::nullopt);
        settle();
        EXPECT_EQ(code, c.code);
        // The callback echoes the requested alias even when it was rejected.
        EXPECT_EQ(answeredAlias, c.alias);
        EXPECT_TRUE(onMainThread);
        EXPECT_EQ(push().alias(), c.aliasAfter);
        // Every attempt is recorded, valid or not.
        EXPECT_EQ(push().callsNamed("setAlias").back().arguments["alias"].string(), c.alias);
    }
}

TEST_F(PushClientTest, BadgeAcceptsOnlyTheServicesRange) {
    // 0 and kMaxBadge are inclusive bounds; -1 and 100000 fall outside.
    const std::pair<int, bool> cases[] = {
        {0, true}, {5, true}, {PushClient::kMaxBadge, true}, {-1, false}, {100000, false}};
    for (auto [badge, accepted] : cases) {
        SCOPED_TRACE(badge);
        // Start from 3 so a rejected value can be seen to leave the badge unchanged.
        push().setBadge(3);
        EXPECT_EQ(push().setBadge(badge), accepted);
        EXPECT_EQ(push().badge(), accepted ? badge : 3);
    }
}

TEST_F(PushClientTest, CustomMessagesArePostedUnderTheClientsNotificationName) {
    std::vector<Value> received;
    NotificationCenter::defaultCenter().addObserver(
        PushClient::kNetworkDidReceiveMessageNotification,
        [&](const Notification& n) { received.push_back(n.userInfo); });

    push().deliverCustomMessage(Value::dictionary({{"content", "first"}}));
    EXPECT_EQ(received.size(), 1u);  // at once on the main thread

    // Delivery from a background thread is checked only after settle(), which lets any work queued
    // for the main thread finish.
    std::thread service([] { push().deliverCustomMessage(Value::dictionary({{"content", "2"}})); });
    service.join();
    settle();

    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]["content"].string(), "first");
    EXPECT_EQ(received[1]["content"].string(), "2");
    // Pins the public notification name so observers that use the raw string keep matching.
    EXPECT_EQ(std::string(PushClient::kNetworkDidReceiveMessageNotification),
              "kPushNetworkDidReceiveMessageNotification");
}

TEST_F(PushClientTest, ResetForgetsEverything) {
    push().setAlias("12", nullptr);
    push().setBadge(4);
    push().registerDeviceToken({1, 2});
    push().reset();
    EXPECT_EQ(push().alias(), "");
    EXPECT_EQ(push().badge(), 0);
    EXPECT_TRUE(push().deviceToken().empty());
    // Reset clears the call log as well as the state.
    EXPECT_TRUE(push().calls().empty());
}
