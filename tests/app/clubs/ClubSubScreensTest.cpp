/*
 * Covers the screens opened from the club page: the photo strip and viewer, the map, the member
 * grid, the description text, and the empty events and activities screens. Each test opens the
 * club page through HomeHarness with a record it builds, taps a text or view, settles, and reads
 * the new top screen through its test API. Geometry is checked against a 375 by 667 window with a
 * 64-point bar at the top. Requests recorded by the fake service show what was fetched and when.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "clubs/ClubActiveViewController.h"
#include "clubs/ClubContentViewController.h"
#include "clubs/ClubEventViewController.h"
#include "clubs/ClubImgViewController.h"
#include "clubs/ClubMembersViewController.h"
#include "clubs/PlaceViewController.h"
#include "platform/ui/Window.h"
#include "social/PlayerDetailViewController.h"
#include "tests/app/clubs/ClubActiveViewControllerTestApi.h"
#include "tests/app/clubs/ClubContentViewControllerTestApi.h"
#include "tests/app/clubs/ClubDetailsViewControllerTestApi.h"
#include "tests/app/clubs/ClubEventViewControllerTestApi.h"
#include "tests/app/clubs/ClubImgViewControllerTestApi.h"
#include "tests/app/clubs/ClubMembersViewControllerTestApi.h"
#include "tests/app/clubs/HomeHarness.h"
#include "tests/app/clubs/PlaceViewControllerTestApi.h"
#include "tests/support/CollectionViewChecker.h"

namespace {

class ClubSubScreensTest : public HomeHarness {
protected:
    // Opens the club page with the record and taps the text that leads on.
    template <typename Screen>
    std::shared_ptr<Screen> openFromPage(const Value& record, const std::string& text) {
        // dump() is printed only when the tap fails, showing what was on screen.
        startAndOpen(record);
        EXPECT_TRUE(tap(text)) << dump();
        settle();
        return topScreenAs<Screen>();
    }
    // The push is not animated, and settle() lets the screen load before the caller checks it.
    template <typename Screen>
    std::shared_ptr<Screen> pushOnHome(std::shared_ptr<Screen> screen) {
        homeStack().pushViewController(screen, false);
        settle();
        return screen;
    }
};

// Fifty photos of 100 points each give a 5000-point-wide strip. Only the photos near the visible
// part exist as buttons, and only those request their thumbnails.
TEST_F(ClubSubScreensTest, ThePhotoStripBuildsAndLoadsOnlyThePhotosNearTheScreen) {
    Value imgs = Value::array();
    for (int i = 0; i < 50; ++i)
        imgs.append(Value::dictionary(
            {{"thumbnailUrl", service().url("/thumbs/" + std::to_string(i) + ".png")},
             {"imgUrl", "photo-" + std::to_string(i)}}));
    Value record = clubRecord();
    record.set("imgs", imgs);
    auto page = startAndOpen(record);
    auto strip = ClubDetailsViewControllerTestApi(*page).photoStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->contentSize(), (Size{5000, 90}));
    const auto shownPhotos = [&] {
        std::set<int> tags;
        for (const auto& button : strip->subviews()) {
            // A photo button is placed by its tag, so photo 20 sits at x = 2010.
            EXPECT_EQ(button->frame(), (Rect{100.0 * button->tag() + 10, 10, 90, 90}));
            tags.insert(button->tag());
        }
        return tags;
    };
    const auto thumbnailsAsked = [&] {
        std::set<std::string> paths;
        for (const auto& request : service().requests())
            if (request.path.starts_with("/thumbs/"))
                paths.insert(request.path);
        return paths;
    };
    // The screen shows photos 0 to 3; three more are built ahead.
    EXPECT_EQ(shownPhotos(), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // The seven built photos have each asked for their thumbnail once.
    EXPECT_EQ(thumbnailsAsked().size(), 7u);

    // At offset 2000 photos 20 to 23 are visible across 2000 to 2375. Three more are built on each
    // side, giving 17 to 26.
    strip->setContentOffset({2000, 0});
    settle();
    EXPECT_EQ(shownPhotos(), (std::set<int>{17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    // 7 earlier thumbnails plus the 10 for photos 17 to 26, which share none with them.
    EXPECT_EQ(thumbnailsAsked().size(), 17u);
    EXPECT_TRUE(thumbnailsAsked().contains("/thumbs/26.png"));

    strip->setContentOffset({0, 0});
    settle();
    // Returning to the start rebuilds seven buttons but asks for no thumbnail again.
    EXPECT_EQ(shownPhotos().size(), 7u);
    EXPECT_EQ(thumbnailsAsked().size(), 17u);

    // The tap goes to the button tagged 20 right after scrolling, and the viewer opens on that
    // same index.
    strip->setContentOffset({2000, 0});
    ViewPtr twentieth;
    for (const auto& button : strip->subviews())
        if (button->tag() == 20)
            twentieth = button;
    ASSERT_TRUE(twentieth);
    tapView(*this, twentieth);
    settle();
    auto viewer = topScreenAs<ClubImgViewController>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentPage(), 20);
}

// The viewer opens on the tapped photo's index with a 1-based counter, for example index 2 shows
// "3/5". Page changes only take effect past a swipe threshold.
TEST_F(ClubSubScreensTest, ThePhotoViewerOpensOnTheTappedPhotoAndPagesOneByOne) {
    Value record = clubRecord();
    record.set("imgs", photos(5));
    auto page = startAndOpen(record);
    tapView(*this, ClubDetailsViewControllerTestApi(*page).photoStrip()->subviews()[2]);
    settle();
    auto viewer = topScreenAs<ClubImgViewController>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->title(), "图片详情");
    EXPECT_EQ(viewer->currentPage(), 2);
    EXPECT_TRUE(expectText("3/5"));
    EXPECT_FALSE(findText("2/5")) << "one page at a time";
    auto photo = std::dynamic_pointer_cast<ImageView>(
        ClubImgViewControllerTestApi(*viewer).pagingView()->subviews()[4]);
    ASSERT_TRUE(photo);
    // The viewer shows the full "imgUrl" rather than the thumbnail.
    EXPECT_EQ(photo->imageUrl(), "photo-3");
    EXPECT_EQ(photo->contentMode(), ContentMode::ScaleAspectFit);

    const double width = Window::screenSize().width;
    auto pager = ClubImgViewControllerTestApi(*viewer).pagingView();
    // A drag of 60% of the screen width to the left moves one page on.
    pager->beginDragging();
    pager->dragBy(-width * 0.6, 0);
    pager->endDragging();
    settle();
    EXPECT_EQ(viewer->currentPage(), 3);
    EXPECT_TRUE(expectText("4/5"));
    // A drag of 30% of the width back does not pass the threshold.
    pager->beginDragging();
    pager->dragBy(width * 0.3, 0);
    pager->endDragging();
    settle();
    EXPECT_EQ(viewer->currentPage(), 3) << "a short swipe springs back";

    tapView(*this, findText("4/5"));
    EXPECT_EQ(topScreen(), viewer) << "no other control";
}

// The map centres on the club's coordinates with a 0.5-degree span and opens the callout for the
// club's name.
TEST_F(ClubSubScreensTest, TheMapCentresOnTheClubWithItsNameInTheOpenCallout) {
    auto place = openFromPage<PlaceViewController>(clubRecord(), "上海市静安区南京西路1266号");
    ASSERT_TRUE(place);
    auto map = PlaceViewControllerTestApi(*place).mapView();
    ASSERT_TRUE(map);
    const CoordinateRegion region = map->region();
    EXPECT_EQ(region.center.latitude, static_cast<double>(31.228911f)) << "read as a float";
    EXPECT_EQ(region.center.longitude, static_cast<double>(121.452716f));
    EXPECT_EQ(region.span, (CoordinateSpan{0.5, 0.5}));
    // 667 - 64 = 603, the height left below the top bar.
    EXPECT_EQ(map->frame(), (Rect{0, 0, 375, 667 - 64}));
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0]->title(), "星辰电竞俱乐部");
    EXPECT_TRUE(map->selectedAnnotations()[0]->subtitle().empty());
    EXPECT_TRUE(expectText("星辰电竞俱乐部")) << "the callout shows the name at once";
    EXPECT_FALSE(findText("上海市静安区南京西路1266号")) << "the address is not shown";
}

// Each text is read by its leading number, so leading spaces are skipped, trailing letters are
// ignored, and text with no number gives 0. The values are exact in a float, so they compare equal
// after float reading.
TEST_F(ClubSubScreensTest, CoordinateTextsReadTheirLeadingNumberOrZero) {
    start("off");
    struct Case {
        std::string lat, lon;
        double latitude, longitude;
    };
    const Case cases[] = {
        {"31.5", "121.25", 31.5, 121.25},
        {" 30.25abc", "-0.5", 30.25, -0.5},
        {"北纬", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lat + " / " + c.lon);
        auto place = std::make_shared<PlaceViewController>();
        place->setLat(c.lat);
        place->setLon(c.lon);
        place->setName("俱乐部");
        pushOnHome(place);
        EXPECT_EQ(PlaceViewControllerTestApi(*place).mapView()->region().center,
                  (Location{c.latitude, c.longitude}));
        EXPECT_EQ(PlaceViewControllerTestApi(*place).annotation()->coordinate(),
                  (Location{c.latitude, c.longitude}));
        homeStack().popViewController(false);
        settle();
    }
}

// Grid items are built only from dictionary elements. A text id is kept as it is and a null id
// becomes an empty string, each handed on to the player screen.
TEST_F(ClubSubScreensTest, TheMemberGridShowsEveryMemberAndOpensThePlayerById) {
    Value record = clubRecord();
    Value people = members(8);
    people.setAt(1, Value::dictionary({{"memberId", "abc-7"}, {"memberNickname", "文本号"}}));
    people.append(Value("not a member"));
    people.append(Value::dictionary({{"memberNickname", "无号"}, {"memberId", Value::null()}}));
    record.set("members", people);
    auto grid = openFromPage<ClubMembersViewController>(record, "俱乐部队员");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->title(), "俱乐部成员");
    auto collection = ClubMembersViewControllerTestApi(*grid).collectionView();
    ASSERT_TRUE(collection);
    // members(8) gives eight, the plain text adds none, and the null-id dictionary adds one, so 9
    // items.
    EXPECT_EQ(collection->numberOfItems(0), 9) << "the element that is no record makes no item";
    EXPECT_EQ(collection->frame(), (Rect{0, 0, 375, 667 - 64})) << "ends at the screen's bottom";
    window()->layoutTree();
    // Three 90 by 110 items fit across with 15-point edges: x = 15, 142.5, 270. Rows step by 120,
    // so item 3 starts the second row at y = 135.
    EXPECT_EQ(collection->frameForItem({0, 0}), (Rect{15, 15, 90, 110}));
    EXPECT_EQ(collection->frameForItem({0, 1}), (Rect{142.5, 15, 90, 110}));
    EXPECT_EQ(collection->frameForItem({0, 3}), (Rect{15, 135, 90, 110}));
    for (const char* nickname : {"队员0", "文本号", "队员7", "无号"})
        EXPECT_TRUE(expectText(nickname));
    EXPECT_TRUE(checkCollectionDataSource(*collection));

    struct Case {
        int item;
        std::string member;
    };
    // Item 8 is the null-id member and opens the player with an empty id.
    const Case cases[] = {{0, "500"}, {1, "abc-7"}, {8, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Scrolling first makes sure the item's cell exists before it is tapped.
        collection->scrollToItem({0, c.item});
        window()->layoutTree();
        tapView(*this, collection->cellForItem({0, c.item}));
        settle();
        auto player = topScreenAs<PlayerDetailViewController>();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->member(), c.member);
        // For the empty id the request goes to "/v2/members/".
        EXPECT_FALSE(service().requests("GET", "/v2/members/" + c.member).empty())
            << "the page asks for the member it was given";
        EXPECT_FALSE(player->hidesBottomBarWhenPushed()) << "the flag is not set";
        ASSERT_TRUE(back());
        settle();
        ASSERT_EQ(topScreen(), grid);
    }
}

// More than sixty lines overflow the text view, which must scroll so its last line can be brought
// above the screen's bottom.
TEST_F(ClubSubScreensTest, ALongDescriptionScrollsToItsLastLine) {
    Value record = clubRecord();
    std::string content = "俱乐部简介第一行";
    for (int i = 2; i <= 60; ++i)
        content += "\n第" + std::to_string(i) + "行";
    content += "\n最后一行";
    record.set("content", content);
    startAndOpen(record);
    tap("俱乐部描述");
    settle();
    auto screen = topScreenAs<ClubContentViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "俱乐部介绍");
    auto text = ClubContentViewControllerTestApi(*screen).textView();
    EXPECT_EQ(text->text(), content);
    EXPECT_FALSE(text->isEditable());
    EXPECT_EQ(text->font(), Font::system(15));
    EXPECT_EQ(text->textColor(), Color::gray()) << "the platform's grey";
    window()->layoutTree();
    // Inset 10 on the left, right and top below the 64-point bar, with a height that reaches y =
    // 667.
    EXPECT_EQ(text->frameInWindow(), (Rect{10, 64 + 10, 375 - 20, 667 - 64 - 10}))
        << "ends at the bottom of the screen";

    text->setContentOffset(text->maxContentOffset());
    const double lastLineBottom = text->contentSize().height - text->textContainerInset().bottom;
    // The last line's bottom in window space is the frame top plus the text height without the
    // bottom inset, minus the scroll offset.
    EXPECT_LE(text->frameInWindow().y() + lastLineBottom - text->contentOffset().y, 667)
        << "the last line can be brought onto the screen";
}

// Both screens show a centred half-width picture at once and send no request, so the request count
// stays the same.
TEST_F(ClubSubScreensTest, EventsAndActivitiesShowTheEmptyPictureWithoutARequest) {
    startAndOpen(clubRecord());
    const std::size_t requests = service().requests().size();
    struct Case {
        std::string tapText;
        std::string title;
    };
    for (const auto& c : {Case{"赛事", "俱乐部赛事"}, Case{"活动", "俱乐部活动"}}) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(tap(c.tapText));
        settle();
        auto top = topScreen();
        EXPECT_EQ(top->title(), c.title);
        ImageViewPtr picture;
        if (auto events = std::dynamic_pointer_cast<ClubEventViewController>(top))
            picture = ClubEventViewControllerTestApi(*events).placeholder();
        if (auto activities = std::dynamic_pointer_cast<ClubActiveViewController>(top))
            picture = ClubActiveViewControllerTestApi(*activities).placeholder();
        ASSERT_TRUE(picture);
        // On a 375-point window the picture is 187.5 points square at (93.75, 93.75).
        EXPECT_EQ(picture->frame(), (Rect{375.0 / 4, 375.0 / 4, 375.0 / 2, 375.0 / 2}));
        EXPECT_EQ(picture->image()->name(), "empty_event");
        EXPECT_EQ(picture->contentMode(), ContentMode::ScaleAspectFit);
        ASSERT_TRUE(back());
        settle();
    }
    EXPECT_EQ(service().requests().size(), requests);
}

}  // namespace
