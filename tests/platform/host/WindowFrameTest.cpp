#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/PlatformReset.h"
#include "platform/host/StatusBar.h"
#include "platform/host/UiDriver.h"
#include "platform/host/WindowFrame.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrameTime.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"
#include "tests/platform/host/HostTestApp.h"
#include "tests/support/DifferingPixels.h"

namespace {

constexpr double kScale = 2;
const char* const kTime = "09:41";

// A busy machine's clock: each read comes a little later than the one before, as the
// many reads of one frame do while it lays out and paints.
class BusyClock final : public Clock {
public:
    explicit BusyClock(double start) : m_now(start) {}
    double steadyNow() const override {
        const double now = m_now;
        m_now += kPerRead;
        return now;
    }
    double calendarNow() const override { return steadyNow(); }
    void moveOn(double seconds) { m_now += seconds; }

private:
    static constexpr double kPerRead = 20e-6;
    mutable double m_now;
};

// Rows of icons and titles on a background, and a red bar at the foot where a
// settings screen has its sign-out button.
class RowsScreen : public ViewController {
public:
    RowsScreen(std::string title, Color background, Color icon, bool redBar)
        : m_title(std::move(title)), m_background(background), m_icon(icon), m_redBar(redBar) {}
    void viewDidLoad() override {
        setTitle(m_title);
        view()->setBackgroundColor(m_background);
        auto avatar = make<ImageView>(Rect{15, 70, 60, 60});
        avatar->setImage(hosttest::solidImage("avatar", 120));
        avatar->setCornerRadius(30);
        avatar->setClipsToBounds(true);
        view()->addSubview(avatar);
        for (int row = 0; row < 7; ++row) {
            auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            cell->setFrame({0, 140.0 + row * 52, 375, 50});
            cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
            auto icon = View::create({15, 12, 26, 26});
            icon->setBackgroundColor(m_icon);
            icon->setCornerRadius(5);
            cell->addSubview(icon);
            auto label = make<Label>(Rect{55, 10, 280, 30});
            label->setText(m_title + "的第" + std::to_string(row + 1) + "行 我的好友");
            cell->addSubview(label);
            view()->addSubview(cell);
        }
        if (m_redBar) {
            auto bar = make<Button>(Rect{20, 520, 335, 44});
            bar->setBackgroundColor(Color::red());
            bar->setTitle("退出登录");
            view()->addSubview(bar);
        }
    }

private:
    std::string m_title;
    Color m_background;
    Color m_icon;
    bool m_redBar;
};

// The window host's frames over a tab of two stacks on a busy machine's clock, each
// frame shown compared with a whole repaint of the window at the instant it shows.
class WindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformReset::resetAll();
        clock = std::make_shared<BusyClock>(1000);
        RunLoop::main().setClock(clock);
        window = make<Window>(Rect{0, 0, 375, 667});
        me = makeScreen<RowsScreen>("我的", Color::white(0.94), Color::rgb(40, 120, 220), false);
        stack = makeScreen<NavigationController>(me);
        stack->setTabBarItem({"我的", "", "", ""});
        auto home = makeScreen<NavigationController>(
            makeScreen<RowsScreen>("首页", Color::white(), Color::rgb(0, 160, 0), false));
        home->setTabBarItem({"首页", "", "", ""});
        auto tabs = makeScreen<TabBarController>();
        tabs->setViewControllers({home, stack});
        tabs->setSelectedIndex(1);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        shown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
    }
    void TearDown() override {
        cairo_surface_destroy(shown);
        window.reset();
        PlatformReset::resetAll();
    }

    std::shared_ptr<RowsScreen> settingsScreen() {
        auto settings =
            makeScreen<RowsScreen>("系统设置", Color::white(0.9), Color::rgb(230, 120, 0), true);
        settings->setHidesBottomBarWhenPushed(true);
        return settings;
    }

    // A frame as the host draws it and what it repainted, `seconds` of the clock after the last
    // (the timers due meanwhile run first; what they changed in the frames skipped meanwhile is in
    // this one), compared with a whole repaint at its instant.
    std::vector<Rect> frameAfter(double seconds) {
        clock->moveOn(seconds);
        RunLoop::main().runPending();
        const auto drawn = WindowFrame::draw(shown, *window, kScale, frames == 0, {}, kTime);
        cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
        {
            const FrameTime at(drawn.instant);
            StatusBar::paintFrame(whole, *window, kScale, kTime);
        }
        EXPECT_EQ(differingPixels(shown, whole), 0) << "frame " << frames;
        cairo_surface_destroy(whole);
        ++frames;
        return drawn.areas;
    }
    // Frames at the pattern's intervals, in turn, until nothing moves any more.
    void framesUntilStill() {
        do {
            frameAfter(intervals[frames % intervals.size()]);
        } while (Animator::animationsInFlight() > 0 || screenTransitionUnderWay());
    }
    // The top screen pulled from the left edge to x, a frame after each move, and let go.
    void backSwipeTo(double x) {
        UiDriver ui;
        ui.press({3, 300});
        for (double at = 3; at < x; at += 35) {
            ui.moveTo({at, 300});
            frameAfter(intervals[frames % intervals.size()]);
        }
        ui.lift({x, 300});
        framesUntilStill();
    }

    std::shared_ptr<BusyClock> clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<RowsScreen> me;
    NavigationControllerPtr stack;
    cairo_surface_t* shown = nullptr;
    std::vector<double> intervals;
    int frames = 0;
};

// Each frame shown during pushes, pops, presents, dismisses, back swipes and a
// fade is what a whole repaint of the window shows at its instant, whether the
// frames come steadily or some are dropped, however long each takes to paint.
TEST_F(WindowFrameTest, EachFrameOfATransitionShowsWhatAWholeRepaintShows) {
    struct Pattern {
        const char* name;
        std::vector<double> intervals;
    };
    const Pattern patterns[] = {
        {"steady", {1 / 60.0}},
        {"frames dropped", {1 / 60.0, 0.05, 1 / 60.0, 0.1, 0.033, 0.2, 0.007, 0.15}},
    };
    for (const auto& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        intervals = pattern.intervals;
        frames = 0;
        frameAfter(0);
        struct Step {
            const char* name;
            std::function<void()> act;
        };
        std::shared_ptr<RowsScreen> player;
        const std::vector<Step> steps = {
            {"a push", [&] { stack->pushViewController(settingsScreen(), true); }},
            {"a pop", [&] { stack->popViewController(true); }},
            {"a push again", [&] { stack->pushViewController(settingsScreen(), true); }},
            {"a present",
             [&] {
                 player = makeScreen<RowsScreen>("比赛视频", Color::black(), Color::white(), false);
                 stack->topViewController()->presentViewController(player, true);
             }},
            {"a dismiss", [&] { player->dismissViewController(true); }},
            {"a toast fading in over it",
             [&] {
                 auto badge = make<Label>(Rect{100.3, 300.6, 170, 40});
                 badge->setText("已复制 我的好友");
                 badge->setBackgroundColor(Color::rgb(30, 30, 30));
                 badge->setCornerRadius(8.5);
                 badge->setAlpha(0);
                 window->addSubview(badge);
                 View::animate(0.3, [&] { badge->setAlpha(0.8); });
             }},
            {"a back swipe let go short", [&] { backSwipeTo(120); }},
            {"a back swipe let go past half", [&] { backSwipeTo(260); }},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            step.act();
            framesUntilStill();
            EXPECT_TRUE(frameAfter(0.5).empty()) << "a still window repaints nothing";
        }
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "the swipe past half went back";
    }
}

}  // namespace
