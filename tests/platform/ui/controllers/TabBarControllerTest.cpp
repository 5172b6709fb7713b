/*
 * Tests of the tab bar controller, run on the ControllerTest fixture. showTabs puts three
 * navigation stacks under a RecordingTabs and shows it in the window. Each test then checks the
 * appearance log from takeLog, the window's top screen, or the bar's item geometry, labels and
 * subviews. RecordingTabs lets a test confirm that a tap selects through the overridden
 * setSelectedIndex. Every test calls showTabs before it touches tabs or roots, except
 * TabTitleFallsBackToTheScreenTitle, which builds its own tabs.
 */
#include <gmock/gmock.h>

#include "platform/ui/Label.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The app's shell overrides the selection; taps must go through the override.
class RecordingTabs : public TabBarController {
public:
    // Every index passed to setSelectedIndex, in call order. It is recorded before the base runs,
    // so indexes that the base ignores are listed too.
    std::vector<int> requested;
    void setSelectedIndex(int index) override {
        requested.push_back(index);
        // Forwarding keeps the real selection working; without it a tap would be recorded but no
        // tab would change, and the selectedIndex checks would fail.
        TabBarController::setSelectedIndex(index);
    }
};

class TabBarControllerTest : public ControllerTest {
protected:
    // Three tabs, each a stack with a titled root: "Home", "Teams", "Me".
    void showTabs() {
        tabs = makeScreen<RecordingTabs>();
        std::vector<ViewControllerPtr> stacks;
        for (const char* name : {"Home", "Teams", "Me"}) {
            // roots[i] belongs to tab i, in the order Home, Teams, Me, and the tests index it that
            // way.
            auto root = screen(name);
            roots.push_back(root);
            auto nav = makeScreen<NavigationController>(root);
            // Only the title and the first image name are set here.
            // SelectedItemShowsItsSelectedImage later fills the third field with a selected image.
            nav->setTabBarItem({name, std::string("Tab_") + name + "@2x", "", ""});
            stacks.push_back(nav);
        }
        tabs->setViewControllers(stacks);
        show(tabs);
    }

    // Returns null when the bar holds no view with that text or the view is not a Label, which
    // ASSERT_TRUE and EXPECT_FALSE rely on.
    LabelPtr titleLabel(const std::string& title) {
        return std::dynamic_pointer_cast<Label>(findText(tabs->tabBar(), title));
    }

    std::shared_ptr<RecordingTabs> tabs;
    // The root screens inside the stacks, kept so tests can reach them without walking each stack.
    std::vector<std::shared_ptr<RecordingScreen>> roots;
};

TEST_F(TabBarControllerTest, SelectingATabMovesAppearanceBetweenStacks) {
    showTabs();
    tabs->setSelectedIndex(1);
    // Teams loads only now, on its first selection. Both will-calls come before both did-calls.
    EXPECT_THAT(takeLog(), ElementsAre("Teams:didLoad", "Home:willDisappear", "Teams:willAppear",
                                       "Home:didDisappear", "Teams:didAppear"));
    EXPECT_EQ(window->topScreen(), roots[1]);
    // The view of the deselected stack is taken out of the window, not just hidden.
    EXPECT_EQ(roots[0]->view()->window(), nullptr);

    // 1 is the tab already selected; -1 and 3 fall outside the three tabs. Each must log nothing
    // and leave 1 selected.
    for (int same : {1, -1, 3}) {
        tabs->setSelectedIndex(same);  // the same tab or none: nothing happens
        EXPECT_THAT(takeLog(), IsEmpty()) << same;
        EXPECT_EQ(tabs->selectedIndex(), 1);
    }
}

