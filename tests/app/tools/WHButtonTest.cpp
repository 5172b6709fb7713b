/*
 * Tests how WHButton places its image and title in each style, and the keyframe animation of
 * UITextFieldShake. Each layout test first lays the button out in the platform style to read the
 * title's size. It then switches style, lays out again and compares the frames with positions
 * computed from that size, the image size and the gap between the two. The shake test checks the
 * animation's positions and timing on the main run loop, and that a second shake restarts the
 * animation.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Utils/Tools/UITextFieldShake.h"
#include "Utils/Tools/WHButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/KeyframeAnimation.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class WHButtonTest : public UiTest {
protected:
    // The blank surface is at scale 1, so the image's size in points equals the size asked for;
    // the title then sets the label the layouts measure.
    static std::shared_ptr<WHButton> button(Size size, Size image, const std::string& title) {
        auto b = std::make_shared<WHButton>(Rect{0, 0, size.width, size.height});
        b->setImage(std::make_shared<Image>(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width),
                                       static_cast<int>(image.height)),
            1, ""));
        b->setTitle(title);
        return b;
    }
};

TEST_F(WHButtonTest, ImageLeftCentresTheGroupFromAWholePoint) {
    auto b = button({100, 40}, {20, 20}, "abcd");
    b->layoutIfNeeded();
    // The title's size under the platform layout is read before switching style; the custom styles
    // keep that width and height.
    const Rect platformTitle = b->titleLabelFrame();
    b->setButtonStyle(WHButton::kImageLeft);
    b->layoutIfNeeded();
    const double tw = platformTitle.width();
    const double th = platformTitle.height();
    // In kImageLeft the image, the gap of 5 and the title form one group, centred horizontally.
    // std::trunc rounds the start toward zero to a whole point. The image's y is (40 - 20) / 2 =
    // 10.
    const double x0 = std::trunc((100 - 20 - tw - 5) / 2);
    EXPECT_EQ(b->imageViewFrame(), (Rect{x0, 10, 20, 20}));
    // The title follows the image by 20 + 5 = 25 and is centred on the button's middle height of
    // 20.
    EXPECT_EQ(b->titleLabelFrame(), (Rect{x0 + 25, 20 - th / 2, tw, th}));
}

TEST_F(WHButtonTest, ImageTopWidensTheTitleAndCentresTheColumn) {
    auto b = button({80, 80}, {30, 30}, "ab");
    b->layoutIfNeeded();
    const double th = b->titleLabelFrame().height();
    b->setSubitemsSpace(10);
    b->setButtonStyle(WHButton::kImageTop);
    b->layoutIfNeeded();
    // In kImageTop the image, a gap of 10 and the title form a column, centred vertically. The
    // image's x is (80 - 30) / 2 = 25, and the title spans the full width of 80 at y0 + 30 + 10.
    const double y0 = std::trunc((80 - 30 - th - 10) / 2);
    EXPECT_EQ(b->imageViewFrame(), (Rect{25, y0, 30, 30}));
    EXPECT_EQ(b->titleLabelFrame(), (Rect{0, y0 + 40, 80, th}));
}

TEST_F(WHButtonTest, OtherStylesPlaceImageAfterTitleOrAtTheLeftEdge) {
    auto b = button({100, 60}, {20, 20}, "ab");
    b->layoutIfNeeded();
    const Rect t = b->titleLabelFrame();
    const double tw = t.width();
    const double th = t.height();

    b->setButtonStyle(WHButton::kImageRight);
    b->layoutIfNeeded();
    const double x0 = std::trunc((100 - 20 - tw - 5) / 2);
    EXPECT_EQ(b->titleLabelFrame(), (Rect{x0, 30 - th / 2, tw, th}));
    // In kImageRight the title comes first and the image starts tw + 5 after it, at y (60 - 20) /
    // 2 = 20.
    EXPECT_EQ(b->imageViewFrame(), (Rect{x0 + tw + 5, 20, 20, 20}));

    b->setButtonStyle(WHButton::kImageBottom);
    b->layoutIfNeeded();
    const double y0 = std::trunc((60 - 20 - th - 5) / 2);
    EXPECT_EQ(b->titleLabelFrame(), (Rect{0, y0, 100, th}));
    // In kImageBottom the title spans the full width at the top of the column, and the image is
    // centred at x (100 - 20) / 2 = 40 below the gap.
    EXPECT_EQ(b->imageViewFrame(), (Rect{40, y0 + 5 + th, 20, 20}));

    b->setButtonStyle(WHButton::kImageLeftAlignment);
    b->layoutIfNeeded();
    // In kImageLeftAlignment the image sits one gap (5) from the left edge, and the title starts
    // at 5 + 20 + 5 = 30.
    EXPECT_EQ(b->imageViewFrame(), (Rect{5, 20, 20, 20}));
    EXPECT_EQ(b->titleLabelFrame(), (Rect{30, 30 - th / 2, tw, th}));
}

TEST_F(WHButtonTest, OverflowStartsBeforeTheEdgeAndStyleZeroKeepsThePlatformLayout) {
    auto b = button({30, 30}, {20, 20}, "a wide title");
    b->layoutIfNeeded();
    const Rect platformImage = b->imageViewFrame();
    const Rect platformTitle = b->titleLabelFrame();
    b->setButtonStyle(WHButton::kImageTop);
    b->layoutIfNeeded();
    // A 30-point button is shorter than image, gap and title together, so the truncated start of
    // the column is negative.
    EXPECT_LT(b->imageViewFrame().y(), 0);

    b->setButtonStyle(WHButton::kPlatform);
    b->layoutIfNeeded();
    // kPlatform leaves the frames exactly as the platform laid them out.
    EXPECT_EQ(b->imageViewFrame(), platformImage);
    EXPECT_EQ(b->titleLabelFrame(), platformTitle);
}

TEST_F(WHButtonTest, TheGapTakesEffectAtTheNextLayoutPass) {
    auto b = button({100, 40}, {20, 20}, "ab");
    b->setButtonStyle(WHButton::kImageLeft);
    b->layoutIfNeeded();
    EXPECT_EQ(b->subitemsSpace(), 5);
    const Rect before = b->titleLabelFrame();
    b->setSubitemsSpace(15);
    // Setting the gap does not lay the button out again; the new gap of 15 shows only after
    // setNeedsLayout and layoutIfNeeded.
    EXPECT_EQ(b->titleLabelFrame(), before);
    b->setNeedsLayout();
    b->layoutIfNeeded();
    EXPECT_EQ(b->titleLabelFrame().x() - b->imageViewFrame().maxX(), 15);
}

TEST_F(WHButtonTest, ShakeRunsTenPositionsAndASecondShakeReplacesTheFirst) {
    auto field = std::make_shared<TextField>(Rect{50, 40, 100, 20});  // centre (100, 50)
    UITextFieldShake::shake(*field);
    // The animation is looked up under the key "Shark" as the code names it.
    const auto shake = KeyframeAnimation::animationForKey(*field, "Shark");
    ASSERT_TRUE(shake);
    std::vector<double> xs;
    for (const Point& p : shake->values) {
        xs.push_back(p.x);
        EXPECT_EQ(p.y, 50);
    }
    // Ten x positions cycle through centre, 5 left and 5 right around x 100, while y stays on the
    // centre of 50.
    EXPECT_EQ(xs, (std::vector<double>{100, 95, 105, 100, 95, 105, 100, 95, 105, 100}));
    EXPECT_EQ(shake->keyTimes,
              (std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}));
    EXPECT_EQ(shake->duration, 0.5);

    // 0.1 s of a 0.5 s animation is key time 0.2, whose position is x 95.
    RunLoop::main().advance(0.1);  // key time 0.2: 5 left
    EXPECT_NEAR(field->presentationFrame().midX(), 95, 1e-4);
    // The first shake would end 0.4 s later. The check after 0.45 s finds an animation still
    // running, so the second shake replaced the first and runs its full 0.5 s.
    UITextFieldShake::shake(*field);
    RunLoop::main().advance(0.45);
    EXPECT_TRUE(KeyframeAnimation::animationForKey(*field, "Shark"));
    RunLoop::main().advance(0.05);
    EXPECT_FALSE(KeyframeAnimation::animationForKey(*field, "Shark"));
    // The shake moves only the presentation. The model frame never changes, and the presentation
    // returns to it once the animation is removed.
    EXPECT_EQ(field->frame(), (Rect{50, 40, 100, 20}));
    EXPECT_EQ(field->presentationFrame(), field->frame());
}

}  // namespace
