/*
 * Tests the shared ImKit: how start and connect are recorded, how the outcome set on the local
 * transport decides each connect answer, when answers are delivered (after settling, held until
 * released, or inline before the call returns), and how the single status observer and user-info
 * source are held weakly so the last one set wins. It also checks the user caches, swapping in
 * another transport, and that reset forgets all of this and drops queued answers. connectAndSettle
 * and StatusRecorder capture what arrived and on which thread.
 */
#include <atomic>
#include <thread>

#include "tests/support/ServicesTestFixture.h"

namespace {

using Outcome = LocalImTransport::ConnectOutcome;

struct ConnectResult {
    bool answered = false;
    // Starts true so a false reading proves a callback actually ran off the main thread.
    bool onMainThread = true;
    std::optional<std::string> userId;
    std::optional<ImConnectError> error;
};

// The callbacks capture result by reference, so it is settled before returning, while result is
// still alive.
ConnectResult connectAndSettle(const std::optional<std::string>& token) {
    ConnectResult result;
    ImKit::shared().connect(
        token,
        [&result](const std::string& userId) {
            result.answered = true;
            result.onMainThread = RunLoop::main().isMainThread();
            result.userId = userId;
        },
        [&result](ImConnectError error) {
            result.answered = true;
            result.onMainThread = RunLoop::main().isMainThread();
            result.error = error;
        });
    RunLoop::main().settle();
    return result;
}

class StatusRecorder : public ImConnectionStatusObserver {
public:
    void onImConnectionStatusChanged(int status) override {
        statuses.push_back(status);
        onMainThread = RunLoop::main().isMainThread();
    }
    std::vector<int> statuses;
    bool onMainThread = true;
};

class SilentSource : public ImUserInfoSource {
public:
    // Answers at once, with no user, for tests that only need some source to be set.
    void getUserInfoWithUserId(const std::string&,
                               std::function<void(std::optional<ImUserInfo>)> completion) override {
        completion(std::nullopt);
    }
};

}  // namespace

using ImKitTest = ServicesTest;

// Each start is counted, and the key is kept.
TEST_F(ImKitTest, StartRecordsTheKeyEveryTime) {
    ImKit::shared().start("abcdefghijklm");
    ImKit::shared().start("abcdefghijklm");
    EXPECT_EQ(ImKit::shared().appKey(), "abcdefghijklm");
    EXPECT_EQ(ImKit::shared().startCount, 2);
}

