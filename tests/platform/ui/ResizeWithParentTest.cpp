/*
 * Checks that resizeWithParent makes a view's margins and size keep their shares of the superview.
 * For example, a child at x 10 and width 30 in a 100-wide parent gets 20 and 60 when the parent
 * grows to 200. The call takes the parent size it measures against and moves nothing until the
 * parent changes.
 */
#include <gtest/gtest.h>

#include "platform/ui/ResizeWithParent.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class ResizeWithParentTest : public UiTest {};

struct ResizeCase {
    const char* name;
    Rect child;
    Size newParent;
    Rect expected;
};

TEST_F(ResizeWithParentTest, MarginsAndSizeKeepTheirSharesOfTheParent) {
    // Children of a 100 x 200 parent.
    const ResizeCase cases[] = {
        {"grows", {10, 20, 30, 40}, {200, 300}, {20, 30, 60, 60}},
        {"shrinks", {10, 20, 30, 40}, {50, 100}, {5, 10, 15, 20}},
        {"fills", {0, 0, 100, 200}, {375, 667}, {0, 0, 375, 667}},
        {"second page of a pager", {100, 0, 100, 200}, {150, 200}, {150, 0, 150, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = View::create({0, 0, 100, 200});
        auto child = View::create(c.child);
        parent->addSubview(child);
        resizeWithParent(*child, parent->frame().size);
        EXPECT_EQ(child->frame(), c.child) << "nothing moves at once";
        // Only the new size matters here: the 7,7 origin does not change the child's frame.
        parent->setFrame({{7, 7}, c.newParent});
        EXPECT_EQ(child->frame(), c.expected);
    }
}

TEST_F(ResizeWithParentTest, ItsRulesReplaceTheViewsOwnAndNestedViewsFollowToo) {
    auto outer = View::create({0, 0, 100, 100});
    auto page = View::create({0, 0, 100, 100});
    auto inner = View::create({10, 10, 80, 80});
    outer->addSubview(page);
    page->addSubview(inner);
    inner->addConstraint(LayoutConstraint::pin(LayoutAttribute::Width, -20));  // keeps 80
    resizeWithParent(*page, {100, 100});
    resizeWithParent(*inner, {100, 100});
    // The view's own width rule is replaced, leaving only the four rules from resizeWithParent.
    EXPECT_EQ(inner->constraints().size(), 4u);

    outer->setFrame({0, 0, 300, 200});
    EXPECT_EQ(page->frame(), (Rect{0, 0, 300, 200}));
    // Shares of 10/100 and 80/100 give x 30 and width 240 across 300, and y 20 and height 160 down
    // 200.
    EXPECT_EQ(inner->frame(), (Rect{30, 20, 240, 160}));
}

TEST_F(ResizeWithParentTest, ASetUpBeforeJoiningTheParentTakesHoldWhenItJoins) {
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({50, 0, 50, 100});
    resizeWithParent(*child, {100, 100});
    parent->setFrame({0, 0, 200, 100});
    parent->addSubview(child);
    // Measured against 100, the child's x 50 and width 50 become 100 and 100 once it joins the
    // 200-wide parent.
    EXPECT_EQ(child->frame(), (Rect{100, 0, 100, 100}));
}

}  // namespace
