/*
 * Tests the process-wide NotificationCenter. Observers register a callback under a name, and post
 * calls the observers of that name in the order they were added, passing a Notification that
 * carries the name and a user-info Value. An observer removed during a post is not called
 * afterwards, and one added during a post waits for the next post. The fixture shares
 * defaultCenter and clears it in TearDown, so observers from one test never reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    // The observers capture this fixture's calls vector, so they have to be dropped before the
    // fixture goes away.
    void TearDown() override { center.reset(); }

    NotificationCenter& center = NotificationCenter::defaultCenter();
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversToObserversOfTheNameInOrder) {
    center.addObserver("type", [this](const Notification& n) {
        // description() turns the integer 3 in the user info into "3".
        calls.push_back("first " + n.userInfo["type"].description());
    });
    center.addObserver("other", [this](const Notification&) { calls.push_back("other"); });
    center.addObserver("type",
                       [this](const Notification& n) { calls.push_back("second " + n.name); });
    center.post("type", Value::dictionary({{"type", Value(3)}}));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "second type"}));
    // The count is per name, so the "other" observer is not included.
    EXPECT_EQ(center.observerCount("type"), 2u);
}

TEST_F(NotificationCenterTest, PostWithoutUserInfoGivesMissing) {
    bool missing = false;
    center.addObserver("kUserOfflineNoti",
                       [&](const Notification& n) { missing = n.userInfo.isMissing(); });
    center.post("kUserOfflineNoti");
    EXPECT_TRUE(missing);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    // The ids are captured by reference, so the callback sees the values assigned after
    // addObserver returns.
    NotificationCenter::ObserverId second = 0;
    NotificationCenter::ObserverId self = 0;
    self = center.addObserver("severInfo", [&](const Notification&) {
        calls.push_back("first");
        center.removeObserver(second);
        center.removeObserver(self);
    });
    second =
        center.addObserver("severInfo", [&](const Notification&) { calls.push_back("second"); });
    center.post("severInfo");
    center.post("severInfo");
    // "first" removes "second" before the first post reaches it, and removes itself, so the second
    // post finds no one.
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(center.observerCount("severInfo"), 0u);
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
    center.addObserver("kUserOfflineNoti", [&](const Notification&) {
        calls.push_back("existing");
        center.addObserver("kUserOfflineNoti",
                           [&](const Notification&) { calls.push_back("added"); });
    });
    center.post("kUserOfflineNoti");
    // The observer added during the first post is not called by that post.
    EXPECT_EQ(calls, std::vector<std::string>{"existing"});
    center.post("kUserOfflineNoti");
    // On the second post the first observer runs again and adds a third one, which that post does
    // not call.
    EXPECT_EQ(calls, (std::vector<std::string>{"existing", "existing", "added"}));
}

TEST_F(NotificationCenterTest, ResetForgetsEveryObserver) {
    center.addObserver("type", [&](const Notification&) { calls.push_back("x"); });
    center.reset();
    center.post("type");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(center.observerCount("type"), 0u);
}

}  // namespace
