/*
 * Checks how layout rules resolve into a frame. It first calls resolve directly against a 375 x
 * 603 parent, then uses a live view whose frame is recomputed as it joins a superview, as that
 * superview is resized, and as rules are added and removed. The expected frames show that a rule
 * with priority 750 or 500 gives way to one added without a priority.
 */
#include <gtest/gtest.h>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace {

using A = LayoutAttribute;
using C = LayoutConstraint;

// Worked numbers: the 16:9 height is 0.5625 x 375 = 210.9375. The centred box sits at (375 - 100)
// / 2 = 137.5 and (603 - 40) / 2 = 281.5. Pinning a 30-high frame to the bottom puts it at 603 -
// 30 = 573.
TEST(LayoutConstraintTest, RulesGiveTheFrameTheyDescribe) {
    const Size parent{375, 603};
    const struct {
        const char* name;
        std::vector<C> rules;
        Rect current;
        Rect expected;
    } cases[] = {
        {"16:9 under the top edge",
         {C::pin(A::Left), C::pin(A::Top), C::pin(A::Right),
          C::ratio(A::Height, A::Width, 0.5625, 750)},
         {},
         {0, 0, 375, 210.9375}},
        {"a required height beats the 16:9 of priority 750",
         {C::pin(A::Left), C::pin(A::Top), C::pin(A::Right),
          C::ratio(A::Height, A::Width, 0.5625, 750), C::toSuperview(A::Height, A::Height)},
         {},
         {0, 0, 375, 603}},
        {"all four edges with insets",
         {C::pin(A::Left, 5), C::pin(A::Top, 5), C::pin(A::Right, -5), C::pin(A::Bottom, -5)},
         {},
         {5, 5, 365, 593}},
        {"centred at a fixed size",
         {C::toSuperview(A::Width, A::Width, 0, 100), C::toSuperview(A::Height, A::Width, 0, 40),
          C::pin(A::CenterX), C::pin(A::CenterY)},
         {},
         {137.5, 281.5, 100, 40}},
        {"one rule an axis keeps the rest of the frame",
         {C::pin(A::Left, 10), C::pin(A::Bottom)},
         {50, 50, 20, 30},
         {10, 573, 20, 30}},
        {"a third rule on a fixed axis gives way",
         {C::pin(A::Left), C::pin(A::Right), C::toSuperview(A::Width, A::Width, 0, 10, 500)},
         {},
         {0, 0, 375, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C::resolve(c.rules, c.current, parent), c.expected) << c.name;
    }
}

TEST(LayoutConstraintTest, AViewFollowsItsRulesWhenTheyOrItsSuperviewChange) {
    auto parent = View::create({0, 0, 375, 667});
    auto child = View::create();
    child->addConstraint(C::pin(A::Left));
    child->addConstraint(C::pin(A::Top));
    child->addConstraint(C::pin(A::Right));
    child->addConstraint(C::ratio(A::Height, A::Width, 0.5625, 750));
    EXPECT_EQ(child->frame(), Rect()) << "no superview yet";
    parent->addSubview(child);
    EXPECT_EQ(child->frame(), (Rect{0, 0, 375, 210.9375}));
    parent->setFrame({0, 0, 667, 375});
    // Turned to 667 wide, the ratio gives 667 x 0.5625 = 375.1875.
    EXPECT_EQ(child->frame(), (Rect{0, 0, 667, 375.1875}));
    // addConstraint returns an id, and removeConstraint takes that id to undo just this one rule.
    const int full = child->addConstraint(C::toSuperview(A::Height, A::Height));
    EXPECT_EQ(child->frame(), (Rect{0, 0, 667, 375}));
    child->removeConstraint(full);
    EXPECT_EQ(child->frame(), (Rect{0, 0, 667, 375.1875}));
}

}  // namespace
