/*
 * Exercises the HUD helpers on the test app's window: text toasts from showHint, spinners that
 * showHudWith and hideHudWith add to and take from a given view, and the per-screen HUD kept by
 * UIViewControllerHUD. The fixture can add a full-window content view holding one button, so tests
 * can tell whether a HUD swallows taps. Time moves only through RunLoop::main().advance, so fades
 * and removals are checked at exact moments.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/UIViewControllerHUD.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "tests/app/tools/ToolsTestApp.h"

class OVUtilsHudTest : public ToolsTestApp {
protected:
    // A full-window content view with a button in its middle; counts the taps.
    void addContentWithButton() {
        m_content = View::create(window()->bounds());
        window()->addSubview(m_content);
        m_button = std::make_shared<Button>(Rect{100, 300, 175, 60});
        m_button->setTitle("tap me");
        m_button->addTarget(ControlEvent::TouchUpInside, [this] { ++m_taps; });
        m_content->addSubview(m_button);
    }
    // (187, 330) lies inside the button's middle: 100 + 175/2 = 187.5 and 300 + 60/2 = 330.
    void tapButton() { window()->tapAt({187, 330}); }

    ViewPtr m_content;
    ButtonPtr m_button;
    int m_taps = 0;
};

// Only the 568-point screen gets offset 200, and every other height tried gets 150. Each case
// relaunches so that the toast picks up the new height.
TEST_F(OVUtilsHudTest, ToastOffsetDependsOnScreenHeight) {
    const std::vector<std::pair<double, double>> cases = {
        {568, 200}, {667, 150}, {480, 150}, {736, 150}};
    for (const auto& [height, offset] : cases) {
        relaunchWithScreenHeight(height);
        ProgressHudPtr toast = OVUtils::showHint("已经是好友");
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->superview(), window().get());
        EXPECT_EQ(toast->yOffset(), offset) << "screen height " << height;
        EXPECT_EQ(toast->mode(), ProgressHudMode::Text);
        EXPECT_EQ(toast->labelText(), "已经是好友");
        EXPECT_EQ(toast->margin(), 10);
        EXPECT_FALSE(toast->isUserInteractionEnabled());
    }
}

// Each toast keeps its own two-second life whatever comes after it. At 2.5 s the first toast is
// gone while the 1.5 s old second one remains, and by 4 s neither is on the window.
TEST_F(OVUtilsHudTest, ToastGoesAwayAfterTwoSeconds) {
    OVUtils::showHint("first");
    RunLoop::main().advance(1);
    OVUtils::showHint("second");
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"first", "second"}));
    RunLoop::main().advance(1.5);  // first is 2.5 s old: faded and removed
    EXPECT_EQ(toastTexts(), (std::vector<std::string>{"second"}));
    RunLoop::main().advance(1.5);
    EXPECT_TRUE(windowHuds().empty());
}

// A toast lets the tap through. A spinner on the content view blocks taps until hideHudWith and a
// one-second fade have both run.
TEST_F(OVUtilsHudTest, ToastLetsTapsThroughButSpinnerBlocksThem) {
    addContentWithButton();
    OVUtils::showHint("toast");
    tapButton();
    EXPECT_EQ(m_taps, 1);

    OVUtils::showHudWith(m_content);
    tapButton();
    EXPECT_EQ(m_taps, 1);

    OVUtils::hideHudWith(m_content);
    RunLoop::main().advance(1);
    tapButton();
    EXPECT_EQ(m_taps, 2);
}

// A hide with no spinner present does nothing. Otherwise each call removes the newest spinner, so
// after one hide the first spinner remains and is still shown.
TEST_F(OVUtilsHudTest, HideTakesAwayOneSpinnerPerCall) {
    addContentWithButton();
    OVUtils::hideHudWith(m_content);  // none: nothing happens
    ProgressHudPtr first = OVUtils::showHudWith(m_content);
    ProgressHudPtr second = OVUtils::showHudWith_text(m_content, "loading");
    EXPECT_EQ(first->mode(), ProgressHudMode::Indeterminate);
    EXPECT_EQ(second->labelText(), "loading");

    OVUtils::hideHudWith(m_content);
    RunLoop::main().advance(1);
    EXPECT_EQ(ProgressHud::allHUDsForView(m_content), (std::vector<ProgressHudPtr>{first}));
    EXPECT_TRUE(first->isShown());

    // Two hides in a row, before the first fade ends, take both away.
    OVUtils::showHudWith(m_content);
    // Each hide picks a different spinner even while the previous one is still fading.
    OVUtils::hideHudWith(m_content);
    OVUtils::hideHudWith(m_content);
    RunLoop::main().advance(1);
    EXPECT_TRUE(ProgressHud::allHUDsForView(m_content).empty());
}

// HUD(screen) returns only the HUD shown for that same screen, and hideHud called on another
// screen leaves it up.
TEST_F(OVUtilsHudTest, ScreenHudIsKeptPerScreen) {
    auto screenA = std::make_shared<ViewController>();
    auto screenB = std::make_shared<ViewController>();
    addContentWithButton();
    ProgressHudPtr hud = UIViewControllerHUD::showHudInView_hint(*screenA, m_content, "稍等");
    EXPECT_EQ(hud->labelText(), "稍等");
    EXPECT_EQ(UIViewControllerHUD::HUD(*screenA), hud);
    EXPECT_EQ(UIViewControllerHUD::HUD(*screenB), nullptr);

    UIViewControllerHUD::hideHud(*screenB);  // not its HUD
    EXPECT_TRUE(hud->isShown());
    UIViewControllerHUD::hideHud(*screenA);
    EXPECT_FALSE(hud->isShown());

    // These three releases drop the test's reference, the content view's hold and screen A, so
    // expiry shows that no other owner keeps the HUD alive.
    std::weak_ptr<ProgressHud> weakHud = hud;
    hud.reset();
    m_content->removeAllSubviews();
    screenA.reset();
    EXPECT_EQ(UIViewControllerHUD::HUD(*screenB), nullptr);
    EXPECT_TRUE(weakHud.expired()) << "the HUD lives only as long as its screen";

    // 180 is the base 150 from the table above plus the 30 passed here.
    ProgressHudPtr moved = UIViewControllerHUD::showHint_yOffset("hint", 30);
    EXPECT_EQ(moved->yOffset(), 180);
}
