/*
 * Checks the five-tab shell the app builds at launch. Each tab is a navigation stack with its root
 * screen, title and images; the selected tab's title is orange and the rest grey; every navigation
 * bar shares one black opaque look; and building the shell clears the icon badge. The window is
 * also painted with cairo to check that the status bar's ink is light. The rotation tests check
 * that the tab bar allows turning only when an unlocked video player tops the selected tab's
 * stack.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AppState.h"
#include "app/MainViewController.h"
#include "events/VideoPlayViewController.h"
#include "platform/host/StatusBar.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/AppHarness.h"

namespace {

struct TabCase {
    const char* rootClass;
    const char* title;
    const char* image;
    const char* selectedImage;
};

// In tab order, index 0 to 4: the root screen each stack must hold and its tab item's title and
// image names.
const TabCase kTabs[] = {
    {"ClubViewController", "首页", "Tab_home_unselected@2x", "Tab_home_selected@2x"},
    {"TeamViewController", "战队", "Tab_team_unselected@2x", "Tab_team_selected@2x"},
    {"PlayerViewController", "玩家", "Tab_player_unselected@2x", "Tab_player_selected@2x"},
    {"EventViewController", "赛事", "Tab_event_unselected@2x", "Tab_event_selected@2x"},
    {"MineViewController", "我的", "Tab_me_unselected@2x", "Tab_me_selected@2x"},
};

// Title colours of the unselected and the selected tab items.
const Color kGrey = Color::rgb(172, 172, 172);
const Color kOrange = Color::rgb(255, 102, 0);

// The label of the tab bar showing the text.
std::shared_ptr<Label> tabTitleLabel(const ViewPtr& view, const std::string& text) {
    // Depth-first, checking a view before its subviews, so the first label with the text wins;
    // nullptr when no label has it.
    if (auto label = std::dynamic_pointer_cast<Label>(view); label && label->text() == text) {
        return label;
    }
    for (const auto& sub : view->subviews()) {
        if (auto found = tabTitleLabel(sub, text)) {
            return found;
        }
    }
    return nullptr;
}

// An empty subclass, used to show that a player is recognised through a derived type too.
class PlayerSubclass : public VideoPlayViewController {};

}  // namespace

// Prints colours as hex text with alpha when an expectation fails.
static void PrintTo(const Color& colour, std::ostream* out) {
    *out << colour.hexText() << " alpha " << colour.a;
}

// The app launched with a badge on its icon, on the shell of five tabs.
class TabShellHarness : public AppHarness {
protected:
    void SetUp() override {
        AppHarness::SetUp();
        // Set before the launch so BuildingTheShellClearsTheIconBadge can see the shell clear it.
        Application::shared().setApplicationIconBadgeNumber(9);
        launch();
        ASSERT_TRUE(tabs());
    }

    NavigationController& stack(int tab) {
        // An unchecked cast; FiveStacksWithTheirRootsAndItems checks that each tab is a
        // NavigationController.
        return static_cast<NavigationController&>(*tabs()->viewControllers().at(tab));
    }

    Color titleColour(const std::string& title) {
        // Laid out first so the search finds the labels as they are for the current selection.
        window()->layoutTree();
        auto label = tabTitleLabel(tabs()->tabBar(), title);
        // A clear colour when no label matches, so the comparison fails instead of dereferencing
        // null.
        return label ? label->textColor() : Color::clear();
    }
};

class TabShellTest : public TabShellHarness {};

TEST_F(TabShellTest, FiveStacksWithTheirRootsAndItems) {
    const auto& stacks = tabs()->viewControllers();
    ASSERT_EQ(stacks.size(), std::size(kTabs));
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        SCOPED_TRACE(kTabs[i].title);
        auto navigation = std::dynamic_pointer_cast<NavigationController>(stacks[i]);
        ASSERT_TRUE(navigation);
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_EQ(navigation->viewControllers()[0]->className(), kTabs[i].rootClass);
        const TabBarItem& item = navigation->tabBarItem();
        EXPECT_EQ(item.title, kTabs[i].title);
        EXPECT_EQ(item.imageName, kTabs[i].image);
        EXPECT_EQ(item.selectedImageName, kTabs[i].selectedImage);
        EXPECT_TRUE(item.badgeValue.empty());
    }
    EXPECT_EQ(tabs()->selectedIndex(), 0);
}

TEST_F(TabShellTest, EveryTabShowsItsRootScreen) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kTabs[i].title);
        // Taps by title, so each title must be on screen and reach its tab.
        ASSERT_TRUE(tap(kTabs[i].title));
        settle();
        EXPECT_EQ(tabs()->selectedIndex(), i);
        ASSERT_TRUE(topScreen());
        EXPECT_EQ(topScreen()->className(), kTabs[i].rootClass);
        EXPECT_EQ(topScreen()->title(), kTabs[i].title);
    }
}

TEST_F(TabShellTest, BuildingTheShellClearsTheIconBadge) {
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(TabShellTest, SelectedTitleIsOrangeAndTheOthersGrey) {
    EXPECT_EQ(tabs()->tabBar()->backgroundColor(), Color::white());
    // Two selections are checked, so a colour left over from the first would be caught.
    for (int selected : {0, 3}) {
        tabs()->setSelectedIndex(selected);
        settle();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(titleColour(kTabs[i].title), i == selected ? kOrange : kGrey)
                << kTabs[i].title << " with tab " << selected << " selected";
        }
    }
}

TEST_F(TabShellTest, EveryNavigationBarIsBlackOpaqueWithWhiteButtons) {
    const auto& look = NavigationBarAppearance::global();
    EXPECT_EQ(look.barStyle, BarStyle::Black);
    EXPECT_EQ(look.backgroundImageName, "tabbar_bg");
    EXPECT_FALSE(look.translucent);
    EXPECT_EQ(look.tintColor, Color::white());

    auto expectStyled = [](NavigationBar& bar) {
        EXPECT_EQ(bar.barStyle(), BarStyle::Black);
        EXPECT_EQ(bar.backgroundImageName(), "tabbar_bg");
        EXPECT_FALSE(bar.isTranslucent());
        EXPECT_EQ(bar.tintColor(), Color::white());
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kTabs[i].title);
        expectStyled(*stack(i).navigationBar());
    }
    // A stack made later, as a screen that opens its own stack would.
    auto later = makeScreen<NavigationController>(makeScreen<ViewController>());
    expectStyled(*later->navigationBar());
}

TEST_F(TabShellTest, SelectingByIndexPassesThrough) {
    tabs()->setSelectedIndex(2);
    settle();
    EXPECT_EQ(tabs()->selectedIndex(), 2);
    EXPECT_EQ(topScreen()->className(), "PlayerViewController");
}

namespace {

// The pixels the status bar's ink made lighter and darker than the screen under it.
struct Ink {
    int lighter = 0;
    int darker = 0;
};

// Sum of red, green and blue from a cairo ARGB32 pixel, 0 to 765; alpha is ignored.
int brightness(std::uint32_t pixel) {
    return static_cast<int>(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff));
}

Ink statusBarInk(Window& window) {
    constexpr double kScale = 2;
    // The window painted at twice its size, without the status bar.
    cairo_surface_t* plain = Painter::paint(window, kScale);
    const int width = cairo_image_surface_get_width(plain);
    const int height = cairo_image_surface_get_height(plain);
    // A surface of the same size, into which paintFrame draws the framed picture with the time
    // fixed at 09:41.
    cairo_surface_t* framed = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    StatusBar::paintFrame(framed, window, kScale, "09:41");
    // Flushed before its pixels are read directly.
    cairo_surface_flush(plain);
    const int stride = cairo_image_surface_get_stride(plain);
    Ink ink;
    // Only the status bar's rows, its height times the scale, are compared.
    for (int y = 0; y < kScale * StatusBar::kHeight; ++y) {
        const auto* under = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(plain) + y * stride);
        const auto* over = reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(framed) + y * cairo_image_surface_get_stride(framed));
        for (int x = 0; x < width; ++x) {
            // A brightness change of more than 60 either way counts as ink; smaller changes count
            // as neither.
            const int change = brightness(over[x]) - brightness(under[x]);
            if (change > 60)
                ++ink.lighter;
            else if (change < -60)
                ++ink.darker;
        }
    }
    cairo_surface_destroy(framed);
    cairo_surface_destroy(plain);
    return ink;
}

}  // namespace

// Over the app's black bars the time and battery are light, and over the film
// player, which hides the bar over its black.
TEST_F(TabShellTest, TheStatusBarIsLightOverTheBlackBarsAndOverTheFilm) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kTabs[i].title);
        ASSERT_TRUE(tap(kTabs[i].title));
        settle();
        EXPECT_EQ(StatusBar::styleOf(*window()), StatusBarStyle::LightContent);
        const Ink ink = statusBarInk(*window());
        // More than 50 lighter pixels and not one darker pixel: the ink is light only.
        EXPECT_GT(ink.lighter, 50);
        EXPECT_EQ(ink.darker, 0);
    }

    tabs()->setSelectedIndex(3);
    // A plain pushed screen keeps the bar light too.
    stack(3).pushViewController(makeScreen<ViewController>(), false);
    settle();
    EXPECT_EQ(StatusBar::styleOf(*window()), StatusBarStyle::LightContent) << "a pushed screen";

    stack(3).pushViewController(makeScreen<VideoPlayViewController>(), false);
    settle();
    ASSERT_TRUE(stack(3).isNavigationBarHidden());
    EXPECT_EQ(StatusBar::styleOf(*window()), StatusBarStyle::LightContent) << "the film";
    const Ink film = statusBarInk(*window());
    EXPECT_GT(film.lighter, 50) << "the time and battery show over the film's black";
    EXPECT_EQ(film.darker, 0);
}

namespace {

struct RotationCase {
    const char* name;
    int playerTab;  // -1: no player anywhere
    bool subclass;
    // Another screen is pushed over the player, so the player is no longer on top.
    bool coveredByAnotherScreen;
    // Written to AppState's isLockScreen before settling.
    bool locked;
    // The mask supportedInterfaceOrientations must return.
    unsigned orientations;
    bool autorotates;
};

void PrintTo(const RotationCase& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace

class RotationTest : public TabShellHarness, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, OnlyAnUnlockedPlayerOnTheSelectedTabTurns) {
    const RotationCase& c = GetParam();
    // A player counts only on tab 3, the one selected here.
    constexpr int kSelected = 3;
    tabs()->setSelectedIndex(kSelected);
    settle();
    if (c.playerTab >= 0) {
        ViewControllerPtr player = c.subclass ? ViewControllerPtr(makeScreen<PlayerSubclass>())
                                              : makeScreen<VideoPlayViewController>();
        stack(c.playerTab).pushViewController(player, false);
        if (c.coveredByAnotherScreen) {
            stack(c.playerTab).pushViewController(makeScreen<ViewController>(), false);
        }
    }
    AppState::current()->isLockScreen = c.locked;
    settle();

    EXPECT_EQ(tabs()->supportedInterfaceOrientations(), c.orientations);
    EXPECT_EQ(tabs()->shouldAutorotate(), c.autorotates);
}

// 26 and autorotation come only with an uncovered player, or its subclass, on top of the selected
// tab; locking keeps 26 but stops autorotation. A covered player, a player on another tab or no
// player gives 2 and no autorotation, locked or not.
INSTANTIATE_TEST_SUITE_P(
    Screens, RotationTest,
    ::testing::Values(RotationCase{"NoPlayer", -1, false, false, false, 2, false},
                      RotationCase{"PlayerOnTop", 3, false, false, false, 26, true},
                      RotationCase{"PlayerSubclassOnTop", 3, true, false, false, 26, true},
                      RotationCase{"LockedPlayer", 3, false, false, true, 26, false},
                      RotationCase{"PlayerCovered", 3, false, true, false, 2, false},
                      RotationCase{"PlayerOnAnotherTab", 1, false, false, false, 2, false},
                      RotationCase{"LockWithoutPlayer", -1, false, false, true, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });
