/*
 * Builds a bar in the key window holding a label, a panel with its own tap handler and an enabled
 * button, then taps window points and compares the ordered list of what fired. Recognisers made by
 * the fixture record their name and the tag of the view they are attached to. The tests cover
 * which taps a recogniser takes, cancelling versus passing taps on to views, moving a recogniser
 * between views, an action that removes its own view, and double taps timed on the main run loop.
 */
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

class TapGestureRecognizerTest : public UiTest {
protected:
    // A bar with a label, an inner panel that handles taps itself and a button.
    void SetUp() override {
        UiTest::SetUp();
        bar = View::create({0, 100, 300, 50});
        bar->setTag(7);
        auto shareLabel = make<Label>(Rect{0, 0, 50, 50});
        shareLabel->setText("分享");
        label = shareLabel;
        panel = View::create({100, 0, 50, 50});
        panel->addTapHandler([this] { seen.push_back("panel"); });
        button = make<Button>(Rect{200, 0, 50, 50});
        button->addTarget(ControlEvent::TouchUpInside, [this] { seen.push_back("button"); });
        bar->addSubview(label);
        bar->addSubview(panel);
        bar->addSubview(button);
        keyWindow()->addSubview(bar);
    }
    TapGestureRecognizerPtr recognizer(const std::string& name) {
        // Logs name@tag, with -1 when the recogniser is attached to no view.
        return std::make_shared<TapGestureRecognizer>([this, name](TapGestureRecognizer& tap) {
            auto view = tap.view();
            seen.push_back(name + "@" + std::to_string(view ? view->tag() : -1));
        });
    }
    // Clears seen first, so each call returns only what this one tap fired.
    std::vector<std::string> tapAt(Point p) {
        seen.clear();
        keyWindow()->tapAt(p);
        return seen;
    }

    ViewPtr bar, label, panel;
    ButtonPtr button;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

TEST_F(TapGestureRecognizerTest, FiresForTapsOnItsViewAndInsideItButNotOnAControlInside) {
    bar->addGestureRecognizer(recognizer("share"));

    // x 170 lies between the panel and the button, on the bar itself.
    EXPECT_EQ(tapAt({170, 125}), Seen{"share@7"}) << "the bar itself";
    EXPECT_EQ(tapAt({20, 125}), Seen{"share@7"}) << "a label on it";
    EXPECT_EQ(tapAt({120, 125}), Seen{"share@7"}) << "the panel's own handling is cancelled";
    EXPECT_EQ(tapAt({220, 125}), Seen{"button"}) << "the button's tap is the button's";
    // y 300 is below the bar.
    EXPECT_EQ(tapAt({20, 300}), Seen{}) << "elsewhere in the window";

    button->setEnabled(false);
    // A disabled button no longer keeps the tap from the bar's recogniser.
    EXPECT_EQ(tapAt({220, 125}), Seen{"share@7"}) << "a disabled button leaves it to the bar";
}

TEST_F(TapGestureRecognizerTest, NotCancellingLetsTheViewsHandleTheTapAfterIt) {
    auto tap = recognizer("bar");
    tap->setCancelsTouchesInView(false);
    bar->addGestureRecognizer(tap);
    panel->setTag(3);
    panel->addGestureRecognizer(recognizer("panel-recogniser"));

    // The innermost recogniser fires first. The panel's recogniser cancels the panel's handler;
    // the bar's does not, because it was told not to cancel.
    EXPECT_EQ(tapAt({120, 125}), (Seen{"panel-recogniser@3", "bar@7"}))
        << "innermost first, and the panel's recogniser still cancels";

    panel->removeGestureRecognizer(*panel->gestureRecognizers().front());
    // Without the panel's recogniser, the bar fires and the panel's handler runs after it.
    EXPECT_EQ(tapAt({120, 125}), (Seen{"bar@7", "panel"}));
}

TEST_F(TapGestureRecognizerTest, ARecogniserBelongsToOneViewAtATime) {
    auto tap = recognizer("tap");
    EXPECT_EQ(tap->view(), nullptr);
    bar->addGestureRecognizer(tap);
    panel->setTag(3);
    // Adding the recogniser to the panel takes it off the bar.
    panel->addGestureRecognizer(tap);
    EXPECT_TRUE(bar->gestureRecognizers().empty());
    EXPECT_EQ(tap->view(), panel);
    EXPECT_EQ(tapAt({170, 125}), Seen{});
    EXPECT_EQ(tapAt({120, 125}), Seen{"tap@3"});

    panel->removeGestureRecognizer(*tap);
    EXPECT_EQ(tap->view(), nullptr);
    EXPECT_EQ(tapAt({120, 125}), Seen{"panel"});
}

// The test drops all its references, so the window holds the bar. The panel was never tagged, so
// its recogniser logs tag 0. The bar's action removes the bar; the weak pointer then expires, and
// a second tap at the same point hits nothing.
TEST_F(TapGestureRecognizerTest, AnActionMayTakeItsViewAway) {
    auto weakBar = std::weak_ptr<View>(bar);
    bar->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
        [](TapGestureRecognizer& tap) { tap.view()->removeFromSuperview(); }));
    panel->addGestureRecognizer(recognizer("panel"));
    bar.reset();
    label.reset();
    panel.reset();
    button.reset();

    EXPECT_EQ(tapAt({120, 125}), Seen{"panel@0"});
    EXPECT_TRUE(weakBar.expired());
    EXPECT_EQ(tapAt({120, 125}), Seen{});
}

