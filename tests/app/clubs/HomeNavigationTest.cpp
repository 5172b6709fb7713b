/*
 * Tests navigation from the home tab's root screen: the nearby section's title as written, the two
 * shortcut images pushing their screens, and the place button opening a city chooser whose tag
 * cloud sends a chosen province back to the home list, which is then loaded for that province.
 */
#include "clubs/CityController.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/TagCloud.h"
#include "tests/app/clubs/CityControllerTestApi.h"
#include "tests/app/clubs/HomeScreenTest.h"
#include "tests/support/ScreenStacks.h"

TEST_F(HomeScreenTest, ShowsTheNearbySectionTitleAsItIsWritten) {
    start("31.2,121.4");
    EXPECT_TRUE(expectText("     附近的俱乐部"));
}

TEST_F(HomeScreenTest, ShortcutsOpenFriendsAndCheckInAnimated) {
    struct Case {
        const char* image;
        const char* screen;
    };
    signIn();
    start("31.2,121.4");
    // Each case starts from the root, since the stack is popped without animation after every
    // push.
    for (const Case& c :
         {Case{"fight_btn", "FriendViewController"}, Case{"sign_btn", "AttendanceController"}}) {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(tap(c.image));
        settle();
        EXPECT_EQ(topScreen()->className(), c.screen);
        EXPECT_EQ(homeStack().lastChange(), pushed(c.screen));
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(HomeScreenTest, AProvinceChosenFromThePlaceButtonListsItsClubs) {
    service().answerJson("GET", "/v2/clubs/local", Value::array({club("5", "1", "1")}));
    start("31.2,121.4");
    ASSERT_TRUE(tap("江苏省"));
    settle();
    auto chooser = topScreenAs<CityController>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(homeStack().lastChange(), pushed("CityController"));
    // Fires the tag's touch-up action directly, and only for the tag titled 河北.
    for (const auto& tag : CityControllerTestApi(*chooser).sphereView()->tags()) {
        if (tag->currentTitle() == "河北")
            tag->sendActions(ControlEvent::TouchUpInside);
    }
    settle();
    EXPECT_EQ(topScreen(), home());
    auto local = service().lastRequest("/v2/clubs/local");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->query("province"), "河北");
    EXPECT_TRUE(expectText("河北"));
    EXPECT_TRUE(expectText("俱乐部5"));
}
