/*
 * Checks how the club detail page loads its record and lays it out. This covers the load request's
 * target encoding, the badges and stars, the photo strip shifting the sections below it, the
 * avatar count per screen width, empty and failed loads, the pull-to-refresh timing, and the
 * static image shrink helper. Most tests are tables whose cases each rebuild the harness with
 * TearDown and SetUp before opening the page.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Utils/Tools/PDHeaderRefreshView.h"
#include "platform/ui/Window.h"
#include "tests/app/clubs/ClubDetailsViewControllerTestApi.h"
#include "tests/app/clubs/HomeHarness.h"

namespace {

class ClubDetailTest : public HomeHarness {};

// Gives "" when either the view or its image is missing, so an absent badge and an empty one
// compare alike.
std::string imageName(const ImageViewPtr& view) {
    return view && view->image() ? view->image()->name() : "";
}

// Counts only direct ImageView subviews with corner radius 20, which is the mark these tests use
// for a member avatar.
int avatarCount(const ViewPtr& section) {
    int count = 0;
    for (const auto& sub : section->subviews())
        if (std::dynamic_pointer_cast<ImageView>(sub) && sub->cornerRadius() == 20)
            ++count;
    return count;
}

// The id becomes one percent-encoded path segment: "a/b?c" becomes a%2Fb%3Fc, and ".." becomes
// %2E%2E so it can't climb. The number 1024 prints like the string. Query parameters appear only
// when signed in.
TEST_F(ClubDetailTest, LoadSendsTheMemberOnlyWhenSignedInAndKeepsTheIdOneSegment) {
    struct Case {
        const char* name;
        bool signedIn;
        Value id;
        std::string target;
    };
    const Case cases[] = {
        {"signed in", true, "1024", "/v2/clubs/1024?userId=42&accessToken=tok"},
        {"signed out: no parameters at all", false, "1024", "/v2/clubs/1024"},
        {"a number id in its %@ form", false, 1024, "/v2/clubs/1024"},
        {"slash and question mark stay in the segment", false, "a/b?c", "/v2/clubs/a%2Fb%3Fc"},
        {"a dot segment cannot climb", false, "..", "/v2/clubs/%2E%2E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.signedIn)
            signIn();
        startWith(clubRecord());
        // Clearing after start leaves exactly the page's own load to inspect.
        service().clear();
        auto page = openClub(c.id);
        const auto sent = service().requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "GET");
        EXPECT_EQ(sent[0].target, c.target);
    }
}

TEST_F(ClubDetailTest, SignedOutPageShowsTheRecord) {
    auto page = startAndOpen(clubRecord());
    ASSERT_TRUE(ClubDetailsViewControllerTestApi(*page).scrollView());
    EXPECT_EQ(page->title(), "星辰电竞俱乐部");
    EXPECT_TRUE(expectText("上海市静安区南京西路1266号"));
    EXPECT_TRUE(expectText("上海老牌电竞俱乐部"));
    EXPECT_TRUE(expectText("俱乐部描述"));
    EXPECT_TRUE(expectText("俱乐部队员"));
    EXPECT_FALSE(ClubDetailsViewControllerTestApi(*page).followButton()->isSelected());
    // The scroll view sits below a 64 point bar and fills the rest of the 667 point height: 64 +
    // 603 = 667.
    EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).scrollView()->frame(),
              (Rect{0, 64, 375, 603}));
    EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).scrollView()->contentSize(),
              (Size{375, 675}));
    EXPECT_TRUE(UIScrollViewHeaderRefresh::pdHeaderRefreshView(
        *ClubDetailsViewControllerTestApi(*page).scrollView()));
}

// Approved "0" or 0 moves the top 500 badge to x 110, while approval absent or "1" leaves it at
// 165. Levels 2 to 5, as number or string, pick star_N; 0, 6 and absent show none. The badge frame
// stays 60 by 18 at y 50 even when it has no image.
TEST_F(ClubDetailTest, BadgesAndStarsFollowTheRecord) {
    struct Case {
        const char* name;
        Value approved;
        Value top500;
        Value level;
        std::string approvedImage;
        std::string top500Image;
        double top500X;
        std::string stars;
    };
    const Case cases[] = {
        {"not approved: top 500 takes the first slot", "0", "1", 2, "", "club_jlb500_1", 110,
         "star_2"},
        {"both badges side by side", "1", "1", 5, "club_renzheng2", "club_jlb500_1", 165, "star_5"},
        {"approval absent keeps the second slot", Value(), "1", "3", "", "club_jlb500_1", 165,
         "star_3"},
        {"number 1 reads as 1; no top 500", 1, "0", 0, "club_renzheng2", "", 165, ""},
        {"level 6 shows no stars", "1", Value(), 6, "club_renzheng2", "", 165, ""},
        {"level absent shows no stars", 0, Value(), Value(), "", "", 110, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Value record = clubRecord();
        record.set("approved", c.approved);
        record.set("top500", c.top500);
        record.set("level", c.level);
        auto page = startAndOpen(record);
        ASSERT_TRUE(ClubDetailsViewControllerTestApi(*page).headerView());
        EXPECT_EQ(imageName(ClubDetailsViewControllerTestApi(*page).approvedBadge()),
                  c.approvedImage);
        EXPECT_EQ(imageName(ClubDetailsViewControllerTestApi(*page).top500Badge()), c.top500Image);
        EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).top500Badge()->frame(),
                  (Rect{c.top500X, 50, 60, 18}));
        EXPECT_EQ(imageName(ClubDetailsViewControllerTestApi(*page).starView()), c.stars);
    }
}

// Three photos add a 110 tall strip at y 240, which pushes content to 360 and members to 480.
// Without photos there is no strip, and both sections move up by 120 (the strip plus a 10 point
// gap).
TEST_F(ClubDetailTest, PhotoStripOnlyWithPhotosAndTheSectionsBelowMove) {
    struct Case {
        int photos;
        bool strip;
        double contentY;
        double memberY;
    };
    const Case cases[] = {{3, true, 360, 480}, {0, false, 240, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos);
        TearDown();
        SetUp();
        Value record = clubRecord();
        record.set("imgs", photos(c.photos));
        auto page = startAndOpen(record);
        ASSERT_TRUE(ClubDetailsViewControllerTestApi(*page).contentSection());
        EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).photoStrip() != nullptr, c.strip);
        EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).contentSection()->frame(),
                  (Rect{0, c.contentY, 375, 110}));
        EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).memberSection()->frame(),
                  (Rect{0, c.memberY, 375, 100}));
        if (!c.strip)
            continue;
        auto strip = ClubDetailsViewControllerTestApi(*page).photoStrip();
        EXPECT_EQ(strip->frame(), (Rect{0, 240, 375, 110}));
        EXPECT_EQ(strip->contentSize(), (Size{300, 90}));
        EXPECT_TRUE(strip->alwaysBounceHorizontal());
        ASSERT_EQ(strip->subviews().size(), 3u);
        // The third thumbnail ends at 210 + 90 = 300, the strip's content width.
        EXPECT_EQ(strip->subviews()[2]->frame(), (Rect{210, 10, 90, 90}));
    }
}

TEST_F(ClubDetailTest, AvatarsFitTheScreenWidth) {
    struct Case {
        double width;
        int avatars;
    };
    // The record has 8 members, so the width caps the avatars: 5 at 320, and 7 at both 375 and
    // 414.
    const Case cases[] = {{320, 5}, {375, 7}, {414, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        TearDown();
        SetUp();
        // Set before the page opens, so the first layout uses this width.
        Window::setScreenSize({c.width, 667});
        auto page = startAndOpen(clubRecord());
        ASSERT_TRUE(ClubDetailsViewControllerTestApi(*page).memberSection());
        EXPECT_EQ(avatarCount(ClubDetailsViewControllerTestApi(*page).memberSection()), c.avatars);
        EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).memberSection()->frame().width(),
                  c.width);
    }
}

// A null record still builds the scroll view. The title is empty, there is no strip so content
// sits at 240, there are no avatars, and the club image falls back to "icon".
TEST_F(ClubDetailTest, AnAnswerWithoutDataBuildsAnEmptyPage) {
    auto page = startAndOpen(Value());
    ASSERT_TRUE(ClubDetailsViewControllerTestApi(*page).scrollView());
    EXPECT_EQ(page->title(), "");
    EXPECT_FALSE(ClubDetailsViewControllerTestApi(*page).photoStrip());
    EXPECT_EQ(avatarCount(ClubDetailsViewControllerTestApi(*page).memberSection()), 0);
    EXPECT_EQ(imageName(ClubDetailsViewControllerTestApi(*page).clubImageView()), "icon");
    EXPECT_EQ(ClubDetailsViewControllerTestApi(*page).contentSection()->frame().y(), 240);
}

// Both a 500 and a dropped connection leave only the grey background: no subviews, no bar buttons,
// no title and no toast.
TEST_F(ClubDetailTest, AFailedLoadLeavesThePageEmpty) {
    struct Case {
        const char* name;
        bool dropped;
    };
    for (const auto& c : {Case{"server error", false}, Case{"connection dropped", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The club endpoint is not scripted by start; each case scripts its own failure below.
        start("off");
        if (c.dropped)
            service().drop("GET", "/v2/clubs/1024");
        else
            service().answer("GET", "/v2/clubs/1024", 500, "{}");
        auto page = openClub();
        EXPECT_EQ(service().requests("GET", "/v2/clubs/1024").size(), 1u);
        EXPECT_FALSE(ClubDetailsViewControllerTestApi(*page).scrollView());
        EXPECT_EQ(page->title(), "");
        EXPECT_TRUE(page->navigationItem().rightBarButtonItems().empty());
        EXPECT_EQ(page->view()->subviews().size(), 0u);
        EXPECT_EQ(page->view()->backgroundColor(), Color::rgb(248, 248, 248));
        EXPECT_TRUE(toasts().empty());
    }
}

// Dragging 100 past an 80 point header starts the refresh. The inset stays at 80 with the
// animation playing at 2.9 s, and both are gone by 3.4 s. No request is sent.
TEST_F(ClubDetailTest, PullingPastTheHeaderPlaysForThreeSecondsWithoutARequest) {
    auto page = startAndOpen(clubRecord());
    auto header = UIScrollViewHeaderRefresh::pdHeaderRefreshView(
        *ClubDetailsViewControllerTestApi(*page).scrollView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->refreshViewHeight(), 80);
    service().clear();
    auto scroll = ClubDetailsViewControllerTestApi(*page).scrollView();
    scroll->beginDragging();
    scroll->dragBy(0, 100);
    scroll->endDragging();
    advance(1);
    EXPECT_TRUE(header->hasGradientLayer()) << "the refresh animation plays";
    EXPECT_EQ(scroll->contentInset().top, 80) << "the header stays open";
    advance(1.9);
    EXPECT_TRUE(header->hasGradientLayer()) << "still playing just before 3 s";
    advance(0.5);
    settle();
    EXPECT_FALSE(header->hasGradientLayer());
    EXPECT_LT(scroll->contentInset().top, 1) << "closed";
    EXPECT_TRUE(service().requests().empty()) << "nothing is reloaded";
}

// Shrinking at 0.5 keeps the point size but renders at scale 1, so pixel width equals point width.
// Only pixels with x and y below 10 may be non-transparent, and a null source gives null.
TEST_F(ClubDetailTest, ShrunkImageKeepsItsPointSizeAtOnePixelPerPoint) {
    start("off");
    const ImagePtr source = Image::named("club_share");
    ASSERT_TRUE(source);
    ASSERT_EQ(source->scale(), 2);
    const ImagePtr shrunk = ClubDetailsViewController::imageCompressWithSimple(source, 0.5f);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->size(), source->size());
    EXPECT_EQ(shrunk->pixelWidth(), static_cast<int>(source->size().width));
    EXPECT_EQ(shrunk->scale(), 1);
    // Only the top-left quarter holds the drawing; the rest is transparent.
    cairo_surface_t* surface = shrunk->surface();
    // Flushing first makes pending drawing visible before the raw data is read directly.
    cairo_surface_flush(surface);
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int opaqueInside = 0;
    int opaqueOutside = 0;
    for (int y = 0; y < shrunk->pixelHeight(); ++y) {
        for (int x = 0; x < shrunk->pixelWidth(); ++x) {
            // The surface is read as cairo ARGB32, where alpha is the top byte of each 32-bit
            // word; any nonzero alpha counts as opaque.
            const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            const bool opaque = (pixel >> 24) != 0;
            const bool inside = x < 10 && y < 10;
            (inside ? opaqueInside : opaqueOutside) += opaque;
        }
    }
    EXPECT_GT(opaqueInside, 5);
    EXPECT_EQ(opaqueOutside, 0);
    EXPECT_FALSE(ClubDetailsViewController::imageCompressWithSimple(nullptr, 0.9f));
}

}  // namespace
