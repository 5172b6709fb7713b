/*
 * Exercises the club detail page's actions through the HomeHarness scripted service: the follow
 * star, the share sheet and its thumbnail download, the address row and the section screens.
 * Answers are scripted or held on the service before the tap that needs them. answerNow, settle
 * and advance then let the reply land before the assertions. Table-driven tests call TearDown then
 * SetUp per case, so recorded requests, alerts, toasts and the ShareClient's sent list start empty
 * each time.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/LoginViewController.h"
#include "clubs/ClubActiveViewController.h"
#include "clubs/ClubContentViewController.h"
#include "clubs/ClubEventViewController.h"
#include "clubs/ClubImgViewController.h"
#include "clubs/ClubMembersViewController.h"
#include "clubs/ClubTeamViewController.h"
#include "clubs/PlaceViewController.h"
#include "platform/clients/ShareClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ShareSheet.h"
#include "tests/app/clubs/ClubDetailsViewControllerTestApi.h"
#include "tests/app/clubs/HomeHarness.h"

namespace {

// Reads the PNG encoding of a bundled image into a string, so it can be served as a response body
// and later compared byte for byte with the share request's thumbData.
std::string pngBody() {
    const Bytes bytes = Image::named("club_star2")->pngBytes();
    return std::string(bytes.begin(), bytes.end());
}

class ClubDetailActionsTest : public HomeHarness {
protected:
    // Looks only at the page view's direct subviews and returns the first ShareSheet that reports
    // isShowing. A sheet that is hidden or placed elsewhere yields nullptr, which is how the
    // signed-out test proves no sheet opened.
    std::shared_ptr<ShareSheet> shownSheet(ClubDetailsViewController& page) {
        for (const auto& sub : page.view()->subviews())
            if (auto sheet = std::dynamic_pointer_cast<ShareSheet>(sub);
                sheet && sheet->isShowing())
                return sheet;
        return nullptr;
    }
    // Follows or unfollows once with the answer scripted for the endpoint.
    void tapStar(ClubDetailsViewController& page, const std::string& path, const Value& answer) {
        // Scripted before the tap, so the POST the tap sends finds its answer. answerNow then
        // delivers it before the caller inspects the star.
        service().answerJson("POST", path, answer);
        tapView(*this, ClubDetailsViewControllerTestApi(page).followButton());
        answerNow();
    }
};

// Drives one star through acceptance, a refusal, a transport failure and another acceptance. The
// selected state flips only on code 1, sent either as a number or as a string. The follow POST
// carries the club id, the type and the signed-in user's id and token.
TEST_F(ClubDetailActionsTest, FollowFlipsTheStarOnlyWhenTheServiceAccepts) {
    signIn();
    auto page = startAndOpen(clubRecord());
    ASSERT_TRUE(ClubDetailsViewControllerTestApi(*page).followButton());
    ASSERT_FALSE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected());

    // Code is the number 1 here, while the later answers send strings, so both forms are
    // exercised.
    tapStar(*page, "/v2/followings/store", Value::dictionary({{"code", 1}, {"msg", "关注成功"}}));
    auto follow = service().lastRequest("/v2/followings/store");
    ASSERT_TRUE(follow);
    EXPECT_EQ(follow->method, "POST");
    EXPECT_EQ(follow->fields,
              (NameValueList{
                  {"clubId", "1024"}, {"type", "club"}, {"userId", "42"}, {"accessToken", "tok"}}));
    EXPECT_TRUE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected())
        << "a number 1 is accepted too";
    EXPECT_EQ(toasts().back(), "关注成功");
    EXPECT_FALSE(spinnerShowing(*page));

    // Selected: the next tap unfollows; a refusal keeps the star and says why.
    tapStar(*page, "/v2/followings/remove",
            Value::dictionary({{"code", "0"}, {"msg", "操作太频繁"}}));
    // Exactly one remove request shows that the selected star chose the unfollow endpoint rather
    // than store.
    EXPECT_EQ(service().requests("POST", "/v2/followings/remove").size(), 1u);
    EXPECT_TRUE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected());
    EXPECT_EQ(toasts().back(), "操作太频繁");

    // Dropping the endpoint makes the request fail in transport, which yields the generic failure
    // toast instead of a server message.
    service().drop("POST", "/v2/followings/remove");
    tapView(*this, ClubDetailsViewControllerTestApi(*page).followButton());
    answerNow();
    EXPECT_TRUE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected())
        << "a transport failure changes nothing";
    EXPECT_EQ(toasts().back(), "请求失败!");
    EXPECT_FALSE(spinnerShowing(*page));

    tapStar(*page, "/v2/followings/remove", Value::dictionary({{"code", "1"}, {"msg", "已取消"}}));
    EXPECT_FALSE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected());
    // Store was hit once across all four taps, so every tap after the first followed the selected
    // state to remove.
    EXPECT_EQ(service().requests("POST", "/v2/followings/store").size(), 1u);
}

// An integer 1 under following is enough to open selected; the default record carries the string
// "0".
TEST_F(ClubDetailActionsTest, FollowingClubOpensWithTheStarSelected) {
    signIn();
    Value record = clubRecord();
    record.set("following", 1);
    auto page = startAndOpen(record);
    EXPECT_TRUE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected());
}

// Runs once for the star and once for share; clearing the service after the load leaves only what
// the tap itself would send.
TEST_F(ClubDetailActionsTest, SignedOutStarAndShareAskForSignIn) {
    for (const char* which : {"star", "share"}) {
        SCOPED_TRACE(which);
        // A fresh harness per case, so the alert and login screen from the first case can't
        // satisfy the second.
        TearDown();
        SetUp();
        auto page = startAndOpen(clubRecord());
        service().clear();
        tapView(*this, std::string(which) == "star"
                           ? ClubDetailsViewControllerTestApi(*page).followButton()
                           : ClubDetailsViewControllerTestApi(*page).shareButton());
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->title(), "提示");
        EXPECT_EQ(alerts()[0]->message(), "您的账号还未登录!");
        EXPECT_EQ(alerts()[0]->buttonTitles(), (std::vector<std::string>{"取消", "去登录"}));
        EXPECT_FALSE(shownSheet(*page));
        // Choosing the sign-in button pushes the login screen with the bottom bar hidden, and
        // neither a follow POST nor a share goes out.
        ASSERT_TRUE(tap("去登录"));
        settle();
        auto login = topScreenAs<LoginViewController>();
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->hidesBottomBarWhenPushed());
        EXPECT_TRUE(service().requests("POST", "/v2/followings/store").empty());
        EXPECT_TRUE(ShareClient::shared().sentRequests().empty());
    }
}

// The club record with its share card's thumbnail at this address.
Value withThumbnail(Value record, const std::string& url) {
    // The record arrives by value, so the caller's copy is untouched; the nested shareObj is
    // copied out, changed and set back.
    Value share = record["shareObj"];
    share.set("thumbnailUrl", url);
    record.set("shareObj", share);
    return record;
}

// For each sheet item, the share waits for the held thumbnail and only then sends one web page
// request, with the item index choosing the scene.
TEST_F(ClubDetailActionsTest, ShareSendsTheCardToTheChosenSceneAfterItsThumbnail) {
    struct Case {
        int index;
        int scene;
    };
    // Index 0 goes to chat; both 1 and 2 go to the timeline, including the untitled third item.
    const Case cases[] = {{0, kShareSceneChat}, {1, kShareSceneTimeline}, {2, kShareSceneTimeline}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TearDown();
        SetUp();
        signIn();
        const std::string png = pngBody();
        service().answer("GET", "/thumb.png", 200, png, "image/png");
        // hold keeps the thumbnail reply back until release, so the test can observe the window
        // while the share is pending.
        service().hold("GET", "/thumb.png");
        auto page = startAndOpen(withThumbnail(clubRecord(), service().url("/thumb.png")));

        tapView(*this, ClubDetailsViewControllerTestApi(*page).shareButton());
        auto sheet = shownSheet(*page);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "分享到");
        EXPECT_FALSE(sheet->cancelTitle());
        ASSERT_EQ(sheet->items().size(), 3u);
        EXPECT_EQ(sheet->items()[1].title, "朋友圈");
        EXPECT_EQ(sheet->items()[1].imageName, "sns_icon_23");
        // The third item has an empty title and image, yet it is still a tappable button at index
        // 2.
        EXPECT_EQ(sheet->items()[2].title, "");
        EXPECT_EQ(sheet->items()[2].imageName, "");
        settle();
        tapView(*this, sheet->itemButtons()[static_cast<std::size_t>(c.index)]);
        // This confirms the download started after the item tap; one more second passing with
        // nothing sent shows the share waits on it rather than on a timer.
        ASSERT_TRUE(service().waitForRequests("GET", "/thumb.png"));
        advance(1);
        EXPECT_TRUE(ShareClient::shared().sentRequests().empty()) << "waits for the thumbnail";

        service().release("GET", "/thumb.png");
        settle();
        ASSERT_EQ(ShareClient::shared().sentRequests().size(), 1u);
        const WebPageShareRequest& sent = ShareClient::shared().sentRequests()[0];
        EXPECT_EQ(sent.title, "星辰电竞俱乐部 | Zantor");
        EXPECT_EQ(sent.description, "来和我们一起打比赛");
        EXPECT_EQ(sent.webpageUrl, "https://m.example/clubs/1024");
        EXPECT_EQ(sent.scene, c.scene);
        EXPECT_FALSE(sent.isText);
        // The served bytes reach thumbData unchanged.
        EXPECT_EQ(sent.thumbData, Bytes(png.begin(), png.end()));
    }
}

// A 404 thumbnail still sends one share, to chat from item 0, only with empty thumbData.
TEST_F(ClubDetailActionsTest, ACardWhoseThumbnailFailsLeavesWithoutOne) {
    signIn();
    service().answer("GET", "/thumb.png", 404, "{}");
    auto page = startAndOpen(withThumbnail(clubRecord(), service().url("/thumb.png")));
    tapView(*this, ClubDetailsViewControllerTestApi(*page).shareButton());
    settle();
    auto sheet = shownSheet(*page);
    ASSERT_TRUE(sheet);
    tapView(*this, sheet->itemButtons()[0]);
    settle();
    ASSERT_EQ(ShareClient::shared().sentRequests().size(), 1u);
    EXPECT_TRUE(ShareClient::shared().sentRequests()[0].thumbData.empty());
    EXPECT_EQ(ShareClient::shared().sentRequests()[0].scene, kShareSceneChat);
}

// With lon and lat present, tapping the address row pushes the place screen with the record's
// strings. Erasing lon instead raises a one-button alert, and the page stays on top after it is
// dismissed.
TEST_F(ClubDetailActionsTest, LocationRowOpensThePlaceOrSaysThereIsNone) {
    auto page = startAndOpen(clubRecord());
    ASSERT_TRUE(tap("上海市静安区南京西路1266号"));
    settle();
    auto place = topScreenAs<PlaceViewController>();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->title(), "俱乐部地址");
    EXPECT_EQ(place->location(), "上海市静安区南京西路1266号");
    EXPECT_EQ(place->lon(), "121.452716");
    EXPECT_EQ(place->lat(), "31.228911");
    EXPECT_EQ(place->name(), "星辰电竞俱乐部");
    EXPECT_TRUE(place->hidesBottomBarWhenPushed());

    TearDown();
    SetUp();
    Value record = clubRecord();
    record.erase("lon");
    page = startAndOpen(record);
    ASSERT_TRUE(tap("上海市静安区南京西路1266号"));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->message(), "未获得俱乐部地址");
    EXPECT_EQ(alerts()[0]->buttonTitles(), (std::vector<std::string>{"确定"}));
    ASSERT_TRUE(tap("确定"));
    settle();
    EXPECT_EQ(topScreen(), page);
}

// For each section, the bar is translucent while the page is on top, so the page view starts at y
// 0. It turns opaque once another screen is pushed, and that screen starts at y 64. Going back
// restores the page each time.
TEST_F(ClubDetailActionsTest, SectionsOpenTheirScreensAndTheBarIsTranslucentOnlyOnThePage) {
    auto page = startAndOpen(clubRecord());
    auto bar = homeStack().navigationBar();
    struct Case {
        const char* name;
        std::function<void()> open;
        std::string screen;
        bool hidesBottomBar;
        std::function<void(ViewController&)> check;
    };
    const Case cases[] = {
        {"events third", [&] { tap("赛事"); }, "ClubEventViewController", false, {}},
        {"activities third", [&] { tap("活动"); }, "ClubActiveViewController", false, {}},
        {"teams third", [&] { tap("战队"); }, "ClubTeamViewController", true,
         [](ViewController& s) {
             EXPECT_EQ(static_cast<ClubTeamViewController&>(s).clubId(), Value("1024"));
         }},
        {"third photo",
         [&] {
             // The third thumbnail (subview index 2) opens the viewer at index 2 over the page's
             // own three-photo array.
             tapView(*this, ClubDetailsViewControllerTestApi(*page).photoStrip()->subviews()[2]);
         },
         "ClubImgViewController", false,
         [&](ViewController& s) {
             auto& viewer = static_cast<ClubImgViewController&>(s);
             EXPECT_EQ(viewer.index(), 2);
             EXPECT_EQ(viewer.photoArr(), page->photoArr());
             EXPECT_EQ(viewer.photoArr().size(), 3u);
         }},
        {"description", [&] { tap("上海老牌电竞俱乐部"); }, "ClubContentViewController", true,
         [](ViewController& s) {
             EXPECT_EQ(static_cast<ClubContentViewController&>(s).content(), "上海老牌电竞俱乐部");
         }},
        {"members", [&] { tap("俱乐部队员"); }, "ClubMembersViewController", true,
         [](ViewController& s) {
             EXPECT_EQ(static_cast<ClubMembersViewController&>(s).dataArr().size(), 8u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Layout runs before each frame check so the frames reflect the bar's current state.
        window()->layoutTree();
        EXPECT_TRUE(bar->isTranslucent());
        EXPECT_EQ(page->view()->frame().y(), 0) << "the page lies under the bar";
        c.open();
        settle();
        auto top = topScreen();
        ASSERT_NE(top, page);
        EXPECT_EQ(top->className(), c.screen);
        EXPECT_EQ(top->hidesBottomBarWhenPushed(), c.hidesBottomBar);
        if (c.check)
            c.check(*top);
        window()->layoutTree();
        EXPECT_FALSE(bar->isTranslucent());
        EXPECT_EQ(top->view()->frame().y(), 64) << "opaque: the next screen starts below";
        ASSERT_TRUE(back());
        settle();
        ASSERT_EQ(topScreen(), page);
    }
    // One load after six round trips shows that returning to the page does not refetch the club.
    EXPECT_EQ(service().requests("GET", "/v2/clubs/1024").size(), 1u)
        << "coming back reloads nothing";
    // Popping the page itself must leave the bar opaque for the screen beneath.
    homeStack().popViewController(false);
    settle();
    EXPECT_FALSE(bar->isTranslucent()) << "opaque again after the page is popped";
}

}  // namespace
