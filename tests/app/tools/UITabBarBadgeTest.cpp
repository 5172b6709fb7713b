/*
 * Tests UITabBarBadge's red dots: each dot is a subview tagged 888 plus its item index, placed
 * over that item. Showing or hiding touches only that index, on a bare 320-wide bar or on the
 * launched shell's own tab bar.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/UITabBarBadge.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/AppHarness.h"

namespace {

// Collects every subview with the index's tag, so a duplicated dot shows up as a count above one.
std::vector<ViewPtr> dotsOf(const TabBar& bar, int index) {
    std::vector<ViewPtr> dots;
    for (const auto& subview : bar.subviews())
        if (subview->tag() == 888 + index)
            dots.push_back(subview);
    return dots;
}

TEST(UITabBarBadgeTest, DotSitsOverItsItem) {
    const struct {
        int index;
        Rect frame;
    } cases[] = {
        {4, {295, 5, 10, 10}},
        {0, {39, 5, 10, 10}},  // 38.4 rounded up
        {2, {167, 5, 10, 10}},
    };
    // The expected x values fit ceil((index + 0.6) × 320 / 5): index 0 gives 38.4 → 39, index 2
    // gives 166.4 → 167, index 4 gives 294.4 → 295.
    for (const auto& c : cases) {
        TabBar bar(Rect{0, 0, 320, 49});
        UITabBarBadge::showBadgeOnItemIndex(bar, c.index);
        const auto dots = dotsOf(bar, c.index);
        ASSERT_EQ(dots.size(), 1u) << c.index;
        EXPECT_EQ(dots[0]->frame().origin, c.frame.origin) << c.index;
        EXPECT_EQ(dots[0]->frame().size, c.frame.size) << c.index;
        EXPECT_EQ(dots[0]->backgroundColor(), Color::red());
        EXPECT_EQ(dots[0]->cornerRadius(), 5);
        EXPECT_TRUE(dots[0]->clipsToBounds());
        // The dot must be added last, on top of the bar's other subviews.
        EXPECT_EQ(bar.subviews().back(), dots[0]);
    }
}

TEST(UITabBarBadgeTest, ShowTwiceLeavesOneDotAndHideRemovesOnlyThatItem) {
    TabBar bar(Rect{0, 0, 320, 49});
    UITabBarBadge::showBadgeOnItemIndex(bar, 3);
    // Showing index 3 a second time must not stack another dot.
    UITabBarBadge::showBadgeOnItemIndex(bar, 3);
    UITabBarBadge::showBadgeOnItemIndex(bar, 1);
    EXPECT_EQ(dotsOf(bar, 3).size(), 1u);
    UITabBarBadge::hideBadgeOnItemIndex(bar, 3);
    EXPECT_TRUE(dotsOf(bar, 3).empty());
    EXPECT_EQ(dotsOf(bar, 1).size(), 1u);
    // Hiding an index with no dot changes nothing and leaves index 1's dot.
    UITabBarBadge::hideBadgeOnItemIndex(bar, 4);  // nothing there
    EXPECT_EQ(dotsOf(bar, 1).size(), 1u);
}

class UITabBarBadgeShellTest : public AppHarness {};

TEST_F(UITabBarBadgeShellTest, ShowsOnTheShellsTabBar) {
    launch();
    auto shell = std::dynamic_pointer_cast<TabBarController>(window()->rootViewController());
    ASSERT_TRUE(shell);
    // The overloads without a bar act on the launched shell's tab bar.
    UITabBarBadge::showBadgeOnItemIndex(4);
    EXPECT_EQ(dotsOf(*shell->tabBar(), 4).size(), 1u);
    UITabBarBadge::hideBadgeOnItemIndex(4);
    EXPECT_TRUE(dotsOf(*shell->tabBar(), 4).empty());
}

}  // namespace
