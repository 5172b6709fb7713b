/*
 * Drives the club detail screen through HomeHarness and checks what the user sees and where each
 * tap leads. Each test pushes a ClubDetailViewController for an id onto the home stack. It then
 * scripts answers on the fake web service, taps rows, buttons and alerts, and reads the outcome
 * from the stack's top screen, alerts, toasts, recorded requests and ShareClient's sent requests.
 * An answer has to be scripted before the tap or load that sends its request. settle() is called
 * after each push, pop or load so animations and pending answers finish before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Utils/Tools/AppConfig.h"
#include "accounts/LoginViewController.h"
#include "clubs/ClubCodeViewController.h"
#include "clubs/ClubContentViewController.h"
#include "clubs/ClubDetailCell.h"
#include "clubs/ClubDetailViewController.h"
#include "clubs/ClubIntroCell.h"
#include "clubs/ClubMemberCell.h"
#include "clubs/ClubMembersViewController.h"
#include "clubs/ClubScoreCell.h"
#include "clubs/ClubTeamViewController.h"
#include "clubs/LocationCell.h"
#include "clubs/PlaceViewController.h"
#include "platform/clients/ShareClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ShareSheet.h"
#include "tests/app/clubs/ClubCodeViewControllerTestApi.h"
#include "tests/app/clubs/ClubDetailViewControllerTestApi.h"
#include "tests/app/clubs/ClubIntroCellTestApi.h"
#include "tests/app/clubs/ClubMemberCellTestApi.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/TableViewChecker.h"

namespace {

class ClubSecondDetailTest : public HomeHarness {
protected:
    // The fields set here are the ones the code card and row checks read; for example, the code
    // row must hand "qr-1024" on as its codeUrl.
    static Value secondRecord() {
        Value record = clubRecord();
        record.set("fights", "128");
        record.set("participations", "36");
        record.set("qrcode", "qr-1024");
        return record;
    }
    // Launches with the club answered under "data" and opens its second detail.
    std::shared_ptr<ClubDetailViewController> open(const Value& record,
                                                   const std::string& id = "1024") {
        startWith(record, id);
        return push(id);
    }
    // The push is animated and settle() follows it, so by return the screen has loaded its club
    // and its table can be read.
    std::shared_ptr<ClubDetailViewController> push(const std::string& id) {
        auto detail = makeScreen<ClubDetailViewController>();
        detail->setClubId(id);
        detail->setHidesBottomBarWhenPushed(true);
        homeStack().pushViewController(detail, true);
        settle();
        return detail;
    }
    ViewControllerPtr top() { return homeStack().topViewController(); }
    // tapRow takes the row first and the section second, so the arguments are swapped here to
    // match that order.
    void tapRowAt(ClubDetailViewController& detail, int section, int row) {
        ASSERT_TRUE(tapRow(row, section));
        (void)detail;
    }
};

TEST_F(ClubSecondDetailTest, TheClubShowsAsSectionsOfRows) {
    auto detail = open(secondRecord());
    const auto sent = service().lastRequest("/v2/clubs/1024");
    ASSERT_TRUE(sent);
    // The club id travels in the path, so a missing userId shows the load adds no query.
    EXPECT_TRUE(sent->query("userId") == std::nullopt) << "the load sends no parameters";
    EXPECT_EQ(detail->title(), "俱乐部详情");

    auto table = ClubDetailViewControllerTestApi(*detail).tableView();
    EXPECT_TRUE(checkTableDataSource(*table));
    // The club section has five rows (head, address, description, teams, code), followed by one
    // members row and one records row.
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRows(0), 5);
    EXPECT_EQ(table->numberOfRows(1), 1);
    EXPECT_EQ(table->numberOfRows(2), 1);
    const double width = window()->bounds().width();
    struct Height {
        IndexPath path;
        double height;
    };
    // On a 375-point-wide window, for example, the head row is 335 / 3 + 20 ≈ 131.67 and the
    // members row is 315 / 5 + 50 = 113.
    for (const Height& h : {Height{{0, 0}, (width - 40) / 3 + 20}, Height{{0, 1}, 44},
                            Height{{0, 4}, 44}, Height{{1, 0}, (width - 60) / 5 + 50},
                            Height{{2, 0}, 44}}) {
        SCOPED_TRACE(std::to_string(h.path.section) + "," + std::to_string(h.path.row));
        EXPECT_DOUBLE_EQ(table->rectForRow(h.path).height(), h.height);
    }
    // The gap between rows is exactly 30, so section 1 adds no header height of its own on top of
    // the footer.
    EXPECT_DOUBLE_EQ(table->rectForRow({1, 0}).minY() - table->rectForRow({0, 4}).maxY(), 30)
        << "a 30-point footer after the club section";

    EXPECT_TRUE(std::dynamic_pointer_cast<ClubDetailCell>(table->cellForRow({0, 0})));
    EXPECT_TRUE(std::dynamic_pointer_cast<LocationCell>(table->cellForRow({0, 1})));
    auto code = std::dynamic_pointer_cast<ClubIntroCell>(table->cellForRow({0, 4}));
    ASSERT_TRUE(code);
    EXPECT_EQ(ClubIntroCellTestApi(*code).titleLabel()->text(), "二维码");
    EXPECT_EQ(ClubIntroCellTestApi(*code).iconView()->image()->name(), "ewm");
    for (const char* text : {"星辰电竞俱乐部", "上海市静安区南京西路1266号", "俱乐部详情",
                             "俱乐部战队", "二维码"})
        EXPECT_TRUE(findText(text)) << text;
    // writeScreenShot returns the written path, so an empty result means the capture failed.
    EXPECT_FALSE(writeScreenShot(*window(), "ClubDetailViewController").empty());
}

// A club is taken from "data" when the answer wraps it and from the answer itself otherwise. An
// array or an HTML body gives an empty table and no name.
TEST_F(ClubSecondDetailTest, TheClubIsTheDataObjectOrTheWholeAnswer) {
    struct Case {
        const char* name;
        Value answer;
        int sections;
    };
    const Case cases[] = {
        {"top-level club", secondRecord(), 3},
        {"data object", Value::dictionary({{"code", "1"}, {"data", secondRecord()}}), 3},
        {"a list", Value::array({secondRecord()}), 0},
        {"not JSON", Value(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh app and service, so the fixture is torn down and set up again by
        // hand. The last case's state is left for gtest to tear down.
        TearDown();
        SetUp();
        // A default Value is missing, and it is used to select an HTML body in place of JSON.
        if (c.answer.isMissing())
            service().answer("GET", "/v2/clubs/1024", 200, "<html>", "text/html");
        else
            service().answerJson("GET", "/v2/clubs/1024", c.answer);
        start("off");
        auto detail = push("1024");
        EXPECT_EQ(ClubDetailViewControllerTestApi(*detail).tableView()->numberOfSections(),
                  c.sections);
        // With no sections, the stored record has no name and the text reads as empty.
        EXPECT_EQ(ClubDetailViewControllerTestApi(*detail).clubRecord()["name"].text(),
                  c.sections ? "星辰电竞俱乐部" : "");
    }
}

// Every case taps a row on the same detail screen. Rows with no check must leave the detail on
// top, while the others must push a screen carrying the club's values.
TEST_F(ClubSecondDetailTest, EachRowOpensItsScreenWithTheClubsValues) {
    struct Case {
        const char* name;
        IndexPath path;
        std::function<void(const ViewControllerPtr&)> check;
    };
    const Case cases[] = {
        {"address", {0, 1},
         [](const ViewControllerPtr& s) {
             auto place = std::dynamic_pointer_cast<PlaceViewController>(s);
             ASSERT_TRUE(place);
             EXPECT_EQ(place->location(), "上海市静安区南京西路1266号");
             EXPECT_EQ(place->lon(), "121.452716");
             EXPECT_EQ(place->lat(), "31.228911");
             EXPECT_EQ(place->name(), "星辰电竞俱乐部");
             EXPECT_EQ(place->title(), "俱乐部地址");
         }},
        {"description", {0, 2},
         [](const ViewControllerPtr& s) {
             auto content = std::dynamic_pointer_cast<ClubContentViewController>(s);
             ASSERT_TRUE(content);
             EXPECT_EQ(content->content(), "上海老牌电竞俱乐部");
         }},
        {"teams", {0, 3},
         [](const ViewControllerPtr& s) {
             auto teams = std::dynamic_pointer_cast<ClubTeamViewController>(s);
             ASSERT_TRUE(teams);
             EXPECT_EQ(teams->clubId().text(), "1024");
         }},
        {"code", {0, 4},
         [](const ViewControllerPtr& s) {
             auto code = std::dynamic_pointer_cast<ClubCodeViewController>(s);
             ASSERT_TRUE(code);
             EXPECT_EQ(code->codeUrl(), "qr-1024");
             // The count is the number of members in the record, the same eight the members row
             // passes on.
             EXPECT_EQ(code->count(), 8);
             EXPECT_EQ(code->name(), "星辰电竞俱乐部");
             EXPECT_EQ(code->avatar(), "");
         }},
        {"members", {1, 0},
         [](const ViewControllerPtr& s) {
             auto list = std::dynamic_pointer_cast<ClubMembersViewController>(s);
             ASSERT_TRUE(list);
             EXPECT_EQ(list->dataArr(), members(8));
         }},
        {"head", {0, 0}, nullptr},
        {"records", {2, 0}, nullptr},
    };
    auto detail = open(secondRecord());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tapRow(c.path.row, c.path.section));
        // A null check marks a row that opens nothing.
        if (!c.check) {
            EXPECT_EQ(top(), detail);
            continue;
        }
        const ViewControllerPtr pushed = top();
        ASSERT_NE(pushed, detail);
        // lastChange records the stack's most recent push, so its animated flag shows how the
        // tapped screen came in.
        ASSERT_TRUE(homeStack().lastChange());
        EXPECT_TRUE(homeStack().lastChange()->animated);
        EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
        c.check(pushed);
        // The pushed screen may raise alerts while it settles. They are dismissed and the screen
        // popped without animation so the next case taps the detail again.
        settle();
        for (const auto& alert : alerts())
            alert->dismiss();
        homeStack().popViewController(false);
        settle();
    }
}

// Without "lon" the address row raises an alert in place of the map. An empty members list shows
// the no-user view and makes its row inert, yet the code card still opens with a count of zero.
TEST_F(ClubSecondDetailTest, WithoutPlaceOrMembersNothingOpens) {
    Value record = secondRecord();
    record.erase("lon");
    record.set("members", Value::array());
    auto detail = open(record);
    auto members = std::dynamic_pointer_cast<ClubMemberCell>(
        ClubDetailViewControllerTestApi(*detail).tableView()->cellForRow({1, 0}));
    ASSERT_TRUE(members);
    EXPECT_TRUE(ClubMemberCellTestApi(*members).noUserView()->isVisibleOnScreen());

    // Row 0 of section 1 is the members row.
    ASSERT_TRUE(tapRow(0, 1));
    EXPECT_EQ(top(), detail);

    // Row 1 of section 0 is the address row.
    ASSERT_TRUE(tapRow(1, 0));
    EXPECT_EQ(top(), detail);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->message(), "未获得俱乐部地址");
    EXPECT_EQ(alerts()[0]->buttonTitles(), std::vector<std::string>{"确定"});
    ASSERT_TRUE(tap("确定"));

    // Row 4 of section 0 is the code row.
    ASSERT_TRUE(tapRow(4, 0));
    settle();
    auto code = std::dynamic_pointer_cast<ClubCodeViewController>(top());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->count(), 0);
    EXPECT_TRUE(findText("成员:0"));
}

// When nobody is signed in, the follow button only raises the sign-in alert and sends no request;
// its button leads to the login screen.
TEST_F(ClubSecondDetailTest, FollowAsksAVisitorToSignIn) {
    auto detail = open(secondRecord());
    tapView(*this, ClubDetailViewControllerTestApi(*detail).followButton());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->message(), "您的账号还未登录!");
    EXPECT_TRUE(service().requests("POST", "/v2/followings/store").empty());
    ASSERT_TRUE(tap("去登录"));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(top()));
}

// The star flips only when the answer accepts the change. A refusal keeps the star and shows the
// answer's "msg" as a toast.
TEST_F(ClubSecondDetailTest, FollowThenUnfollowFlipTheStarOnAcceptanceOnly) {
    signIn();
    auto detail = open(secondRecord());
    auto star = ClubDetailViewControllerTestApi(*detail).followButton();
    EXPECT_FALSE(star->isSelected());

    // Acceptance is code "1", and the answer must be scripted before the tap that posts.
    service().answerJson("POST", "/v2/followings/store", Value::dictionary({{"code", "1"}}));
    tapView(*this, star);
    answerNow();
    auto follow = service().lastRequest("/v2/followings/store");
    ASSERT_TRUE(follow);
    // The comparison is on the whole list, so field order and the signed-in user's id and token
    // all count.
    EXPECT_EQ(follow->fields, (NameValueList{{"clubId", "1024"},
                                            {"type", "club"},
                                            {"userId", "42"},
                                            {"accessToken", "tok"}}));
    EXPECT_TRUE(star->isSelected());

    service().answerJson("POST", "/v2/followings/remove",
                         Value::dictionary({{"code", "0"}, {"msg", "操作太频繁"}}));
    tapView(*this, star);
    answerNow();
    EXPECT_TRUE(star->isSelected()) << "a refusal leaves the star";
    EXPECT_EQ(toasts().back(), "操作太频繁");

    // A numeric 1 is accepted like the string "1", so the code is compared by its text.
    service().answerJson("POST", "/v2/followings/remove", Value::dictionary({{"code", 1}}));
    tapView(*this, star);
    answerNow();
    EXPECT_FALSE(star->isSelected());
    // Two removals were sent: the refused one and the accepted one.
    EXPECT_EQ(service().requests("POST", "/v2/followings/remove").size(), 2u);
    EXPECT_EQ(service().requests("POST", "/v2/followings/remove")[1].field("clubId"), "1024");
}

// Shares a link card to either scene. A thumbnail that fails to download still sends the card,
// only with empty thumbData. A separate call then sends plain text.
TEST_F(ClubSecondDetailTest, ShareSendsTheCardToEitherSceneWithOrWithoutThumbnail) {
    // The bytes of the bundled "share1" image, served as a PNG at "/thumb.png".
    const std::string picture = [] {
        const Bytes bytes = Image::named("share1")->pngBytes();
        return std::string(bytes.begin(), bytes.end());
    }();
    service().answer("GET", "/thumb.png", 200, picture, "image/png");
    struct Case {
        const char* button;
        int scene;
        std::string thumbnailPath;
        bool hasThumbnail;
    };
    const Case cases[] = {
        {"微信", kShareSceneChat, "/thumb.png", true},
        {"朋友圈", kShareSceneTimeline, "/thumb.png", true},
        {"微信", kShareSceneChat, "/missing.png", false},
    };
    Value record = secondRecord();
    auto detail = open(record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button + std::string(" ") + c.thumbnailPath);
        ShareClient::shared().reset();
        ShareClient::shared().registerApp(AppConfig::shareAppId());  // reset drops the launch registration
        // Each case swaps shareObj.thumbnailUrl in the answer and reloads the club, so the share
        // uses the case's thumbnail.
        Value share = record["shareObj"];
        share.set("thumbnailUrl", service().url(c.thumbnailPath));
        Value changed = record;
        changed.set("shareObj", share);
        service().answerJson("GET", "/v2/clubs/1024", changed);
        detail->loadData();
        settle();

        tapView(*this, ClubDetailViewControllerTestApi(*detail).shareButton());
        EXPECT_TRUE(findText("分享到"));
        ASSERT_TRUE(tap(c.button));
        settle();
        const auto& sent = ShareClient::shared().sentRequests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].scene, c.scene);
        EXPECT_FALSE(sent[0].isText);
        EXPECT_EQ(sent[0].title, "星辰电竞俱乐部 | Zantor");
        EXPECT_EQ(sent[0].description, "来和我们一起打比赛");
        EXPECT_EQ(sent[0].webpageUrl, "https://m.example/clubs/1024");
        // thumbData is empty exactly when the thumbnail path has no answer.
        EXPECT_EQ(sent[0].thumbData.empty(), !c.hasThumbnail);
    }

    ShareClient::shared().reset();
    ShareClient::shared().registerApp(AppConfig::shareAppId());
    detail->sharedByWeChatWithText("一起来打比赛", kShareSceneTimeline);
    ASSERT_EQ(ShareClient::shared().sentRequests().size(), 1u);
    EXPECT_TRUE(ShareClient::shared().sentRequests()[0].isText);
    EXPECT_EQ(ShareClient::shared().sentRequests()[0].description, "一起来打比赛");
    EXPECT_EQ(ShareClient::shared().sentRequests()[0].scene, kShareSceneTimeline);
}

// A screen pushed from the detail gets a back button showing only its arrow, without the detail's
// title.
TEST_F(ClubSecondDetailTest, LaterBackButtonsShowOnlyTheirArrow) {
    auto detail = open(secondRecord());
    auto bar = homeStack().navigationBar();
    ASSERT_TRUE(tapRow(2, 0));
    settle();
    // A layout pass is needed before the navigation bar has a back button to inspect.
    window()->layoutTree();
    ASSERT_TRUE(bar->backButton());
    EXPECT_EQ(bar->backButton()->currentTitle(), "") << "not 俱乐部详情";
    EXPECT_TRUE(back());
    settle();
    EXPECT_EQ(top(), detail);
}

// The id is percent-encoded as one segment, so "a/b?" becomes "a%2Fb%3F" and the "/" cannot open a
// new path level.
TEST_F(ClubSecondDetailTest, IdsTravelAsOnePathSegment) {
    start("off");
    push("a/b?");
    bool found = false;
    for (const auto& request : service().requests())
        found |= request.target == "/v2/clubs/a%2Fb%3F";
    EXPECT_TRUE(found);
}

// The code image stays empty while its download is held, and the avatar stays empty when its URL
// fails. Both are set only when real bytes arrive.
TEST_F(ClubSecondDetailTest, TheCodeCardShowsTheClubAndLeavesImagesEmptyUntilTheyCome) {
    start("off");
    const Bytes png = Image::named("ewm")->pngBytes();
    service().answer("GET", "/qr.png", 200, std::string(png.begin(), png.end()), "image/png");
    // Holding the answer keeps the code image loading, so the empty state can be seen.
    service().hold("GET", "/qr.png");
    auto code = makeScreen<ClubCodeViewController>();
    code->setCodeUrl(service().url("/qr.png"));
    code->setAvatar(service().url("/missing.png"));
    code->setName("星辰电竞俱乐部");
    code->setCount(8);
    homeStack().pushViewController(code, false);
    runPending();
    EXPECT_EQ(code->title(), "二维码");
    for (const char* text : {"星辰电竞俱乐部", "成员:8", ClubCodeViewController::kCaption})
        EXPECT_TRUE(findText(text)) << text;
    EXPECT_FALSE(ClubCodeViewControllerTestApi(*code).codeView()->image())
        << "nothing while it loads";
    // On a 375-point window, side is 335, so the code view is a 295-point square at (20, 100).
    const double side = window()->bounds().width() - 40;
    EXPECT_EQ(ClubCodeViewControllerTestApi(*code).codeView()->frame(),
              (Rect{20, 100, side - 40, side - 40}));

    service().release("GET", "/qr.png");
    settle();
    EXPECT_FALSE(ClubCodeViewControllerTestApi(*code).avatarView()->image())
        << "nothing when it fails";
    EXPECT_TRUE(ClubCodeViewControllerTestApi(*code).codeView()->image());
    EXPECT_FALSE(writeScreenShot(*window(), "ClubCodeViewController").empty());
}

}  // namespace
