/*
 * Builds the tab shell and decides when the interface may turn. viewDidLoad sets the global
 * navigation bar look, wraps each of five root screens in its own navigation stack, then gives
 * each stack its tab item from kTabs by position. Orientation follows the selected stack's top
 * screen: only a video player there allows landscape, and it turns only while the shared AppState
 * says the player is not locked.
 */
#include "app/MainViewController.h"

#include <array>

#include "Utils/Tools/AppState.h"
#include "clubs/ClubViewController.h"
#include "events/EventViewController.h"
#include "events/VideoPlayViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "profile/MineViewController.h"
#include "social/PlayerViewController.h"
#include "teams/TeamViewController.h"

namespace {

struct TabLook {
    const char* title;
    const char* image;
    const char* selectedImage;
};

// Indexed like the roots in addSubViewControllers: entry i dresses stack i, so a reorder must
// happen in both places.
constexpr std::array<TabLook, 5> kTabs{{
    {"首页", "Tab_home_unselected@2x", "Tab_home_selected@2x"},
    {"战队", "Tab_team_unselected@2x", "Tab_team_selected@2x"},
    {"玩家", "Tab_player_unselected@2x", "Tab_player_selected@2x"},
    {"赛事", "Tab_event_unselected@2x", "Tab_event_selected@2x"},
    {"我的", "Tab_me_unselected@2x", "Tab_me_selected@2x"},
}};

}  // namespace

void MainViewController::viewDidLoad() {
    TabBarController::viewDidLoad();
    auto& bar = NavigationBarAppearance::global();
    bar.barStyle = BarStyle::Black;
    bar.backgroundImageName = "tabbar_bg";
    bar.translucent = false;
    // Each stack copies the bar look when it is made, so the white buttons go with
    // the rest, ahead of the stacks.
    bar.tintColor = Color::white();
    // Stacks come first because setItems reads them back through viewControllers().
    addSubViewControllers();
    setItems();
}

void MainViewController::addSubViewControllers() {
    const std::array<ViewControllerPtr, 5> roots{
        makeScreen<ClubViewController>(), makeScreen<TeamViewController>(),
        makeScreen<PlayerViewController>(), makeScreen<EventViewController>(),
        makeScreen<MineViewController>()};
    std::vector<ViewControllerPtr> stacks;
    for (const auto& root : roots) {
        stacks.push_back(makeScreen<NavigationController>(root));
    }
    setViewControllers(std::move(stacks));
    // Opening the shell clears the app icon's badge count.
    Application::shared().setApplicationIconBadgeNumber(0);
}

void MainViewController::setItems() {
    const auto& stacks = viewControllers();
    // Bounded by both sizes, so a stack without a kTabs entry keeps its default item and extra
    // entries are ignored.
    for (std::size_t i = 0; i < kTabs.size() && i < stacks.size(); ++i) {
        TabBarItem item;
        item.title = kTabs[i].title;
        item.imageName = kTabs[i].image;
        item.selectedImageName = kTabs[i].selectedImage;
        stacks[i]->setTabBarItem(item);
    }
    tabBar()->setBackgroundColor(Color::white());
    auto& items = TabBarAppearance::global();
    items.normalTitleColor = Color::rgb(172, 172, 172);
    items.selectedTitleColor = Color::rgb(255, 102, 0);
    // The bar builds its item views from the appearance as it stands.
    refreshTabBar();
}

void MainViewController::setSelectedIndex(int index) {
    TabBarController::setSelectedIndex(index);
}

bool MainViewController::isShowingVideoPlayer() const {
    // A selected screen that is not a navigation stack never counts as the player.
    auto stack = std::dynamic_pointer_cast<NavigationController>(selectedViewController());
    if (!stack) {
        return false;
    }
    return dynamic_cast<VideoPlayViewController*>(stack->topViewController().get()) != nullptr;
}

unsigned MainViewController::supportedInterfaceOrientations() const {
    // Portrait only, unless the player is on top.
    return isShowingVideoPlayer() ? kPortraitAndLandscape : kPortrait;
}

bool MainViewController::shouldAutorotate() const {
    if (!isShowingVideoPlayer()) {
        return false;
    }
    // Either no current state (null) or a locked player keeps the interface from turning.
    auto state = AppState::current();
    return state && !state->isLockScreen;
}
