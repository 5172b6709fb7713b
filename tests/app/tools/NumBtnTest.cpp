/*
 * Checks the count badge that NumBtn puts on itself: its fixed frame, colour and font, that taps
 * pass through it to the button, and how setNum decides whether the badge stays a subview. Every
 * case builds a fresh 44x44 button, because once the badge is taken off it does not come back.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/NumBtn.h"

namespace {

// The badge counts as shown only while its superview is this very button, because setNum hides it
// by detaching it.
bool badgeShown(const NumBtn& button) {
    return button.btn()->superview() == &button;
}

TEST(NumBtnTest, BadgeSitsAtTopRightAndLetsTapsThrough) {
    auto button = NumBtn::initWithFrame({0, 0, 44, 44});
    ASSERT_TRUE(badgeShown(*button));
    const auto badge = button->btn();
    // On a 44-wide button, x 18 plus width 25 ends at 43, which is one point inside the right
    // edge.
    EXPECT_EQ(badge->frame().origin, (Point{18, 0}));
    EXPECT_EQ(badge->frame().size, (Size{25, 10}));
    EXPECT_FALSE(badge->isUserInteractionEnabled());
    EXPECT_EQ(badge->titleColorForState(ControlState::Normal), Color::white());
    EXPECT_EQ(badge->titleFont().size, 8);
    int taps = 0;
    button->addTarget(ControlEvent::TouchUpInside, [&] { ++taps; });
    // The point (20, 5) lies inside the badge, so the tap reaches the button only because the
    // badge has interaction turned off.
    button->tap({20, 5});
    EXPECT_EQ(taps, 1);
}

// Only a non-empty count other than "0" keeps the badge. nullopt and "" both give an empty title,
// and num() returns exactly what was set, nullopt included.
TEST(NumBtnTest, CountTable) {
    const struct {
        std::optional<std::string> num;
        bool shown;
        std::string title;
    } cases[] = {
        {"5", true, "5"},          {"99+", true, "99+"}, {"0", false, "0"},
        {std::nullopt, false, ""}, {"", false, ""},
    };
    for (const auto& c : cases) {
        auto button = NumBtn::initWithFrame({0, 0, 44, 44});
        button->setNum(c.num);
        EXPECT_EQ(badgeShown(*button), c.shown) << c.title;
        EXPECT_EQ(button->btn()->titleForState(ControlState::Normal), c.title);
        EXPECT_EQ(button->num(), c.num);
    }
}

// Once "0" has detached the badge, a later non-zero count still updates its title but does not put
// it back.
TEST(NumBtnTest, BadgeTakenOffStaysOff) {
    auto button = NumBtn::initWithFrame({0, 0, 44, 44});
    button->setNum("0");
    button->setNum("7");
    EXPECT_FALSE(badgeShown(*button));
    EXPECT_EQ(button->btn()->titleForState(ControlState::Normal), "7");
}

}  // namespace
