/*
 * Tests the three-tab messages screen: which tab each stored push kind selects, which list it
 * loads and which notices it clears. It also covers the signed-out alert, reloads after returning
 * from a detail, failed loads and cell reuse. Further tests cover taps into request and promotion
 * details, promotion pages that fail or are refused, and launches from a remote notification. The
 * fixture keeps the last opened screen in screen and lays out the window before fetching a cell
 * through the test API. Several tests clear or count the recorded requests to show which one list
 * was loaded.
 */
#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppState.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/UITabBarBadge.h"
#include "app/MainViewController.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/TabBarController.h"
#include "social/ActiveMessDetailViewController.h"
#include "social/AppMessDetailViewController.h"
#include "social/MessageCell.h"
#include "social/PopularizeViewController.h"
#include "social/SystemViewController.h"
#include "tests/app/social/ActiveMessDetailViewControllerTestApi.h"
#include "tests/app/social/SocialHarness.h"
#include "tests/app/social/SystemViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

using Tab = SystemViewController::Tab;

class MessagesScreenTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerMessageScreens();
    }
    std::shared_ptr<SystemViewController> open() {
        screen = push<SystemViewController>();
        return screen;
    }
    bool meDotShown() {
        // The me tab's badge is a subview tagged kTagBase plus index 4; when no such view exists,
        // the dot is hidden.
        return tabs()->tabBar()->viewWithTag(UITabBarBadge::kTagBase + 4) != nullptr;
    }
    TableViewCellPtr rowOf(Tab tab, int row) {
        window()->layoutTree();
        return SystemViewControllerTestApi(*screen).tableOf(tab)->cellForRow({0, row});
    }
    // Opens the first promotion and comes back from it, with the requests the
    // return reloads answered.
    void openAPromotionAndReturn() {
        ASSERT_EQ(SystemViewControllerTestApi(*screen).selectedTab(), Tab::Promotions);
        ASSERT_TRUE(tapRow(0));
        settle();
        ASSERT_TRUE(topScreenAs<ActiveMessDetailViewController>());
        // Clears the recorded requests before going back, so later counts show only what the
        // return reloads.
        service().clear();
        ASSERT_TRUE(back());
        settle();
    }
    std::shared_ptr<SystemViewController> screen;
};

TEST_F(MessagesScreenTest, EachAppearanceClearsTheNoticeAndTheStoredKindChoosesTheTab) {
    struct Case {
        std::optional<std::string> kind;
        Tab tab;
        const char* path;
        bool emptied;
    };
    // Only sysmsg, promo and teamJoinReqest are emptied on opening, and only they clear
    // cellNotice. Every other kind, an empty string or none falls to the requests tab and is left
    // as stored.
    const Case cases[] = {
        {"sysmsg", Tab::SystemMessages, "/v2/my/messages", true},
        {"promo", Tab::Promotions, "/v2/promos", true},
        {"teamJoinReqest", Tab::Requests, "/v2/teamRequests", true},
        {"friendRequest", Tab::Requests, "/v2/teamRequests", false},
        {"teamInvitation", Tab::Requests, "/v2/teamRequests", false},
        {"rc", Tab::Requests, "/v2/teamRequests", false},
        {"", Tab::Requests, "/v2/teamRequests", false},
        {std::nullopt, Tab::Requests, "/v2/teamRequests", false},
    };
    push<ViewController>();  // launched, home in front
    // Each tab spans a third of the window and the underline starts 10 points into its tab, so tab
    // index 1 on a window 375 wide gives 10 + 125 = 135.
    const double third = window()->bounds().width() / 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.value_or("(none)"));
        // Each pass sets every notice afresh: the kind, the red cell notice, the isNotice flag and
        // the badge on tab 4.
        appDelegate()->pushKind().kind = c.kind;
        AppState::current()->cellNotice = "red";
        OVUtils::setObject("yes", "isNotice");
        UITabBarBadge::showBadgeOnItemIndex(4);
        open();

        EXPECT_EQ(SystemViewControllerTestApi(*screen).selectedTab(), c.tab);
        for (Tab each : {Tab::Requests, Tab::Promotions, Tab::SystemMessages})
            EXPECT_EQ(SystemViewControllerTestApi(*screen).tableOf(each)->isHidden(),
                      each != c.tab);
        EXPECT_EQ(SystemViewControllerTestApi(*screen).underline()->frame().x(),
                  10 + static_cast<int>(c.tab) * third);
        for (const char* path : {"/v2/teamRequests", "/v2/promos", "/v2/my/messages"})
            EXPECT_EQ(loads(path), std::string(path) == c.path ? 1 : 0) << path;
        const RecordedRequest load = last("GET", c.path);
        // This screen asks page 1, while the message centre's lists ask page 0.
        EXPECT_EQ(load.query("page"), "1");
        EXPECT_EQ(load.query("userId"), "1001");
        EXPECT_EQ(load.query("accessToken"), "tok");

        EXPECT_EQ(appDelegate()->pushKind().kind,
                  c.emptied ? std::optional<std::string>("") : c.kind);
        EXPECT_EQ(AppState::current()->cellNotice, c.emptied ? "" : "red");
        // isNotice is emptied and the badge removed for every kind, even those whose kind and cell
        // notice stay untouched.
        EXPECT_EQ(OVUtils::objectForKey("isNotice"), Value(""));
        EXPECT_FALSE(meDotShown());
        // Pops without animation, so the next case pushes a fresh screen.
        homeStack().popViewController(false);
        settle();
    }
}

