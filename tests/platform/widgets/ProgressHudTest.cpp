/*
 * Checks how a ProgressHud covers a view, blocks or passes taps, fades in and out on the main run
 * loop's clock, and sizes its box. Each test starts from a fresh fixture: a 320 by 480 window
 * holding a full-size screen view, with a counted button at the centre of that screen. The class
 * helpers showHUDAddedTo, hideHUDForView, HUDForView and allHUDsForView all find HUDs through the
 * view they were added to. RunLoop::main().advance and settle move timers and animations forward,
 * so delays and fades can be checked at exact times.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/widgets/ProgressHud.h"

namespace {

// A window with a screen view and a button in its middle.
class ProgressHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets platform state before building the views, so that timers, HUDs or run-loop time
        // left by an earlier test cannot change this one.
        PlatformReset::resetAll();
        window = make<Window>(Rect{0, 0, 320, 480});
        screen = View::create(Rect{0, 0, 320, 480});
        window->addSubview(screen);
        // The frame spans x 100 to 220 and y 220 to 260, so the centre (160, 240) used by
        // tapButton falls on it.
        button = make<Button>(Rect{100, 220, 120, 40});
        button->setTitle("报名");
        // The tap count is how each test tells whether a tap got past a HUD to the button below
        // it.
        button->addTarget(ControlEvent::TouchUpInside, [this] { ++taps; });
        screen->addSubview(button);
    }

    // Resets again so that pending delayed hides and HUDs still fading do not outlive the test.
    void TearDown() override { PlatformReset::resetAll(); }

    // (160, 240) is the centre of the window, the screen and the button all at once.
    void tapButton() { window->tapAt({160, 240}); }

    // Counts the HUDs that allHUDsForView still finds on the view. After a hide and a settle, the
    // tests expect a removed HUD to drop out of this count.
    std::size_t hudCount(const ViewPtr& view) const {
        return ProgressHud::allHUDsForView(view).size();
    }

    WindowPtr window;
    ViewPtr screen;
    ButtonPtr button;
    int taps = 0;
};

TEST_F(ProgressHudTest, ASpinnerCoversTheViewAndBlocksTapsBelowIt) {
    // An animated show on the screen view. The HUD fills the screen's bounds and is added as the
    // last subview, so it is topmost.
    auto hud = ProgressHud::showHUDAddedTo(screen, true);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->frame(), screen->bounds());
    EXPECT_EQ(screen->subviews().back(), hud);
    EXPECT_TRUE(hud->isShown());

    // The hit test lands on the HUD, so the button underneath never sees this tap.
    tapButton();
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(window->hitTestWindow({160, 240}), hud);

    // hideHUDForView returns true when it found a HUD to hide. settle runs the fade to its end,
    // which removes the HUD and lets the next tap reach the button.
    ASSERT_TRUE(ProgressHud::hideHUDForView(screen, true));
    RunLoop::main().settle();
    EXPECT_EQ(hudCount(screen), 0u);
    tapButton();
    EXPECT_EQ(taps, 1);
}

TEST_F(ProgressHudTest, AToastWithoutUserInteractionLetsTapsThrough) {
    auto hud = ProgressHud::showHUDAddedTo(window, true);
    // With user interaction off, hit testing passes through the HUD, even though it sits on top of
    // the whole window.
    hud->setUserInteractionEnabled(false);
    hud->setMode(ProgressHudMode::Text);
    hud->setLabelText("请求失败!");
    hud->setMargin(10);
    hud->setYOffset(150);

    tapButton();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(hud->texts(), std::vector<std::string>{"请求失败!"});
}

TEST_F(ProgressHudTest, ATextToastShowsItsTextLetsTapsThroughAndLeavesAfterItsSeconds) {
    // A null view gives no HUD back.
    EXPECT_FALSE(ProgressHud::showTextAddedTo(nullptr, "发送失败", 2));
    auto hud = ProgressHud::showTextAddedTo(window, "发送失败", 2);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->mode(), ProgressHudMode::Text);
    EXPECT_EQ(hud->texts(), std::vector<std::string>{"发送失败"});
    tapButton();
    EXPECT_EQ(taps, 1);

    // The duration is 2 seconds. The HUD is still shown at 1.9 seconds and has left its superview
    // by 2.4 seconds, once the fade that follows the delay has finished.
    RunLoop::main().advance(1.9);
    EXPECT_TRUE(hud->isShown());
    RunLoop::main().advance(0.5);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ProgressHudTest, HideAfterADelayFadesThenRemovesTheHud) {
    auto hud = ProgressHud::showHUDAddedTo(window, true);
    hud->setRemoveFromSuperViewOnHide(true);
    // The fade starts only after a 2-second delay. removeFromSuperViewOnHide makes the end of the
    // fade take the HUD out of the window.
    hud->hide(true, 2);

    RunLoop::main().advance(1.9);
    EXPECT_TRUE(hud->isShown());
    RunLoop::main().advance(0.2);  // the fade has begun
    EXPECT_FALSE(hud->isShown());
    // During the fade, isShown is already false, but the HUD stays in the window while its
    // presentation alpha drops.
    EXPECT_EQ(hud->superview(), window.get());
    EXPECT_LT(hud->presentationAlpha(), 1.0);
    RunLoop::main().advance(0.3);
    EXPECT_EQ(hud->superview(), nullptr);
}

// A non-animated hide without removal leaves the HUD as a subview at alpha 0. Taps pass through
// it, so an invisible HUD does not block the button.
TEST_F(ProgressHudTest, HidingWithoutRemovalKeepsTheHudInvisible) {
    auto hud = ProgressHud::showHUDAddedTo(screen, false);
    hud->hide(false);
    EXPECT_EQ(hud->superview(), screen.get());
    EXPECT_EQ(hud->alpha(), 0);
    tapButton();
    EXPECT_EQ(taps, 1);
}

// hideHUDForView hides the newest HUD that is still shown. A HUD that is already hiding is
// skipped, so two calls hide both HUDs in turn. A third call, made after both are gone, returns
// false.
TEST_F(ProgressHudTest, HideHudForViewTakesTheNewestShownHudEachTime) {
    auto older = ProgressHud::showHUDAddedTo(screen, true);
    auto newer = ProgressHud::showHUDAddedTo(screen, true);

    ASSERT_TRUE(ProgressHud::hideHUDForView(screen, true));
    EXPECT_FALSE(newer->isShown());
    EXPECT_TRUE(older->isShown());
    // The newer one is still fading out: the next call means the older one.
    EXPECT_EQ(ProgressHud::HUDForView(screen), older);
    ASSERT_TRUE(ProgressHud::hideHUDForView(screen, true));
    EXPECT_FALSE(older->isShown());

    RunLoop::main().settle();
    EXPECT_EQ(hudCount(screen), 0u);
    EXPECT_FALSE(ProgressHud::hideHUDForView(screen, true));
}

TEST_F(ProgressHudTest, TwoShowsAndOneHideLeaveOneThatStillBlocks) {
    ProgressHud::showHUDAddedTo(screen, true);
    ProgressHud::showHUDAddedTo(screen, true);
    // Only the newer HUD is hidden and removed. The older one stays on top of the button and keeps
    // blocking taps.
    ProgressHud::hideHUDForView(screen, true);
    RunLoop::main().settle();

    EXPECT_EQ(hudCount(screen), 1u);
    tapButton();
    EXPECT_EQ(taps, 0);
}

TEST_F(ProgressHudTest, ShownAgainWhileFadingOutItStays) {
    auto hud = ProgressHud::showHUDAddedTo(screen, true);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true);
    // A show made during the fade-out cancels the pending removal. The HUD stays in place with
    // alpha back at 1.
    hud->show(true);
    RunLoop::main().settle();
    EXPECT_EQ(hud->superview(), screen.get());
    EXPECT_EQ(hud->alpha(), 1);
}

TEST_F(ProgressHudTest, ADelayedHideIsCancelledByAnEarlierHide) {
    auto hud = ProgressHud::showHUDAddedTo(screen, false);
    hud->hide(false, 5);
    // The immediate hide cancels the 5-second delayed hide. That is why the show that follows is
    // not undone when the clock passes 5 seconds.
    hud->hide(false);
    hud->show(false);
    RunLoop::main().advance(6);
    EXPECT_TRUE(hud->isShown());
}

TEST_F(ProgressHudTest, TheFadeInTakesAThirdOfASecondOnTheLoopClock) {
    auto hud = ProgressHud::showHUDAddedTo(screen, true);
    // The model alpha jumps to 1 at once, while presentationAlpha animates from near 0. It is
    // about half at 0.15 seconds and complete by 0.35 seconds.
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_LT(hud->presentationAlpha(), 0.1);
    RunLoop::main().advance(0.15);
    EXPECT_NEAR(hud->presentationAlpha(), 0.5, 0.1);
    RunLoop::main().advance(0.2);
    EXPECT_EQ(hud->presentationAlpha(), 1);
}

TEST_F(ProgressHudTest, TheBoxIsCentredMovedByTheOffsetsAndSizedByItsContent) {
    auto toast = ProgressHud::showHUDAddedTo(window, false);
    toast->setMode(ProgressHudMode::Text);
    toast->setLabelText("修改成功");
    toast->setMargin(10);
    toast->setYOffset(150);
    const Rect box = toast->boxRect();
    const Size text = TextMeasure::boundingSize("修改成功", Font::system(16));
    // In text mode the width is the text width plus the margin on each side: 10 + 10 = 20.
    EXPECT_NEAR(box.width(), text.width + 20, 1);
    EXPECT_NEAR(box.midX(), 160, 1);
    // The box is centred on the window (160, 240) and moved down by yOffset, so its centre is at
    // 240 + 150 = 390.
    EXPECT_NEAR(box.midY(), 240 + 150, 1);

    auto spinner = ProgressHud::showHUDAddedTo(screen, false);
    spinner->setLabelText("修改成功");
    spinner->setMargin(10);
    const Rect spinnerBox = spinner->boxRect();
    // Same label and margin as the toast, but the default mode puts a spinner above the label,
    // which makes the box more than 30 points taller.
    EXPECT_GT(spinnerBox.height(), box.height() + 30);  // the spinner sits above the label
    EXPECT_NEAR(spinnerBox.midY(), 240, 1);

    // The xOffset moves the box centre from 160 to 160 - 30 = 130.
    spinner->setXOffset(-30);
    EXPECT_NEAR(spinner->boxRect().midX(), 130, 1);
}

TEST_F(ProgressHudTest, ACustomViewHudShowsItsImageAboveTheLabel) {
    // A blank 30 by 30 ARGB32 surface at scale 1. Only its size matters for the layout checks.
    auto icon = std::make_shared<Image>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 30), 1,
                                        "error.png");
    auto hud = ProgressHud::showHUDAddedTo(screen, false);
    hud->setMode(ProgressHudMode::CustomView);
    hud->setCustomImage(icon);
    hud->setLabelText("请求超时");
    hud->setDetailsLabelText("请稍后再试");
    const Rect box = hud->boxRect();
    // No margin is set here, and the test expects 40 added to the wider of the image and the
    // label, which is 20 on each side.
    EXPECT_NEAR(box.width(),
                std::max(30.0, TextMeasure::boundingSize("请求超时", Font::system(16)).width) + 40,
                1);
    // The labels sit under the 30-point image, so the box is taller than the image plus the
    // margins alone.
    EXPECT_GT(box.height(), 30 + 40);
    EXPECT_EQ(hud->texts(), (std::vector<std::string>{"请求超时", "请稍后再试"}));
}

// A HUD built on the stack with no superview must accept a show, a hide and a delayed hide without
// failing, and it reports not shown once the loop settles.
TEST_F(ProgressHudTest, AHudNeverAddedToAViewCanBeShownAndHidden) {
    ProgressHud hud;
    hud.show(true);
    hud.hide(true);
    hud.hide(true, 1);
    RunLoop::main().settle();
    EXPECT_FALSE(hud.isShown());
    // The class helpers reject a null view: they return no HUD and no successful hide.
    EXPECT_EQ(ProgressHud::showHUDAddedTo(nullptr, true), nullptr);
    EXPECT_FALSE(ProgressHud::hideHUDForView(nullptr, true));
}

}  // namespace
