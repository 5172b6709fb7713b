/*
 * Tests how the home screen routes the member elsewhere: a stored push kind opening its screen
 * when a new home screen loads, a later push only marking a tab, the chat button's unread badge,
 * banner slides opening their web pages (including refused and failing pages and the delayed
 * picture hand-off), sign-in gating and the footer's full list. Each case drives the screen
 * through its public methods or the scripted service and reads private state through
 * ClubViewControllerTestApi.
 */
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/UITabBarBadge.h"
#include "app/AppDelegate.h"
#include "app/MainViewController.h"
#include "clubs/MoreViewController.h"
#include "clubs/SlideSelectViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/chat/LocalImTransport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/app/clubs/ClubViewControllerTestApi.h"
#include "tests/app/clubs/HomeScreenTest.h"
#include "tests/app/clubs/SlideSelectViewControllerTestApi.h"
#include "tests/support/RefusedPage.h"

TEST_F(HomeScreenTest, StoredPushKindOpensItsScreenOnceWithoutAnimation) {
    struct Case {
        const char* kind;
        const char* screen;
    };
    // The last two kinds match no screen, so nothing is pushed and the stored kind is left as it
    // was.
    const Case cases[] = {
        {"sysmsg", "SystemViewController"},
        {"promo", "PopularizeViewController"},
        {"teamJoinReqest", "ApplyJoinTeamVIewController"},
        {"rc", "ChatListViewController"},
        {"friendRequest", "ApplyFriendViewController"},
        {"teamInvitation", "TeamApplyViewController"},
        {"unknown", nullptr},
        {"", nullptr},
    };
    start("31.2,121.4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        appDelegate()->pushKind().kind = c.kind;
        // Building a fresh screen in its own stack and loading its view is what opens the stored
        // kind's screen in these cases.
        auto screen = std::make_shared<ClubViewController>();
        auto stack = std::make_shared<NavigationController>(screen);
        screen->view();
        if (!c.screen) {
            EXPECT_EQ(stack->viewControllers().size(), 1u);
            EXPECT_EQ(appDelegate()->pushKind().kind, c.kind) << "an unknown kind stays stored";
            continue;
        }
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(stack->viewControllers().back()->className(), c.screen);
        // The push is recorded with its animated flag false.
        EXPECT_EQ(stack->lastChange(),
                  (NavigationController::StackChange{NavigationController::StackChange::Kind::Push,
                                                     c.screen, false}));
        EXPECT_TRUE(stack->viewControllers().back()->hidesBottomBarWhenPushed());
        EXPECT_EQ(appDelegate()->pushKind().kind, "");
    }
}

TEST_F(HomeScreenTest, LaterPushOnlyMarksTheMeTab) {
    start("31.2,121.4");
    // Depth is taken after launch so the check below shows the notification pushed nothing.
    const std::size_t depth = homeStack().viewControllers().size();
    NotificationCenter::defaultCenter().post(PendingPushKind::kNotification,
                                             Value::dictionary({{"type", "sysmsg"}}));
    runPending();
    // Instead the notification stores isNotice as "yes" and puts a badge view on the tab bar at
    // tag kTagBase + 4.
    EXPECT_EQ(OVUtils::objectForKey("isNotice"), Value("yes"));
    EXPECT_EQ(homeStack().viewControllers().size(), depth);
    EXPECT_TRUE(tabs()->tabBar()->viewWithTag(UITabBarBadge::kTagBase + 4));
}