TEST_F(MessagesScreenTest, SignedOutTheScreenAsksForTheSignInAndSendsNothing) {
    push<ViewController>();
    // An isON of off counts as signed out: no list is requested, one alert shows and the stored
    // kind stays as it was.
    ASSERT_TRUE(
        AccountRecord::writeWhole(AccountRecord::Entries{{"memberId", "1001"}, {"isON", "off"}}));
    appDelegate()->pushKind().kind = "sysmsg";
    open();
    EXPECT_TRUE(service().requests().empty());
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message(), "您的账号还未登录!");
    EXPECT_EQ(appDelegate()->pushKind().kind, "sysmsg");
}

TEST_F(MessagesScreenTest, AReturnFromADetailChoosesTheRequestsAgainAndReloadsThem) {
    push<ViewController>();
    appDelegate()->pushKind().kind = "promo";
    open();
    ASSERT_NO_FATAL_FAILURE(openAPromotionAndReturn());
    // Although the promotions tab was chosen, the return selects the requests and reloads only
    // them.
    EXPECT_EQ(SystemViewControllerTestApi(*screen).selectedTab(), Tab::Requests);
    EXPECT_EQ(loads("/v2/teamRequests"), 1);
    EXPECT_EQ(loads("/v2/promos"), 0);
    EXPECT_TRUE(expectText("白虎战队"));
}

TEST_F(MessagesScreenTest, AFailedLoadLeavesItsTabEmpty) {
    open();
    ASSERT_EQ(SystemViewControllerTestApi(*screen).requests().size(), 2u);
    // After a successful first load, the next requests load fails, and the earlier rows must be
    // dropped, not kept.
    service().drop("GET", "/v2/teamRequests");
    screen->clickBtn1();
    settle();
    EXPECT_TRUE(SystemViewControllerTestApi(*screen).requests().empty());
    EXPECT_EQ(SystemViewControllerTestApi(*screen).tableOf(Tab::Requests)->numberOfRows(0), 0);
    EXPECT_FALSE(findText("熊猫战队"));
    EXPECT_FALSE(spinnerShowing(*screen));
}

TEST_F(MessagesScreenTest, ARequestTitleIsGreyOnlyWhileReadAndReusedRowsShowTheirOwnRequest) {
    std::vector<Value> items;
    // Read flags alternate and mix strings with numbers; only a text of "1" counts as read, so 1
    // and "1" grey the title and the others give rgb(32, 32, 32).
    const Value reads[] = {"1", "0", 1, "0", "1", 0, "1", "0", 1, "0", "1", "0"};
    for (int i = 0; i < 12; ++i)
        items.push_back(request(std::to_string(600 + i), "请求" + std::to_string(i), reads[i]));
    service().answerJson("GET", "/v2/teamRequests", envelope(Value::array(items)));
    open();
    auto table = SystemViewControllerTestApi(*screen).tableOf(Tab::Requests);
    EXPECT_TRUE(checkTableDataSource(*table));
    for (int i = 0; i < 12; ++i) {
        // Scrolling each row into view lets cells be reused, and each must still show its own
        // title and colour.
        table->scrollToRow({0, i});
        auto cell = std::dynamic_pointer_cast<MessageCell>(rowOf(Tab::Requests, i));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->titleLabel->text(), "请求" + std::to_string(i));
        EXPECT_EQ(cell->contentLabel->text(), "2026-12-12 20:15:00");
        EXPECT_EQ(cell->inviteLabel->text(), "");
        const bool read = reads[i].text() == "1";
        EXPECT_EQ(cell->titleLabel->textColor(), read ? Color::gray() : Color::rgb(32, 32, 32))
            << i;
    }
}

