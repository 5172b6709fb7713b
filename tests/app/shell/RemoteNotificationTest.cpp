/*
 * Checks how the launched app handles push. The device token goes to the push client as bytes and
 * to the chat client as hex. A notification delivered with a completion handler is handed to the
 * push client, its kind is stored on the app delegate, and that kind is then posted under
 * PendingPushKind::kNotification. The tests also cover the older delivery path, badge clearing on
 * becoming active and custom push messages, with completion calls and posts recorded in one list
 * so their order can be checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/AppState.h"
#include "platform/chat/ImClient.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "tests/support/AppHarness.h"

namespace {

// Parses test JSON into a Value; PushKindTest asserts that the result is a dictionary.
Value payloadOf(const std::string& json) {
    return Value::parseJson(json);
}

}  // namespace

// The app is launched; every "type" post and completion call is recorded in order.
class RemoteNotificationHarness : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        launch();
        // Added after the launch, so only posts from the test's own deliveries are recorded.
        NotificationCenter::defaultCenter().addObserver(PendingPushKind::kNotification,
                                                        [this](const Notification& note) {
                                                            m_events.push_back("post");
                                                            m_posts.push_back(note.userInfo);
                                                        });
    }

    // Delivers the payload with a completion handler, as the platform's newer path does.
    void deliver(const Value& payload) {
        appDelegate()->application_didReceiveRemoteNotification_fetchCompletionHandler(
            payload,
            [this](int result) { m_events.push_back("completion " + std::to_string(result)); });
        // Runs the main thread's pending work, so whatever the delivery queued is recorded before
        // the checks.
        runPending();
    }

    std::vector<std::string> m_events;
    std::vector<Value> m_posts;
};

class RemoteNotificationTest : public RemoteNotificationHarness {};

TEST_F(RemoteNotificationTest, DeviceTokenGoesToPushAndToChatAsPlainHex) {
    Bytes token;
    // Byte i is i*8+7, so the bytes run 07, 0f, 17 and so on up to ff (31*8+7 = 255).
    for (int i = 0; i < 32; ++i) {
        token.push_back(static_cast<std::uint8_t>(i * 8 + 7));
    }
    Application::shared().deliverDeviceToken(token);

    EXPECT_EQ(PushClient::shared().deviceToken(), token);
    const std::string hex = ImClient::shared().deviceToken();
    EXPECT_EQ(hex.size(), 64u);
    // Each byte becomes two lower-case hex digits with no spaces or brackets, so 32 bytes make 64
    // characters.
    EXPECT_EQ(hex, "070f171f272f373f474f575f676f777f878f979fa7afb7bfc7cfd7dfe7eff7ff");
}

namespace {

struct KindCase {
    const char* name;
    const char* payload;
    std::optional<std::string> type;  // AppDelegate::type afterwards
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace

class PushKindTest : public RemoteNotificationHarness,
                     public ::testing::WithParamInterface<KindCase> {};

TEST_P(PushKindTest, StoresTheKindAndPostsIt) {
    const KindCase& c = GetParam();
    const Value payload = payloadOf(c.payload);
    ASSERT_TRUE(payload.isDictionary());
    deliver(payload);

    // The payload reaches the push client once and unchanged, whatever its kind.
    const auto handed = PushClient::shared().callsNamed("handleRemoteNotification");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].arguments["payload"], payload);

    EXPECT_EQ(appDelegate()->pushKind().kind, c.type);
    // cellNotice becomes "red" exactly when a kind is stored, and stays unset otherwise.
    EXPECT_EQ(AppState::current()->cellNotice,
              c.type ? std::optional<std::string>("red") : std::nullopt);
    // The completion is called with 0 before the kind is posted.
    ASSERT_EQ(m_events, (std::vector<std::string>{"completion 0", "post"}));
    // The post carries {type: kind}, or an empty dictionary when no kind was stored.
    const Value expected = c.type ? Value::dictionary({{"type", *c.type}}) : Value::dictionary();
    EXPECT_EQ(m_posts[0], expected);
}

// An "rc" key sets the kind to "rc" and wins over "type", even when its value is null. Otherwise
// "type" must be text matching one of the five listed kinds exactly; a different case, a number,
// an unknown word or no type stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Payloads, PushKindTest,
    ::testing::Values(
        KindCase{"SystemMessage",
                 R"({"aps":{"alert":"a","badge":1,"sound":"default"},"type":"sysmsg"})", "sysmsg"},
        KindCase{"Promotion", R"({"type":"promo"})", "promo"},
        KindCase{"TeamJoinRequest", R"({"type":"teamJoinReqest"})", "teamJoinReqest"},
        KindCase{"FriendRequest", R"({"type":"friendRequest"})", "friendRequest"},
        KindCase{"TeamInvitation", R"({"type":"teamInvitation"})", "teamInvitation"},
        KindCase{"ChatMessage", R"({"aps":{"alert":"hi"},"rc":{"fId":"7"}})", "rc"},
        KindCase{"ChatWinsOverType", R"({"type":"friendRequest","rc":{"fId":"7"}})", "rc"},
        KindCase{"ChatWithNullValue", R"({"rc":null})", "rc"},
        KindCase{"UnknownKind", R"({"type":"hello"})", std::nullopt},
        KindCase{"KindsAreCaseSensitive", R"({"type":"Sysmsg"})", std::nullopt},
        KindCase{"TypeNotText", R"({"type":7})", std::nullopt},
        KindCase{"NoKind", R"({"aps":{"alert":"a"}})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteNotificationTest, AnUnknownKindRepeatsTheStoredOne) {
    deliver(payloadOf(R"({"type":"friendRequest"})"));
    // The unknown kind leaves the stored friendRequest in place, so both posts carry it.
    deliver(payloadOf(R"({"type":"whatever"})"));

    ASSERT_EQ(m_posts.size(), 2u);
    for (const Value& post : m_posts) {
        EXPECT_EQ(post, Value::dictionary({{"type", "friendRequest"}}));
    }
    EXPECT_EQ(appDelegate()->pushKind().kind, "friendRequest");
}

TEST_F(RemoteNotificationTest, AKindRoutedAwayIsPostedAsEmptyText) {
    deliver(payloadOf(R"({"type":"promo"})"));
    // Set to empty text; a later unknown kind then posts that empty text, where having no stored
    // kind would post an empty dictionary.
    appDelegate()->pushKind().kind = "";
    deliver(payloadOf(R"({"type":"whatever"})"));
    ASSERT_EQ(m_posts.size(), 2u);
    EXPECT_EQ(m_posts[1], Value::dictionary({{"type", ""}}));
}

TEST_F(RemoteNotificationTest, OlderDeliveryOnlyHandsThePayloadToPush) {
    const Value payload = payloadOf(R"({"type":"sysmsg","rc":{}})");
    // The older callback has no completion handler, and although the payload names sysmsg and rc,
    // it only reaches the push client.
    appDelegate()->application_didReceiveRemoteNotification(payload);
    runPending();

    EXPECT_EQ(PushClient::shared().callsNamed("handleRemoteNotification").size(), 1u);
    EXPECT_FALSE(appDelegate()->pushKind().kind.has_value());
    EXPECT_FALSE(AppState::current()->cellNotice.has_value());
    EXPECT_TRUE(m_posts.empty());
}

TEST_F(RemoteNotificationTest, BecomingActiveClearsBothBadges) {
    struct Case {
        int iconBadge;
        int pushBadge;
    };
    // Counts of 5 and 3, then both already 0: each time the app becomes active, both end at 0.
    for (const Case& c : {Case{5, 3}, Case{0, 0}}) {
        Application::shared().setApplicationIconBadgeNumber(c.iconBadge);
        PushClient::shared().setBadge(c.pushBadge);
        Application::shared().becomeActive();
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
        EXPECT_EQ(PushClient::shared().badge(), 0);
    }
    const auto badges = PushClient::shared().callsNamed("setBadge");
    ASSERT_FALSE(badges.empty());
    // The push client's last setBadge call carried 0.
    EXPECT_EQ(badges.back().arguments["badge"], Value(0));
}

TEST_F(RemoteNotificationTest, CustomPushMessagesChangeNothing) {
    // A custom message on the push client's own channel stores no kind, posts nothing and shows no
    // alert.
    PushClient::shared().deliverCustomMessage(Value::dictionary({{"content", "x"}}));
    settle();
    EXPECT_FALSE(appDelegate()->pushKind().kind.has_value());
    EXPECT_TRUE(m_posts.empty());
    EXPECT_TRUE(alerts().empty());
}