TEST_F(HomeScreenTest, UnreadCountBadge) {
    struct Case {
        int count;
        std::optional<std::string> badge;
    };
    // 100 is shown in full while 101 is capped to "99+"; a count of 0 gives no badge text at all.
    const Case cases[] = {{0, std::nullopt}, {7, "7"}, {100, "100"}, {101, "99+"}};
    signIn();
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ImKit::shared().localTransport()->setUnreadCount(c.count);
        // Calling viewWillAppear makes the screen read the unread count again and update both its
        // stored text and the chat button.
        screen->viewWillAppear(false);
        EXPECT_EQ(ClubViewControllerTestApi(*screen).num(), c.badge);
        EXPECT_EQ(ClubViewControllerTestApi(*screen).chatButton()->num(), c.badge);
        // The first right bar item's custom view must be that same chat button object.
        EXPECT_EQ(screen->navigationItem().rightBarButtonItems().at(0)->customView,
                  ClubViewControllerTestApi(*screen).chatButton());
    }
}

TEST_F(HomeScreenTest, SlideTapOpensThatSlidesWebPageOnly) {
    service().answerJson("GET", "/v2/slides",
                         Value::array({Value::dictionary({{"imgUrl", "http://127.0.0.1:1/a.png"},
                                                          {"name", "春季联赛"},
                                                          {"href", "http://127.0.0.1:1/a"}}),
                                       Value::dictionary({{"name", "无链接"}}),
                                       Value::dictionary({{"imgUrl", "http://127.0.0.1:1/c.png"},
                                                          {"name", "夏季杯"},
                                                          {"href", "javascript:alert(1)"}}),
                                       Value::dictionary({{"imgUrl", "http://127.0.0.1:1/d.png"},
                                                          {"name", "秋季赛"},
                                                          {"href", "https://127.0.0.1:1/d"}})}));
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen && ClubViewControllerTestApi(*screen).banner());
    // Links follow the answer's order with an empty string for a slide without href, so indexes
    // still line up with the banner's four titles.
    EXPECT_EQ(ClubViewControllerTestApi(*screen).slideLinks(),
              (std::vector<std::string>{"http://127.0.0.1:1/a", "", "javascript:alert(1)",
                                        "https://127.0.0.1:1/d"}));
    EXPECT_EQ(ClubViewControllerTestApi(*screen).banner()->titles().size(), 4u);
    struct Case {
        int index;
        std::string loaded;
    };
    // Every tap opens a page whose url is the slide's link, but only the http and https links are
    // requested; the empty and javascript: links request nothing.
    for (const Case& c : {Case{3, "https://127.0.0.1:1/d"}, Case{1, ""}, Case{2, ""},
                          Case{0, "http://127.0.0.1:1/a"}}) {
        SCOPED_TRACE(c.index);
        screen->onBannerItemTapped(c.index);
        settle();
        auto page = std::dynamic_pointer_cast<SlideSelectViewController>(
            homeStack().viewControllers().back());
        ASSERT_TRUE(page);
        EXPECT_EQ(
            page->urlStr(),
            ClubViewControllerTestApi(*screen).slideLinks()[static_cast<std::size_t>(c.index)]);
        EXPECT_EQ(SlideSelectViewControllerTestApi(*page).webView()->requestedURL(), c.loaded);
        homeStack().popViewController(false);
    }
}

// A slide's page that is refused (it would take too long to lay out) or cannot be had
// is not left blank: the screen says so where the page would have been.
TEST_F(HomeScreenTest, ASlidesPageThatIsRefusedOrFailsSaysSo) {
    // Three slides lead to three outcomes: a page whose body is RefusedPage::body(), a local
    // address the test expects to fail, and a plain page.
    service().answer("GET", "/pages/refused.html", 200,
                     "<html><body>" + RefusedPage::body() + "</body></html>", "text/html");
    service().answer("GET", "/pages/shown.html", 200, "<html><body>赛程</body></html>",
                     "text/html");
    const auto slide = [](const std::string& name, const std::string& href) {
        return Value::dictionary(
            {{"imgUrl", "http://127.0.0.1:1/a.png"}, {"name", name}, {"href", href}});
    };
    service().answerJson("GET", "/v2/slides",
                         Value::array({slide("春季联赛", service().url("/pages/refused.html")),
                                       slide("夏季杯", "http://127.0.0.1:1/gone.html"),
                                       slide("秋季赛", service().url("/pages/shown.html"))}));
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen && ClubViewControllerTestApi(*screen).banner());
    // Each case names text that must show and text that must not, so a refused page is not also
    // reported as failed and the other way round.
    const struct {
        int index;
        const char* shown;
        const char* notShown;
    } cases[] = {{0, WebView::kRefusedText, WebView::kFailedText},
                 {1, WebView::kFailedText, WebView::kRefusedText},
                 {2, "赛程", WebView::kFailedText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        screen->onBannerItemTapped(c.index);
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<SlideSelectViewController>(topScreen()));
        EXPECT_TRUE(expectText(c.shown));
        EXPECT_FALSE(expectText(c.notShown));
        homeStack().popViewController(false);
        settle();
    }
}