TEST_F(MessagesScreenTest, ReusedSystemRowsShowOnlyTheirOwnTexts) {
    std::vector<Value> items;
    for (int i = 0; i < 30; ++i)
        items.push_back(systemMessage("标题" + std::to_string(i), "正文" + std::to_string(i)));
    service().answerJson("GET", "/v2/my/messages", envelope(Value::array(items)));
    push<ViewController>();
    appDelegate()->pushKind().kind = "sysmsg";
    open();
    auto table = SystemViewControllerTestApi(*screen).tableOf(Tab::SystemMessages);
    EXPECT_TRUE(checkTableDataSource(*table));
    // Visits the far end, the start and the middle, so a reused cell must drop the previous row's
    // texts.
    for (int i : {29, 0, 17}) {
        table->scrollToRow({0, i});
        auto cell = rowOf(Tab::SystemMessages, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "MessageApplyCell");
        std::vector<std::string> texts;
        // Only the title and body labels may appear, in that order; a leftover label from another
        // row fails the comparison.
        for (const auto& label : labelsUnder(cell->contentView()))
            texts.push_back(label->text());
        EXPECT_EQ(texts, (std::vector<std::string>{"标题" + std::to_string(i),
                                                   "正文" + std::to_string(i)}));
    }
}

TEST_F(MessagesScreenTest, TapsOpenTheRequestDetailOrThePromotionPage) {
    open();
    // A row and its "同意" open the same detail.
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "同意" : "row");
        if (byButton) {
            // Row 1 must be request 502, whose id is expected to remain a number in the detail.
            auto cell = std::dynamic_pointer_cast<MessageCell>(rowOf(Tab::Requests, 1));
            ASSERT_TRUE(cell);
            tapView(cell->btn);
        } else {
            ASSERT_TRUE(tapRow(1));
        }
        settle();
        auto detail = topScreenAs<AppMessDetailViewController>();
        ASSERT_TRUE(detail);
        EXPECT_EQ(lastMove(), pushed("AppMessDetailViewController"));
        EXPECT_TRUE(detail->requestId().isNumber());
        EXPECT_EQ(detail->requestId().text(), "502");
        EXPECT_EQ(detail->imgUrl(), "http://127.0.0.1:1/p502.png");
        ASSERT_TRUE(back());
        settle();
    }

    // A system message opens nothing.
    screen->clickBtn3();
    settle();
    // With the system messages tab shown, tapping a row must leave this screen on top.
    ASSERT_TRUE(tapRow(0));
    settle();
    EXPECT_EQ(topScreen(), screen);

    // A promotion opens its page at exactly its address.
    const std::string page = service().url("/pages/summer.html");
    service().answer("GET", "/pages/summer.html", 200, "<html><body>夏日联赛页</body></html>",
                     "text/html");
    // Answering promos again before clickBtn2 makes the switch load the one promotion with the
    // local page.
    service().answerJson("GET", "/v2/promos",
                         envelope(Value::array({promotion("夏日联赛", page)})));
    screen->clickBtn2();
    settle();
    ASSERT_TRUE(tapRow(0));
    settle();
    auto detail = topScreenAs<ActiveMessDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    EXPECT_EQ(lastMove(), pushed("ActiveMessDetailViewController"));
    EXPECT_EQ(ActiveMessDetailViewControllerTestApi(*detail).webView()->requestedURL(), page);
    // The web view fills the window except 59 points at the bottom.
    EXPECT_EQ(ActiveMessDetailViewControllerTestApi(*detail).webView()->frame(),
              (Rect{0, 0, window()->bounds().width(), window()->bounds().height() - 59}));
    EXPECT_TRUE(expectText("夏日联赛页"));
    EXPECT_FALSE(spinnerShowing(*detail));
}

