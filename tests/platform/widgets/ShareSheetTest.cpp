/*
 * Checks ShareSheet, which covers a view with a dim backdrop and raises a panel of share targets
 * from the view's bottom edge. The fixture puts a white 375 by 667 screen in the key window, with
 * a counted button behind where the sheet will be. showSheet builds a sheet with a title, an
 * optional cancel title and three targets, the last of them blank, and settles the loop so the
 * panel has finished rising. RecordingShareDelegate logs each target index or cancel as text, so
 * the order and kind of calls are compared in one vector. Tests call layoutTree before reading
 * frames.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Painter.h"
#include "platform/widgets/ShareSheet.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class RecordingShareDelegate : public ShareSheetDelegate {
public:
    std::vector<std::string> calls;
    void onShareButton(int index) override { calls.push_back("button " + std::to_string(index)); }
    void onShareCancel() override { calls.push_back("cancel"); }
};

class ShareSheetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = View::create(Rect{0, 0, 375, 667});
        screen->setBackgroundColor(Color::white());
        keyWindow()->addSubview(screen);
        // A control behind the sheet, which must not see the taps.
        behind = make<Button>(Rect{0, 0, 375, 300});
        // The button fills the top 300 points of the screen. A tap on the backdrop there must not
        // reach it.
        behind->addTarget(ControlEvent::TouchUpInside, [this] { ++behindTaps; });
        screen->addSubview(behind);
        delegate = std::make_shared<RecordingShareDelegate>();
    }

    // Settling before returning means the panel is at its resting place when the test taps.
    ShareSheetPtr showSheet(std::optional<std::string> cancelTitle = std::nullopt) {
        auto sheet =
            ShareSheet::create("分享到", std::move(cancelTitle),
                               {{"微信", "sns_icon_22"}, {"朋友圈", "sns_icon_23"}, {"", ""}});
        sheet->delegate = delegate;
        sheet->showInView(screen);
        RunLoop::main().settle();
        return sheet;
    }

    // Window coordinates, the space tapAt works in.
    Point centreInWindow(const ViewPtr& view) {
        const Rect frame = view->frameInWindow();
        return {frame.midX(), frame.midY()};
    }

    ViewPtr screen;
    ButtonPtr behind;
    int behindTaps = 0;
    std::shared_ptr<RecordingShareDelegate> delegate;
};

TEST_F(ShareSheetTest, RisesOverTheWholeViewWithTitleAndTargets) {
    auto sheet = showSheet();
    keyWindow()->layoutTree();
    EXPECT_EQ(sheet->superview(), screen.get());
    EXPECT_EQ(sheet->frame(), screen->bounds());
    const Rect panel = sheet->panel()->frameInWindow();
    EXPECT_EQ(panel.maxY(), 667) << "the panel rests on the bottom edge";
    // Without a cancel title, the panel is just the title strip plus one row of targets.
    EXPECT_EQ(panel.height(), ShareSheet::kTitleHeight + ShareSheet::kItemHeight);
    ASSERT_EQ(sheet->itemButtons().size(), 3u);
    EXPECT_FALSE(sheet->cancelButton());

    // Targets side by side in item order, the blank one as wide as the others.
    for (std::size_t i = 0; i < 3; ++i) {
        // Each target needs a non-zero width, has its centre inside the panel, and starts to the
        // right of the one before it.
        const Rect frame = sheet->itemButtons()[i]->frameInWindow();
        EXPECT_GT(frame.width(), 0);
        EXPECT_TRUE(panel.contains({frame.midX(), frame.midY()}));
        if (i > 0) {
            EXPECT_GT(frame.x(), sheet->itemButtons()[i - 1]->frameInWindow().x());
        }
    }
    // Collects the non-empty texts of a button's subviews. For a target, that gives its icon name
    // and then its title.
    const auto texts = [](const ViewPtr& v) {
        std::vector<std::string> all;
        for (const auto& part : v->subviews())
            for (const auto& t : part->texts())
                if (!t.empty())
                    all.push_back(t);
        return all;
    };
    EXPECT_EQ(texts(sheet->itemButtons()[0]), (std::vector<std::string>{"sns_icon_22", "微信"}));
    EXPECT_TRUE(texts(sheet->itemButtons()[2]).empty()) << "a blank target shows nothing";

    // While shown, the backdrop is painted dim over the screen's white.
    cairo_surface_t* surface = Painter::paint(*keyWindow(), 1);
    // The window was painted at scale 1. Pixel (100, 100) lies on the backdrop, over the screen's
    // white.
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Reads the pixel as cairo's 32-bit ARGB word, whose low byte is blue. White has 0xFF there,
    // so anything below 0xC0 shows the backdrop darkening it.
    const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + 100 * stride + 100 * 4);
    EXPECT_LT(pixel & 0xFF, 0xC0u) << "backdrop darkens what is behind";
    cairo_surface_destroy(surface);
}

TEST_F(ShareSheetTest, ATargetHidesTheSheetThenReportsItsIndex) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        delegate->calls.clear();
        auto sheet = showSheet();
        keyWindow()->layoutTree();
        // Each target reports its own index once, and the sheet stops showing at the moment of the
        // tap. After a settle, it has left the screen. The button behind never sees a tap.
        keyWindow()->tapAt(centreInWindow(sheet->itemButtons()[index]));
        EXPECT_EQ(delegate->calls, (std::vector<std::string>{"button " + std::to_string(index)}));
        EXPECT_FALSE(sheet->isShowing());
        RunLoop::main().settle();
        EXPECT_EQ(sheet->superview(), nullptr) << "gone once the panel is down";
    }
    EXPECT_EQ(behindTaps, 0);
}

TEST_F(ShareSheetTest, BackdropAndCancelButtonCancelThePanelDoesNot) {
    auto sheet = showSheet();
    keyWindow()->layoutTree();
    const Rect panel = sheet->panel()->frameInWindow();
    keyWindow()->tapAt({panel.midX(), panel.y() + 10});  // the title strip
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_TRUE(sheet->isShowing());

    keyWindow()->tapAt({187, 100});  // the backdrop, over the button behind
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(behindTaps, 0);
    RunLoop::main().settle();
    EXPECT_EQ(sheet->superview(), nullptr);

    delegate->calls.clear();
    // With a cancel title, the sheet gets a cancel button resting on the bottom edge, and tapping
    // it reports a cancel.
    sheet = showSheet("取消");
    keyWindow()->layoutTree();
    ASSERT_TRUE(sheet->cancelButton());
    EXPECT_EQ(sheet->cancelButton()->frameInWindow().maxY(), 667);
    keyWindow()->tapAt(centreInWindow(sheet->cancelButton()));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"cancel"}));
}

TEST_F(ShareSheetTest, AGoneDelegateIsNotCalled) {
    auto sheet = showSheet();
    // With the delegate released, a target tap still hides the sheet and removes it once the loop
    // settles.
    delegate.reset();
    keyWindow()->layoutTree();
    keyWindow()->tapAt(centreInWindow(sheet->itemButtons()[0]));
    EXPECT_FALSE(sheet->isShowing());
    RunLoop::main().settle();
    EXPECT_EQ(sheet->superview(), nullptr);
}

}  // namespace
