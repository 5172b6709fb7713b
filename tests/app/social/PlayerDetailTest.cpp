/*
 * Tests how a player's page loads and shows the member. It covers the GET request and its
 * credentials, escaping the id as one path segment, the name line with gender and the counts, and
 * the state before the answer. It also covers the three tabs with their marker and empty pictures,
 * the album opening the photo viewer, photos dropped for missing fields, and failed reloads that
 * keep the page. withKey varies one key of the harness's record per case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "social/PlayerPhoteosViewController.h"
#include "tests/app/social/PlayerDetailHarness.h"
#include "tests/app/social/PlayerDetailViewControllerTestApi.h"
#include "tests/support/CollectionViewChecker.h"
#include "tests/support/TableViewChecker.h"

namespace {

using PlayerDetailTest = PlayerDetailHarness;

// A missing value removes the key, so a case can test a record without it.
Value withKey(Value record, const std::string& key, const Value& value) {
    if (value.isMissing())
        record.erase(key);
    else
        record.set(key, value);
    return record;
}

TEST_F(PlayerDetailTest, VisitorAsksWithoutCredentialsAndAMemberWithThem) {
    struct Case {
        bool signedIn;
        NameValueList query;
    };
    // A visitor's GET has no query. A signed-in member adds userId and accessToken.
    const Case cases[] = {{false, {}}, {true, {{"userId", "42"}, {"accessToken", "tok"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signedIn);
        TearDown();
        SetUp();
        if (c.signedIn)
            signInAs("42");
        auto page = open(memberRecord(), "2001");
        auto request = service().lastRequest("/v2/members/2001");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, "GET");
        EXPECT_EQ(request->queryItems, c.query);
        EXPECT_EQ(page->title(), "风行者");
        EXPECT_TRUE(expectText("风行者   男"));
        EXPECT_TRUE(expectText("粉丝:12   |    关注:3"));
    }
}

// The id is escaped as one path segment: "/" becomes %2F, "?" becomes %3F and ".." becomes %2E%2E.
// The raw request target is compared, and no answer is scripted.
TEST_F(PlayerDetailTest, TheMemberIdIsOnePathSegment) {
    for (const auto& [id, target] :
         {std::pair{"a/b?c", "/v2/members/a%2Fb%3Fc"}, std::pair{"..", "/v2/members/%2E%2E"}}) {
        SCOPED_TRACE(target);
        service().clear();
        open(Value(), id);
        bool found = false;
        for (const auto& request : service().requests())
            found |= request.target == target;
        EXPECT_TRUE(found);
        stack().popToRootViewController(false);
        settle();
    }
}

TEST_F(PlayerDetailTest, NameShowsTheGenderAndCountsShowWhatTheServiceSends) {
    struct Case {
        Value gender;
        Value fans;
        std::string nameLine;
        std::string counts;
    };
    // Only gender "m" gives "男"; "", a missing gender and "f" all give "女". fans is shown as sent:
    // 0 gives "0", "7" gives "7", and null or missing leaves it empty.
    const Case cases[] = {
        {Value("m"), Value(0), "风行者   男", "粉丝:0   |    关注:3"},
        {Value("f"), Value("7"), "风行者   女", "粉丝:7   |    关注:3"},
        {Value(""), Value::null(), "风行者   女", "粉丝:   |    关注:3"},
        {Value(), Value(), "风行者   女", "粉丝:   |    关注:3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameLine + " " + c.counts);
        const Value record = withKey(withKey(memberRecord(), "gender", c.gender), "fans", c.fans);
        auto page = open(record);
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).nameLabel()->text(), c.nameLine);
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).countsLabel()->text(), c.counts);
        stack().popViewController(false);
        settle();
    }
}

TEST_F(PlayerDetailTest, BeforeTheAnswerTheHeaderIsEmptyAndTheGamesTabShowsItsPicture) {
    startOnce();
    // The hold comes before the answer is scripted; open with a missing record and no settle then
    // leaves the GET waiting.
    service().hold("GET", "/v2/members/2001");
    service().answerJson("GET", "/v2/members/2001", answerOf(memberRecord()));
    auto page = open(Value(), "2001", "", false);
    EXPECT_EQ(page->title(), "");
    // With no data yet the name is empty and the gender falls to "女", leaving "   女".
    EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).nameLabel()->text(), "   女");
    EXPECT_FALSE(PlayerDetailViewControllerTestApi(*page).gamesTable()->isHidden());
    EXPECT_TRUE(shownEmptyPicture(*page));
    EXPECT_EQ(imagesNamed(page->view(), "icon").size(), 1u) << "the avatar's placeholder";

    service().release("GET", "/v2/members/2001");
    settle();
    EXPECT_EQ(page->title(), "风行者");
    EXPECT_FALSE(shownEmptyPicture(*page));
    EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).gamesTable()->numberOfRows(0), 2);
    EXPECT_TRUE(expectText("召唤师艾欧尼亚"));
    EXPECT_TRUE(expectText("黑色玫瑰"));
    EXPECT_TRUE(checkTableDataSource(*PlayerDetailViewControllerTestApi(*page).gamesTable()));
}

TEST_F(PlayerDetailTest, TabsShowTheirContentMoveTheMarkerAndStackEmptyPictures) {
    struct Step {
        std::string tab;
        double markerX;
        bool games, activities, album, empty;
    };
    // third is 125 points, so the marker's x is 10, 135 or 260 for the first, second and third
    // tab.
    const double third = 375.0 / 3;
    const std::vector<Step> withPhotos = {
        {"活动", third + 10, false, true, false, true},
        {"相册", 2 * third + 10, false, false, true, false},
        {"游戏", 10, true, false, false, false},
    };
    // A record without accounts or photos shows the empty picture on every tab.
    const std::vector<Step> withoutAnything = {
        {"相册", 2 * third + 10, false, false, true, true},
        {"活动", third + 10, false, true, false, true},
        {"游戏", 10, true, false, false, true},
    };
    Value bare = memberRecord();
    bare.erase("accounts");
    bare.set("imgs", Value::array());
    for (const auto& [record, steps] :
         {std::pair{memberRecord(), withPhotos}, std::pair{bare, withoutAnything}}) {
        auto page = open(record);
        for (const auto& step : steps) {
            SCOPED_TRACE(step.tab);
            const auto picturesBefore = imagesNamed(page->view(), "empty_remind").size();
            ASSERT_TRUE(tap(step.tab));
            EXPECT_DOUBLE_EQ(PlayerDetailViewControllerTestApi(*page).tabMarker()->frame().x(),
                             step.markerX);
            EXPECT_EQ(!PlayerDetailViewControllerTestApi(*page).gamesTable()->isHidden(),
                      step.games);
            EXPECT_EQ(!PlayerDetailViewControllerTestApi(*page).activitiesTable()->isHidden(),
                      step.activities);
            EXPECT_EQ(!PlayerDetailViewControllerTestApi(*page).albumView()->isHidden(),
                      step.album);
            EXPECT_EQ(shownEmptyPicture(*page) != nullptr, step.empty);
            // Each empty tab adds one more "empty_remind" image to the view, while only one stays
            // visible.
            EXPECT_EQ(imagesNamed(page->view(), "empty_remind").size(),
                      picturesBefore + (step.empty ? 1 : 0));
        }
        stack().popViewController(false);
        settle();
    }
}

TEST_F(PlayerDetailTest, AlbumShowsEveryPhotoAndAnAnswerReturnsToTheGamesTab) {
    startOnce();
    service().answerJson("GET", "/v2/members/2001", answerOf(memberRecord()));
    auto page = open(Value());
    ASSERT_TRUE(tap("相册"));
    settle();
    EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).albumView()->numberOfItems(0), 5);
    EXPECT_TRUE(checkCollectionDataSource(*PlayerDetailViewControllerTestApi(*page).albumView()));

    service().hold("GET", "/v2/members/2001");
    // A reload with the answer held keeps the album tab on screen. When the answer arrives, the
    // page goes back to the games tab with the marker at 10.
    page->loadDataWithisRemove(false);
    runPending();
    EXPECT_FALSE(PlayerDetailViewControllerTestApi(*page).albumView()->isHidden())
        << "the page stays until the answer";
    EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).lists().album.size(), 5u);
    service().release("GET", "/v2/members/2001");
    settle();
    EXPECT_TRUE(PlayerDetailViewControllerTestApi(*page).albumView()->isHidden());
    EXPECT_FALSE(PlayerDetailViewControllerTestApi(*page).gamesTable()->isHidden());
    EXPECT_DOUBLE_EQ(PlayerDetailViewControllerTestApi(*page).tabMarker()->frame().x(), 10);
}

TEST_F(PlayerDetailTest, ThirdPhotoOpensTheViewerAtIndexTwoWithThePagesOwnLists) {
    auto page = open(memberRecord());
    ASSERT_TRUE(tap("相册"));
    settle();
    // Item 2 of section 0 is the third photo, with id 303.
    auto third = PlayerDetailViewControllerTestApi(*page).albumView()->cellForItem({0, 2});
    ASSERT_TRUE(third);
    tapView(third);
    settle();
    auto viewer = topScreenAs<PlayerPhoteosViewController>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(stack().lastChange()->animated, true);
    EXPECT_TRUE(viewer->hidesBottomBarWhenPushed());
    EXPECT_EQ(viewer->index(), 2);
    // Pointers are compared, so the viewer gets the page's own URL and id lists.
    EXPECT_EQ(viewer->photoArr(), PlayerDetailViewControllerTestApi(*page).lists().photoUrls);
    EXPECT_EQ(viewer->imgId(), PlayerDetailViewControllerTestApi(*page).lists().photoIds);
    ASSERT_EQ(viewer->photoArr()->size(), 5u);
    EXPECT_EQ(viewer->imgId()->at(2), "303");
}

TEST_F(PlayerDetailTest, PhotosWithoutAnIdOrAnAddressAreLeftOut) {
    Value record = memberRecord();
    Value imgs = record["imgs"];
    // Photo 2 loses its id and photo 4 its URL, and a string is appended. Only 301, 303 and 305
    // remain, so the cell at item 2 is photo-5.
    imgs.setAt(1, Value::dictionary({{"imgUrl", "/pictures/no-id.png"}}));
    imgs.setAt(3, Value::dictionary({{"imgId", 999}}));
    imgs.append(Value("not a photo"));
    record.set("imgs", imgs);
    auto page = open(record);
    ASSERT_TRUE(tap("相册"));
    settle();
    EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).albumView()->numberOfItems(0), 3);
    EXPECT_EQ(*PlayerDetailViewControllerTestApi(*page).lists().photoIds,
              (std::vector<std::string>{"301", "303", "305"}));

    tapView(PlayerDetailViewControllerTestApi(*page).albumView()->cellForItem({0, 2}));
    settle();
    auto viewer = topScreenAs<PlayerPhoteosViewController>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->photoArr()->at(viewer->index()), "/pictures/photo-5.png");
}

TEST_F(PlayerDetailTest, AFailedOrEmptyAnswerKeepsThePage) {
    auto page = open(memberRecord());
    // A dropped request, a code other than "1" with a message, and a body that is not JSON each
    // leave the title, the five album photos, the two game rows and the name line as they were.
    for (const char* answer : {"drop", R"({"code": "4004", "msg": "资源不存在"})", "not json"}) {
        SCOPED_TRACE(answer);
        if (std::string(answer) == "drop")
            service().drop("GET", "/v2/members/2001");
        else
            service().answer("GET", "/v2/members/2001", 200, answer);
        page->loadDataWithisRemove(false);
        settle();
        EXPECT_EQ(page->title(), "风行者");
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).lists().album.size(), 5u);
        EXPECT_EQ(PlayerDetailViewControllerTestApi(*page).gamesTable()->numberOfRows(0), 2);
        EXPECT_TRUE(expectText("风行者   男"));
    }
}

}  // namespace