TEST_F(MessagesScreenTest, APromotionPageThatFailsOrIsNoWebAddressEndsWithoutSpinner) {
    struct Case {
        std::string slug;
        bool requested;
    };
    // Only the failing http address is requested; the file, javascript and relative slugs are
    // never loaded, and every case must end with the spinner gone.
    const Case cases[] = {{"http://127.0.0.1:1/gone.html", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"/pages/summer.html", false}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slug);
        // The page is pushed directly with its slug, without going through the promotion list.
        auto page = std::make_shared<ActiveMessDetailViewController>();
        page->setUrlStr(c.slug);
        homeStack().pushViewController(page, false);
        settle();
        EXPECT_EQ(ActiveMessDetailViewControllerTestApi(*page).webView()->requestedURL(),
                  c.requested ? c.slug : "");
        EXPECT_FALSE(spinnerShowing(*page));
        homeStack().popViewController(false);
        settle();
    }
}

TEST_F(MessagesScreenTest, ALaunchByANotificationOpensTheScreenOfItsKindLoaded) {
    struct Case {
        const char* kind;
        const char* screen;
        const char* path;
        const char* page;
        const char* shown;
    };
    const Case cases[] = {
        // The home screen empties the stored kind right after its push, before this
        // screen first appears: the kind reaches the screen with the push.
        {"sysmsg", "SystemViewController", "/v2/my/messages", "1", "报名成功"},
        {"promo", "PopularizeViewController", "/v2/promos", "0", "校园杯"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case restarts the fixture, so every launch begins from a fresh app.
        tearDown();
        SetUp();
        // Location is simulated off and the stored version set to the bundle's before launch.
        ASSERT_TRUE(LocationManager::simulate("off"));
        OVUtils::setObject(Bundle::version(), "version");
        launch(Value::dictionary({{"remoteNotification", Value::dictionary({{"type", c.kind}})}}));
        settle();
        // The screen is pushed without animation, and the kind must be emptied once the screen has
        // loaded its list.
        EXPECT_EQ(homeStack().lastChange(),
                  (NavigationController::StackChange{NavigationController::StackChange::Kind::Push,
                                                     c.screen, false}));
        EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
        // The system messages screen asks page 1 and the promotion screen page 0.
        EXPECT_EQ(last("GET", c.path).query("page"), c.page);
        EXPECT_TRUE(expectText(c.shown));
        EXPECT_EQ(appDelegate()->pushKind().kind, "");
    }
}

TEST_F(MessagesScreenTest, ASysmsgLaunchOpensOnTheSystemMessagesAndALaterReturnOnTheRequests) {
    ASSERT_TRUE(LocationManager::simulate("off"));
    OVUtils::setObject(Bundle::version(), "version");
    launch(Value::dictionary({{"remoteNotification", Value::dictionary({{"type", "sysmsg"}})}}));
    settle();
    screen = topScreenAs<SystemViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(SystemViewControllerTestApi(*screen).selectedTab(), Tab::SystemMessages);
    EXPECT_FALSE(SystemViewControllerTestApi(*screen).tableOf(Tab::SystemMessages)->isHidden());
    EXPECT_EQ(loads("/v2/my/messages"), 1);
    EXPECT_EQ(loads("/v2/teamRequests"), 0);
    EXPECT_TRUE(expectText("报名成功"));
    EXPECT_EQ(appDelegate()->pushKind().kind, "");
    EXPECT_EQ(AppState::current()->cellNotice, "");

    // The kind came with the launch only: a return from a detail picks the requests.
    for (const auto& alert : alerts())
        alert->dismiss();
    // Switches to the promotions tab by its title, as openAPromotionAndReturn asserts.
    ASSERT_TRUE(tap("活动消息"));
    settle();
    ASSERT_NO_FATAL_FAILURE(openAPromotionAndReturn());
    EXPECT_EQ(SystemViewControllerTestApi(*screen).selectedTab(), Tab::Requests);
    EXPECT_EQ(loads("/v2/teamRequests"), 1);
    EXPECT_EQ(loads("/v2/my/messages"), 0);
    EXPECT_TRUE(expectText("白虎战队"));
}

}  // namespace