TEST_F(TapGestureRecognizerTest, ADoubleTapFiresOnTheSecondQuickNearbyTapAtItsPoint) {
    auto doubleTap = std::make_shared<TapGestureRecognizer>([this](TapGestureRecognizer& tap) {
        const Point p = tap.locationInView();
        seen.push_back("double " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    });
    doubleTap->setNumberOfTapsRequired(2);
    bar->addGestureRecognizer(doubleTap);
    auto wait = [](double seconds) { RunLoop::main().advance(seconds); };

    // The first tap goes to the panel while the double-tap recogniser waits.
    EXPECT_EQ(tapAt({120, 110}), Seen{"panel"}) << "the first tap is the panel's";
    wait(TapGestureRecognizer::kMultiTapInterval - 0.05);
    // Tapping again within the interval and nearby fires the double tap at the second tap's point
    // in bar coordinates: window y 120 − 100 = 20.
    EXPECT_EQ(tapAt({130, 120}), Seen{"double 130,20"}) << "the second is the bar's";
    // After a double tap fires, the next tap starts a new count.
    EXPECT_EQ(tapAt({130, 120}), Seen{"panel"}) << "a third begins a new row";

    wait(TapGestureRecognizer::kMultiTapInterval + 0.05);
    EXPECT_EQ(tapAt({130, 120}), Seen{"panel"}) << "too slow";

    wait(1);
    // A panel tap at x 105 followed by a tap at x 170 is too far apart. The second tap starts a
    // new count on the bar, which has no handler of its own, so nothing is logged.
    tapAt({105, 110});
    EXPECT_EQ(tapAt({170, 140}), Seen{}) << "too far apart: a new row on the bar itself";
    EXPECT_EQ(tapAt({170, 140}), Seen{"double 170,40"});
}

TEST_F(TapGestureRecognizerTest, ASingleAndADoubleTapRecogniserShareTheView) {
    bar->addGestureRecognizer(recognizer("single"));
    auto doubleTap = recognizer("double");
    doubleTap->setNumberOfTapsRequired(2);
    bar->addGestureRecognizer(doubleTap);
    EXPECT_EQ(doubleTap->numberOfTapsRequired(), 2);

    EXPECT_EQ(tapAt({170, 125}), Seen{"single@7"});
    // The single-tap recogniser fires on both taps; the double fires after it on the second tap.
    EXPECT_EQ(tapAt({170, 125}), (Seen{"single@7", "double@7"}));
}

}  // namespace