TEST_F(TabBarControllerTest, TapOnAnItemSelectsItThroughTheOverride) {
    showTabs();
    auto me = titleLabel("Me");
    ASSERT_TRUE(me);
    // The label lets the touch through, so the hit view is the bar itself, which maps the point to
    // an item.
    EXPECT_EQ(tapOn(*me), tabs->tabBar());  // the bar takes the touch for its item
    // Exactly one request, for 2, shows the tap went through the override.
    EXPECT_THAT(tabs->requested, ElementsAre(2));
    EXPECT_EQ(tabs->selectedIndex(), 2);

    // The tree is laid out so itemRect is current. The item rect is relative to the bar, so the
    // bar's window origin is added to it.
    window->layoutTree();
    const Rect item0 = tabs->tabBar()->itemRect(0);
    const Rect bar = tabs->tabBar()->frameInWindow();
    window->tapAt({bar.x() + item0.midX(), bar.y() + item0.midY()});
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(TabBarControllerTest, ItemsShareTheWidthAndUseTheGlobalTitleColours) {
    TabBarAppearance::global().normalTitleColor = Color::hex(0xACACAC);
    TabBarAppearance::global().selectedTitleColor = Color::hex(0xFF6600);
    showTabs();
    auto bar = tabs->tabBar();
    // The bar is 49 high and sits at y 618, so its bottom edge is at 618 + 49 = 667.
    EXPECT_EQ(bar->frameInWindow(), (Rect{0, 618, 375, 49}));
    EXPECT_EQ(bar->backgroundColor(), Color::white());
    // The three items split the 375 width equally: 375 / 3 = 125 each, so item 2 runs from x 250
    // to 375.
    EXPECT_EQ(bar->itemRect(2), (Rect{250, 0, 125, 49}));
    // x 260 falls in item 2. y 60 is below the bar's height of 49, so that point hits no item and
    // gives -1.
    EXPECT_EQ(bar->itemIndexAt({260, 10}), 2);
    EXPECT_EQ(bar->itemIndexAt({260, 60}), -1);

    // Home is selected after showTabs, so it uses selectedTitleColor.
    EXPECT_EQ(titleLabel("Home")->textColor(), Color::hex(0xFF6600));
    EXPECT_EQ(titleLabel("Teams")->textColor(), Color::hex(0xACACAC));
    tabs->setSelectedIndex(1);
    EXPECT_EQ(titleLabel("Home")->textColor(), Color::hex(0xACACAC));
    EXPECT_EQ(titleLabel("Teams")->textColor(), Color::hex(0xFF6600));
    // Each title sits in its own item's slot.
    EXPECT_NEAR(titleLabel("Teams")->frameInWindow().midX(), 187.5, 0.5);
}

TEST_F(TabBarControllerTest, SelectedItemShowsItsSelectedImage) {
    showTabs();
    auto nav = tabs->viewControllers()[0];
    nav->setTabBarItem({"Home", "Tab_home_unselected@2x", "Tab_home_selected@2x", ""});
    // The bar lists image names among its texts, so this shows which image each item displays.
    EXPECT_THAT(textsIn(*tabs->tabBar()), Contains("Tab_home_selected@2x"));
    tabs->setSelectedIndex(1);
    EXPECT_THAT(textsIn(*tabs->tabBar()), Contains("Tab_home_unselected@2x"));
}

TEST_F(TabBarControllerTest, BadgeValueShowsOnItsItem) {
    showTabs();
    // Index 2 is the Me stack. Its current item is copied and only the badge is changed, so the
    // title and images stay the same.
    auto nav = tabs->viewControllers()[2];
    TabBarItem item = nav->tabBarItem();
    const std::string badgeValue = "3";
    item.badgeValue = badgeValue;
    nav->setTabBarItem(item);
    auto badge = std::dynamic_pointer_cast<Label>(findText(tabs->tabBar(), "3"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->backgroundColor(), Color::red());
    // The badge's left edge is past 250, inside Me's slot.
    EXPECT_GT(badge->frameInWindow().minX(), 250);
}

TEST_F(TabBarControllerTest, ViewsTheAppAddsToTheBarStayOnTop) {
    showTabs();
    auto bar = tabs->tabBar();
    auto dot = make<View>(Rect{295, 5, 10, 10});
    // The tag is written as 888 + 2; the lookup below uses 890.
    dot->setTag(888 + 2);
    bar->addSubview(dot);

    // A selection change, a title change and a refresh each update the bar. The added dot must
    // survive them as the last subview, with its frame unchanged.
    tabs->setSelectedIndex(2);
    roots[0]->setTitle("Renamed");
    tabs->refreshTabBar();
    EXPECT_EQ(bar->viewWithTag(890), dot);
    EXPECT_EQ(bar->subviews().back(), dot);
    EXPECT_EQ(dot->frame(), (Rect{295, 5, 10, 10}));
}

TEST_F(TabBarControllerTest, TabTitleFallsBackToTheScreenTitle) {
    auto root = screen("R");
    auto nav = makeScreen<NavigationController>(root);
    auto titled = makeScreen<NavigationController>(screen("T"));
    titled->setTabBarItem({"Fixed", "", "", ""});
    tabs = makeScreen<RecordingTabs>();
    tabs->setViewControllers({nav, titled});
    show(tabs);
    // The title is set after the stack is shown. R's stack has no item title, so the bar shows the
    // screen's title.
    root->setTitle("Clubs");
    EXPECT_TRUE(titleLabel("Clubs"));
    auto titledRoot = titled->viewControllers().front();
    // The explicit item title "Fixed" wins over the root screen's title.
    titledRoot->setTitle("Other");
    EXPECT_TRUE(titleLabel("Fixed"));
    EXPECT_FALSE(titleLabel("Other"));
}

TEST_F(TabBarControllerTest, NonSelectedStacksLoadWhenFirstSelected) {
    showTabs();
    // Only the selected stack's root loads when the tabs are shown; the others load on first
    // selection.
    EXPECT_TRUE(roots[0]->isViewLoaded());
    EXPECT_FALSE(roots[1]->isViewLoaded());
    EXPECT_FALSE(roots[2]->isViewLoaded());
    EXPECT_EQ(roots[0]->tabBarController(), tabs.get());
}

}  // namespace