TEST_F(HomeScreenTest, TheBannerGetsTheSlidePicturesHalfASecondAfterTheAnswer) {
    const std::vector<std::string> pictures{service().url("/pics/a.png"),
                                            service().url("/pics/b.png")};
    service().answerJson(
        "GET", "/v2/slides",
        Value::array({Value::dictionary({{"imgUrl", pictures[0]}, {"name", "甲"}}),
                      Value::dictionary({{"imgUrl", pictures[1]}, {"name", "乙"}})}));
    // The guide holds the slides back, so their answer lands on a clock that stands still.
    start("31.2,121.4", false);
    auto screen = home();
    ASSERT_TRUE(screen && ClubViewControllerTestApi(*screen).guideView());
    ClubViewControllerTestApi(*screen).guideView()->setContentOffset(
        {2 * Window::screenSize().width, 0});
    ASSERT_TRUE(tap("进入应用"));
    // Waits until the banner exists; its titles are set at once but its picture URLs are not.
    ASSERT_TRUE(RunLoop::main().settleUntil(
        [&] { return ClubViewControllerTestApi(*screen).banner() != nullptr; }, 0));
    auto banner = ClubViewControllerTestApi(*screen).banner();
    EXPECT_EQ(banner->titles(), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(banner->imageURLs().empty());

    // At 0.49 s the pictures are neither handed over nor fetched; the next 0.01 s reaches half a
    // second, the banner gets both URLs and the image requests follow.
    advance(0.49);
    EXPECT_TRUE(banner->imageURLs().empty());
    EXPECT_TRUE(service().requests("GET", "/pics/a.png").empty());
    advance(0.01);
    EXPECT_EQ(banner->imageURLs(), pictures);
    EXPECT_TRUE(service().waitForRequests("GET", "/pics/a.png"));
    EXPECT_TRUE(service().waitForRequests("GET", "/pics/b.png"));
    settle();
}

TEST_F(HomeScreenTest, GatedButtonsAskSignedOutMembersToSignIn) {
    start("31.2,121.4");
    auto screen = home();
    ASSERT_TRUE(screen);
    // Without signIn(), click() only raises the sign-in alert and leaves the stack at its root.
    screen->click();
    runPending();
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message(), "您的账号还未登录!");
    EXPECT_EQ(homeStack().viewControllers().size(), 1u);
    ASSERT_TRUE(tap("去登录"));
    settle();
    EXPECT_EQ(homeStack().viewControllers().back()->className(), "LoginViewController");
}

TEST_F(HomeScreenTest, FooterOpensFullListWithFixAndNoProvince) {
    start("30.5,114.25");
    auto screen = home();
    ASSERT_TRUE(screen);
    // The full list gets the current fix (latitude 30.5) and no province, as the located road
    // chooses none.
    screen->loadMore();
    runPending();
    auto more = std::dynamic_pointer_cast<MoreViewController>(homeStack().viewControllers().back());
    ASSERT_TRUE(more);
    ASSERT_TRUE(more->location());
    EXPECT_DOUBLE_EQ(more->location()->latitude, 30.5);
    EXPECT_FALSE(more->province());
}
