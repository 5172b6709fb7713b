/*
 * Tests the HUD shortcuts and the older HudIconNotices set on a test window, advancing the run
 * loop by hand so lifetimes are counted in simulated seconds. Icon notices are custom-view HUDs
 * that hide 1.3 s after showing. Spinner messages stay until hidden, and text messages last two
 * seconds and appear in toastTexts. Without a view, a HUD goes on the window; with no window, the
 * shortcuts return null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Utils/Tools/HudIconNotices.h"
#include "Utils/Tools/HudShortcuts.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/tools/ToolsTestApp.h"

namespace {

class HudShortcutsTest : public ToolsTestApp {
protected:
    // Whether the HUD is still on its view at a moment after it was shown.
    static bool onViewAfter(const ProgressHudPtr& hud, double seconds) {
        // Time advances from the loop's current moment, so calls add up: 1.2 then 0.5 checks 1.7 s
        // after showing.
        RunLoop::main().advance(seconds);
        return hud->superview() != nullptr;
    }
};

// Each case gets a fresh card. Cases given no view, or a null one, put the HUD on the window
// instead. The checks at 1.2 s and 1.7 s bracket the hide at 1.3 s and its removal.
TEST_F(HudShortcutsTest, IconNoticesShowTheImageThenLeaveAfter1Point3Seconds) {
    struct Case {
        const char* name;
        std::function<ProgressHudPtr(const ViewPtr&)> show;
        std::string icon;
        bool onGivenView;
    };
    const std::vector<Case> cases = {
        {"showError_toView",
         [](const ViewPtr& v) { return HudShortcuts::showError_toView("失败", v); }, "error.png",
         true},
        {"showSuccess_toView",
         [](const ViewPtr& v) { return HudShortcuts::showSuccess_toView("失败", v); },
         "success.png", true},
        {"showError", [](const ViewPtr&) { return HudShortcuts::showError("失败"); }, "error.png",
         false},
        {"showSuccess", [](const ViewPtr&) { return HudShortcuts::showSuccess("失败"); },
         "success.png", false},
        {"show with a null view",
         [](const ViewPtr&) { return HudShortcuts::show("失败", "success.png", nullptr); },
         "success.png", false},
        {"the older set's shared name",
         [](const ViewPtr& v) { return HudIconNotices::showError_toView("失败", v); }, "error.png",
         true},
        {"the older set's show",
         [](const ViewPtr& v) { return HudIconNotices::show("失败", "success.png", v); },
         "success.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = make<View>(Rect{20, 100, 200, 120});
        window()->addSubview(card);
        ProgressHudPtr hud = c.show(card);
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->superview(), c.onGivenView ? card.get() : window().get());
        EXPECT_EQ(hud->mode(), ProgressHudMode::CustomView);
        EXPECT_EQ(hud->labelText(), "失败");
        ASSERT_NE(hud->customImage(), nullptr);
        EXPECT_EQ(hud->customImage()->name(), c.icon);
        EXPECT_TRUE(onViewAfter(hud, 1.2)) << "not the older set's 0.7 seconds";
        EXPECT_TRUE(hud->isShown());
        EXPECT_FALSE(onViewAfter(hud, 0.5)) << "hidden at 1.3 seconds, then removed";
        card->removeFromSuperview();
    }
}

TEST_F(HudShortcutsTest, MessageStaysUntilHidden) {
    ProgressHudPtr hud = HudShortcuts::showMessage("上传中,请稍后...");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->superview(), window().get());
    EXPECT_EQ(hud->mode(), ProgressHudMode::Indeterminate);
    EXPECT_EQ(hud->labelText(), "上传中,请稍后...");
    EXPECT_FALSE(hud->dimBackground());
    EXPECT_TRUE(onViewAfter(hud, 60));

    // hideHUD acts on the window's HUD, so the spinner is off its view half a second later.
    HudShortcuts::hideHUD();
    EXPECT_FALSE(onViewAfter(hud, 0.5));

    auto card = make<View>(Rect{0, 0, 100, 100});
    window()->addSubview(card);
    hud = HudShortcuts::showMessage_toView("x", card);
    HudShortcuts::hideHUDForView(nullptr);  // the window's: none, so the card's stays
    EXPECT_TRUE(onViewAfter(hud, 0.5));
    HudShortcuts::hideHUDForView(card);
    EXPECT_FALSE(onViewAfter(hud, 0.5));
}

TEST_F(HudShortcutsTest, DimmedMessageOfTheOlderSetGoesOnTheKeyWindow) {
    // Unlike showMessage, the older set's message dims the background. HudShortcuts::hideHUD still
    // removes it, so both sets are hidden through the same window.
    ProgressHudPtr hud = HudIconNotices::showMessag_toView("加载中", nullptr);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->superview(), window().get());
    EXPECT_EQ(hud->mode(), ProgressHudMode::Indeterminate);
    EXPECT_TRUE(hud->dimBackground());
    EXPECT_TRUE(onViewAfter(hud, 10));
    HudShortcuts::hideHUD();
    EXPECT_FALSE(onViewAfter(hud, 0.5));
}

TEST_F(HudShortcutsTest, TextMessageLastsTwoSeconds) {
    ProgressHudPtr hud = HudShortcuts::showTextMessage("已保存");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->superview(), window().get());
    EXPECT_EQ(hud->mode(), ProgressHudMode::Text);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"已保存"});
    EXPECT_TRUE(onViewAfter(hud, 1.9));
    EXPECT_FALSE(onViewAfter(hud, 0.5));
}

TEST_F(HudShortcutsTest, WithoutAWindowNothingIsShown) {
    // Terminating the app leaves no window. Each show returns null, and hideHUD must return
    // quietly.
    Application::shared().terminate();
    EXPECT_EQ(HudShortcuts::showError("请求失败"), nullptr);
    EXPECT_EQ(HudShortcuts::showMessage("x"), nullptr);
    EXPECT_EQ(HudShortcuts::showTextMessage("x"), nullptr);
    EXPECT_EQ(HudIconNotices::showMessag_toView("x", nullptr), nullptr);
    HudShortcuts::hideHUD();
}

}  // namespace