TEST_F(ImKitTest, ConnectAnswersOffTheMainThreadAsTheTransportIsSet) {
    struct Case {
        const char* name;
        Outcome outcome;
        std::optional<std::string> token;
        std::optional<std::string> userId;
        std::optional<ImConnectError> error;
    };
    // A missing or empty token fails with TokenIncorrect even when the transport would succeed,
    // and is still recorded.
    const Case cases[] = {
        {"success", Outcome::Success, "tok-1", "42", std::nullopt},
        {"service error", Outcome::Error, "tok-1", std::nullopt, ImConnectError::Error},
        {"token refused", Outcome::TokenIncorrect, "tok-1", std::nullopt,
         ImConnectError::TokenIncorrect},
        {"no token", Outcome::Success, std::nullopt, std::nullopt, ImConnectError::TokenIncorrect},
        {"empty token", Outcome::Success, "", std::nullopt, ImConnectError::TokenIncorrect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each case, so connectTokens holds exactly this case's token and isConnected
        // reflects only this connect.
        ImKit::shared().reset();
        ImKit::shared().start("abcdefghijklm");
        transport().setConnectResult(c.outcome, "42");

        ConnectResult result = connectAndSettle(c.token);

        EXPECT_TRUE(result.answered);
        EXPECT_FALSE(result.onMainThread);
        EXPECT_EQ(result.userId, c.userId);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(ImKit::shared().isConnected(), c.userId.has_value());
        ASSERT_EQ(ImKit::shared().connectTokens.size(), 1u);
        EXPECT_EQ(ImKit::shared().connectTokens[0], c.token);
        EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    }
}

// A connect before start fails with Error, off the main thread, yet its token is still recorded.
TEST_F(ImKitTest, ConnectBeforeStartFailsButIsRecorded) {
    ConnectResult result = connectAndSettle("tok-1");
    EXPECT_EQ(result.error, ImConnectError::Error);
    EXPECT_FALSE(result.onMainThread);
    EXPECT_FALSE(ImKit::shared().isConnected());
    EXPECT_EQ(ImKit::shared().connectTokens, (std::vector<std::optional<std::string>>{"tok-1"}));
}

// A failed connect also ends the earlier sign-in; a later success then signs in as the new user.
TEST_F(ImKitTest, ALaterConnectReplacesTheEarlierSignIn) {
    connectAs("1");
    transport().setConnectResult(Outcome::TokenIncorrect);
    ConnectResult result = connectAndSettle("stale");
    EXPECT_EQ(result.error, ImConnectError::TokenIncorrect);
    EXPECT_FALSE(ImKit::shared().isConnected());

    transport().setConnectResult(Outcome::Success, "2");
    EXPECT_EQ(connectAndSettle("fresh").userId, "2");
    EXPECT_EQ(transport().currentUserId(), "2");
}

// Disconnect is called before any settle; it still takes effect after the connect that was queued
// first, so the kit ends up not connected.
TEST_F(ImKitTest, DisconnectTakesEffectAfterWhatWasAskedBefore) {
    ImKit::shared().start("abcdefghijklm");
    ImKit::shared().connect("tok", nullptr, nullptr);
    ImKit::shared().disconnect();
    settle();
    EXPECT_FALSE(ImKit::shared().isConnected());
}

TEST_F(ImKitTest, HeldAnswersWaitUntilReleasedAndSettleDoesNotHangOnThem) {
    ImKit::shared().start("abcdefghijklm");
    transport().holdAnswers();
    // Atomic because the callback is expected to run on another thread than the test's.
    std::atomic<int> answers = 0;
    ImKit::shared().connect(
        "tok", [&](const std::string&) { ++answers; }, nullptr);
    // Settle returns even while an answer is held; nothing has been delivered, and one answer
    // waits.
    settle();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(transport().heldAnswerCount(), 1u);

    transport().releaseAnswers();
    settle();
    EXPECT_EQ(answers, 1);
}

// With inline answers the success callback runs inside connect, on the main thread; no connect
// result was set, so the user id is the transport's default.
TEST_F(ImKitTest, InlineAnswersComeBeforeConnectReturns) {
    ImKit::shared().start("abcdefghijklm");
    transport().setAnswersInline(true);
    ConnectResult result;
    ImKit::shared().connect(
        "tok",
        [&](const std::string& userId) {
            result.userId = userId;
            result.onMainThread = RunLoop::main().isMainThread();
        },
        nullptr);
    EXPECT_EQ(result.userId, LocalImTransport::kDefaultUserId);
    EXPECT_TRUE(result.onMainThread);
}

TEST_F(ImKitTest, StatusReportsReachTheObserverOnTheKitsThread) {
    auto observer = std::make_shared<StatusRecorder>();
    ImKit::shared().setConnectionStatusObserver(observer);

    // A status pushed by the transport and one reported through the kit both reach the observer,
    // in that order, off the main thread.
    transport().pushStatus(kImStatusKickedOffline);
    ImKit::shared().reportConnectionStatus(3);
    settle();

    EXPECT_EQ(observer->statuses, (std::vector<int>{kImStatusKickedOffline, 3}));
    EXPECT_FALSE(observer->onMainThread);
}

TEST_F(ImKitTest, StatusReportsFromAnotherThreadAreSettled) {
    auto observer = std::make_shared<StatusRecorder>();
    ImKit::shared().setConnectionStatusObserver(observer);
    // Pushed from a thread that has already ended, the status is still delivered at the next
    // settle.
    std::thread service([] { transport().pushStatus(kImStatusKickedOffline); });
    service.join();
    settle();
    EXPECT_EQ(observer->statuses, (std::vector<int>{kImStatusKickedOffline}));
}

// Setting a second observer replaces the first, which hears nothing.
TEST_F(ImKitTest, TheObserverIsHeldWeaklyAndOnlyTheLastOneHears) {
    auto first = std::make_shared<StatusRecorder>();
    auto second = std::make_shared<StatusRecorder>();
    ImKit::shared().setConnectionStatusObserver(first);
    ImKit::shared().setConnectionStatusObserver(second);
    transport().pushStatus(6);
    settle();
    EXPECT_TRUE(first->statuses.empty());
    EXPECT_EQ(second->statuses, (std::vector<int>{6}));

    std::weak_ptr<StatusRecorder> gone = second;
    // Resetting the test's pointer expires the observer, showing that the kit held no strong
    // reference; the later push finds nothing to call and leaves nothing in flight.
    second.reset();
    EXPECT_TRUE(gone.expired());
    transport().pushStatus(6);
    settle();  // nothing to call, nothing to crash
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
}

// The status is held while the observer is dropped; after release it expires, so the held delivery
// did not keep it alive.
TEST_F(ImKitTest, AnObserverGoneBeforeDeliveryHearsNothing) {
    auto observer = std::make_shared<StatusRecorder>();
    std::weak_ptr<StatusRecorder> watch = observer;
    ImKit::shared().setConnectionStatusObserver(observer);
    transport().holdAnswers();
    transport().pushStatus(6);
    observer.reset();
    transport().releaseAnswers();
    settle();
    EXPECT_TRUE(watch.expired());
}

// The source is held weakly too: once the last strong pointer goes, the kit reports none.
TEST_F(ImKitTest, TheUserInfoSourceIsHeldWeaklyAndTheLastOneWins) {
    auto first = std::make_shared<SilentSource>();
    auto second = std::make_shared<SilentSource>();
    ImKit::shared().setUserInfoSource(first);
    ImKit::shared().setUserInfoSource(second);
    EXPECT_EQ(ImKit::shared().userInfoSource(), second);
    second.reset();
    EXPECT_EQ(ImKit::shared().userInfoSource(), nullptr);
}

// The cache keeps one record per id, the latest written; an id never written gives nullopt.
TEST_F(ImKitTest, TheUserCacheKeepsTheLastRecordPerId) {
    ImKit& kit = ImKit::shared();
    kit.refreshUserInfoCache({"7", "Old", "http://a/7.png"}, "7");
    kit.refreshUserInfoCache({"8", "Other", ""}, "8");
    kit.refreshUserInfoCache({"7", "New", "http://a/7b.png"}, "7");

    EXPECT_EQ(kit.cachedUserInfo("7"), (ImUserInfo{"7", "New", "http://a/7b.png"}));
    EXPECT_EQ(kit.cachedUserInfo("8"), (ImUserInfo{"8", "Other", ""}));
    EXPECT_EQ(kit.cachedUserInfo("9"), std::nullopt);
}

TEST_F(ImKitTest, CurrentUserIsTheLastSet) {
    EXPECT_EQ(ImKit::shared().currentUser(), std::nullopt);
    ImKit::shared().setCurrentUser({"1", "Me", "http://a/me.png"});
    ImKit::shared().setCurrentUser({"1", "Me again", ""});
    EXPECT_EQ(ImKit::shared().currentUser(), (ImUserInfo{"1", "Me again", ""}));
}

TEST_F(ImKitTest, ResetForgetsEverythingAndDropsQueuedAnswers) {
    auto observer = std::make_shared<StatusRecorder>();
    auto source = std::make_shared<SilentSource>();
    ImKit& kit = ImKit::shared();
    connectAs("1");
    kit.setAttachSenderInfo(true);
    kit.setConnectionStatusObserver(observer);
    kit.setUserInfoSource(source);
    kit.setCurrentUser({"1", "Me", ""});
    kit.refreshUserInfoCache({"2", "Two", ""}, "2");
    transport().setUnreadCount(5);
    transport().holdAnswers();
    bool lateAnswer = false;
    kit.connect(
        "tok", [&](const std::string&) { lateAnswer = true; }, nullptr);

    // Reset comes while a connect answer is held; after settling, that answer never arrives and
    // nothing stays in flight.
    kit.reset();
    settle();

    EXPECT_FALSE(lateAnswer);
    EXPECT_EQ(RunLoop::main().workInFlight(), 0);
    EXPECT_FALSE(kit.isConnected());
    EXPECT_EQ(kit.appKey(), "");
    EXPECT_EQ(kit.startCount, 0);
    EXPECT_TRUE(kit.connectTokens.empty());
    EXPECT_FALSE(kit.attachSenderInfo());
    EXPECT_EQ(kit.userInfoSource(), nullptr);
    EXPECT_EQ(kit.currentUser(), std::nullopt);
    EXPECT_EQ(kit.cachedUserInfo("2"), std::nullopt);
    // The unread count set before reset reads 0 again through the kit's transport.
    EXPECT_EQ(kit.transport().totalUnreadCount(), 0);
    // The observer is still alive here, kept by the test's pointer, so its silence shows that
    // reset forgot it.
    transport().pushStatus(6);
    settle();
    EXPECT_TRUE(observer->statuses.empty());
}

TEST_F(ImKitTest, AnotherTransportCanBePluggedIn) {
    auto replacement = std::make_shared<LocalImTransport>();
    replacement->setUnreadCount(9);
    // After the swap, ImClient reads its unread count from the new transport.
    ImKit::shared().setTransport(replacement);
    EXPECT_EQ(ImKit::shared().localTransport(), replacement.get());
    EXPECT_EQ(ImClient::shared().totalUnreadCount(), 9);

    auto observer = std::make_shared<StatusRecorder>();
    ImKit::shared().setConnectionStatusObserver(observer);
    // A status pushed on the replacement reaches the observer, so the kit listens to the transport
    // it was given.
    replacement->pushStatus(6);
    settle();
    EXPECT_EQ(observer->statuses, (std::vector<int>{6}));
}
