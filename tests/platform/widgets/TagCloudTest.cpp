/*
 * Checks that the tag cloud lays its buttons out over a sphere inside its square, and that a
 * run-loop timer turns them in fixed steps while the cloud is in a window. Depth sets each tag's
 * scale, alpha and subview order, and so which tag a tap reaches. Helpers build numbered buttons
 * that record their taps and collect tag centres in tag order. The fixture puts a cloud in the key
 * window and moves the main run loop's clock forward. The last tests count frame requests and
 * redrawn tag pictures, and paint the window at 2x to compare the pixels where names cross.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/TagCloud.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Titles are a shared prefix plus the index, so they are all distinct. When tapped is given, each
// button's TouchUpInside appends its own title to it; the lambda holds the raw pointer, so the
// vector must outlive any tap.
std::vector<ButtonPtr> nameButtons(int count, std::vector<std::string>* tapped = nullptr) {
    std::vector<ButtonPtr> buttons;
    for (int i = 0; i < count; ++i) {
        auto button = make<Button>(Rect{0, 0, 120, 20}, ButtonType::System);
        const std::string name = "省" + std::to_string(i);
        button->setTitle(name);
        if (tapped)
            button->addTarget(ControlEvent::TouchUpInside,
                              [tapped, name] { tapped->push_back(name); });
        buttons.push_back(button);
    }
    return buttons;
}

// Centres come in the order of cloud.tags(), so two clouds built from the same tag count compare
// element by element.
std::vector<Point> centres(const TagCloud& cloud) {
    std::vector<Point> out;
    for (const auto& tag : cloud.tags())
        out.push_back(tag->center());
    return out;
}

class TagCloudTest : public UiTest {
protected:
    // Every cloud made here records into the fixture's single tapped vector.
    TagCloudPtr cloudInWindow(int tags = 34) {
        auto cloud = make<TagCloud>(Rect{0, 100, 375, 375});
        cloud->setTags(nameButtons(tags, &tapped));
        keyWindow()->addSubview(cloud);
        return cloud;
    }
    // Timers falling due within the span fire, and that is the only thing that moves the rotation
    // forward.
    void advance(double seconds) { RunLoop::main().advance(seconds); }
    std::vector<std::string> tapped;
};

// This cloud never enters a window, yet isRotating is already true once setTags returns.
TEST_F(TagCloudTest, TagsBecomeSubviewsSpreadInsideTheCloud) {
    auto cloud = make<TagCloud>(Rect{0, 100, 375, 375});
    auto buttons = nameButtons(34);
    cloud->setTags(buttons);

    EXPECT_TRUE(cloud->isRotating());
    ASSERT_EQ(cloud->tags().size(), 34u);
    double left = 375, right = 0, top = 375, bottom = 0;
    for (const auto& tag : buttons) {
        EXPECT_EQ(tag->superview(), cloud.get());
        // The painted name, scaled about its centre, stays inside the square.
        const double halfWidth = tag->frame().width() / 2 * tag->transform().scaleX;
        EXPECT_GE(tag->center().x - halfWidth, 0) << tag->currentTitle();
        EXPECT_LE(tag->center().x + halfWidth, 375) << tag->currentTitle();
        left = std::min(left, tag->center().x);
        right = std::max(right, tag->center().x);
        top = std::min(top, tag->center().y);
        bottom = std::max(bottom, tag->center().y);
    }
    // The whole sphere is used.
    EXPECT_GT(right - left, 200);
    EXPECT_GT(bottom - top, 200);
}

TEST_F(TagCloudTest, NearerTagsAreLargerClearerAndInFront) {
    auto cloud = cloudInWindow();
    advance(0.5);
    const auto& tags = cloud->tags();
    auto indexOf = [&](const ButtonPtr& tag) {
        const auto& subviews = cloud->subviews();
        return std::find(subviews.begin(), subviews.end(), tag) - subviews.begin();
    };
    for (const auto& a : tags) {
        for (const auto& b : tags) {
            // Tags are placed again once they move a device pixel: depths a few
            // hundredths apart may still stand as they last were.
            if (cloud->depthOfTag(*a) <= cloud->depthOfTag(*b) + 0.05)
                continue;
            // For each pair where a is clearly nearer (larger depth), a must be scaled larger, be
            // more opaque and come later among the subviews, so that it is drawn over b.
            EXPECT_GT(a->transform().scaleX, b->transform().scaleX);
            EXPECT_GT(a->alpha(), b->alpha());
            EXPECT_GT(indexOf(a), indexOf(b));
        }
    }
}

// The number of steps depends only on the total time elapsed, not on how the clock is split. Two
// identical clouds stay equal, and a third advanced 0.49 then 0.52 (1.01 in all) must match the
// first after a single 1.01.
TEST_F(TagCloudTest, RotationStepsAreTheSameWhateverTheClockSteps) {
    auto first = cloudInWindow();
    auto second = cloudInWindow();
    const auto start = centres(*first);
    ASSERT_EQ(start, centres(*second));

    advance(1.01);  // 30 steps; well clear of a step's due time
    const auto afterOneSecond = centres(*first);
    EXPECT_NE(afterOneSecond, start);
    EXPECT_EQ(afterOneSecond, centres(*second));

    // A fresh cloud stepped in two parts ends where one step of the clock took the first.
    auto third = make<TagCloud>(Rect{0, 100, 375, 375});
    third->setTags(nameButtons(34));
    keyWindow()->addSubview(third);
    // afterOneSecond is a copy, so the first two clouds can leave the window without changing the
    // reference positions.
    first->removeFromSuperview();
    second->removeFromSuperview();
    advance(0.49);
    advance(0.52);
    const auto thirdCentres = centres(*third);
    ASSERT_EQ(thirdCentres.size(), afterOneSecond.size());
    for (std::size_t i = 0; i < thirdCentres.size(); ++i) {
        EXPECT_NEAR(thirdCentres[i].x, afterOneSecond[i].x, 1e-6);
        EXPECT_NEAR(thirdCentres[i].y, afterOneSecond[i].y, 1e-6);
    }
}

// timerStop removes the run-loop timer (count 0) and holds the centres still for 2 seconds. Two
// timerStart calls leave exactly one timer.
TEST_F(TagCloudTest, StopFreezesTheTagsAndStartTurnsThemOnAgain) {
    auto cloud = cloudInWindow();
    advance(0.2);
    cloud->timerStop();
    EXPECT_FALSE(cloud->isRotating());
    const auto stopped = centres(*cloud);
    advance(2);
    EXPECT_EQ(centres(*cloud), stopped);
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);

    cloud->timerStart();
    cloud->timerStart();  // twice is once
    EXPECT_EQ(RunLoop::main().timerCount(), 1u);
    advance(0.2);
    EXPECT_NE(centres(*cloud), stopped);
}

// Outside any window the cloud reports rotating but does not move. Through a parent view placed in
// the window it turns. Taking the parent away drops the timer, and putting it back restores the
// timer at once, before any clock advance.
TEST_F(TagCloudTest, ItRestsOutOfTheWindowAndGoesOnWhenBack) {
    auto cloud = make<TagCloud>(Rect{0, 100, 375, 375});
    cloud->setTags(nameButtons(10));
    const auto before = centres(*cloud);
    advance(1);
    EXPECT_EQ(centres(*cloud), before);
    EXPECT_TRUE(cloud->isRotating());

    auto screen = View::create(Rect{0, 0, 375, 667});
    screen->addSubview(cloud);
    keyWindow()->addSubview(screen);
    advance(0.5);
    EXPECT_NE(centres(*cloud), before);

    screen->removeFromSuperview();  // a screen pushed over it
    advance(0.1);
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
    keyWindow()->addSubview(screen);
    EXPECT_EQ(RunLoop::main().timerCount(), 1u);

    // Gone for good: its timer goes with it.
    screen->removeFromSuperview();
    cloud.reset();
    screen.reset();
    EXPECT_EQ(RunLoop::main().timerCount(), 0u);
}

// The last subview is drawn in front, so a tap at the centre of its window frame must reach it,
// not the farther tags overlapping it. Only its title may be recorded.
TEST_F(TagCloudTest, ATapReachesTheFrontTagUnderTheFinger) {
    auto cloud = cloudInWindow();
    advance(0.3);
    cloud->timerStop();  // as the choosers do while a tapped name grows
    // The cast holds because setTags puts only the tag buttons into subviews, as
    // NewTagsReplaceTheOldOnes checks.
    const ButtonPtr front = std::static_pointer_cast<Button>(cloud->subviews().back());
    const Rect frame = front->frameInWindow();
    keyWindow()->tapAt({frame.midX(), frame.midY()});
    EXPECT_EQ(tapped, std::vector<std::string>{front->currentTitle()});
}

// setTags detaches every old tag (superview null) and leaves exactly the new ones as subviews. An
// empty list leaves none, and the timer must still run without harm.
TEST_F(TagCloudTest, NewTagsReplaceTheOldOnes) {
    auto cloud = cloudInWindow(5);
    const auto old = cloud->tags();
    cloud->setTags(nameButtons(3));
    EXPECT_EQ(cloud->tags().size(), 3u);
    EXPECT_EQ(cloud->subviews().size(), 3u);
    for (const auto& tag : old)
        EXPECT_EQ(tag->superview(), nullptr);
    cloud->setTags({});
    EXPECT_TRUE(cloud->subviews().empty());
    advance(0.5);  // nothing to turn, nothing breaks
}

TEST_F(TagCloudTest, AWheelTurnsTheFrontTheWayItMoves) {
    auto cloud = cloudInWindow();
    cloud->timerStop();
    const ButtonPtr front = std::static_pointer_cast<Button>(cloud->subviews().back());
    const double x = front->center().x;
    // scrollBy reports that it handled the wheel. With the timer stopped, only the wheel can move
    // the front tag, and a positive x delta must move it right.
    EXPECT_TRUE(cloud->scrollBy(40, 0));
    EXPECT_GT(front->center().x, x);
}

// A step asks the window for a frame only when a tag's painted rectangle moved or
// resized by a device pixel; a stopped cloud asks for none.
TEST_F(TagCloudTest, ItAsksForAFrameOnlyWhenATagMovesAPixel) {
    // A small cloud with one small name: it drifts a pixel every few steps.
    auto cloud = make<TagCloud>(Rect{0, 100, 40, 40});
    auto tags = nameButtons(1);
    tags[0]->setFrame({0, 0, 10, 4});
    cloud->setTags(tags);
    keyWindow()->addSubview(cloud);
    keyWindow()->layoutTree();
    // The defaulted == compares both centres and scales, so any move or resize counts as a change.
    struct Look {
        std::vector<Point> centres;
        std::vector<double> scales;
        bool operator==(const Look&) const = default;
    };
    const auto lookOf = [&cloud] {
        Look look;
        for (const auto& tag : cloud->tags()) {
            look.centres.push_back(tag->center());
            look.scales.push_back(tag->transform().scaleX);
        }
        return look;
    };
    int steps = 0, frames = 0;
    // Each of the 90 steps clears the flag and advances exactly one step interval. A frame request
    // must come with a changed look, and no request with none. Fewer than 45 frames shows that
    // most steps ask for nothing.
    for (int i = 0; i < 90; ++i) {
        keyWindow()->setNeedsDisplayFlag(false);
        const Look before = lookOf();
        advance(TagCloud::kStepInterval);
        ++steps;
        if (keyWindow()->needsDisplay()) {
            ++frames;
            EXPECT_NE(lookOf(), before) << "a frame for nothing at step " << i;
        } else {
            EXPECT_EQ(lookOf(), before);
        }
    }
    EXPECT_GT(frames, 0) << "it still turns";
    EXPECT_LT(frames, steps / 2) << "it asked for a frame at each of " << frames << " steps";

    cloud->timerStop();
    keyWindow()->setNeedsDisplayFlag(false);
    advance(3);
    EXPECT_FALSE(keyWindow()->needsDisplay()) << "still, it asks for nothing";
}

// The cloud paints each tag from a picture it keeps: turning lays out no text, a
// changed look (title, pressed state) draws that tag's picture again.
TEST_F(TagCloudTest, EachTagIsPaintedFromAPictureKeptUntilItsLookChanges) {
    // 12 tags painted 30 times at scale 2 must draw only 12 pictures. A new title on one tag and
    // the highlighted state on another each add one picture, and an unchanged repaint adds none.
    // Each surface Painter::paint returns is destroyed by the caller.
    auto cloud = cloudInWindow(12);
    for (int frame = 0; frame < 30; ++frame) {
        advance(TagCloud::kStepInterval);
        cairo_surface_destroy(Painter::paint(*keyWindow(), 2));
    }
    EXPECT_EQ(cloud->picturesDrawn(), 12) << "one picture a tag, however many frames";

    cloud->tags()[3]->setTitle("新名字");
    cairo_surface_destroy(Painter::paint(*keyWindow(), 2));
    EXPECT_EQ(cloud->picturesDrawn(), 13);
    cloud->tags()[5]->setHighlighted(true);
    cairo_surface_destroy(Painter::paint(*keyWindow(), 2));
    EXPECT_EQ(cloud->picturesDrawn(), 14);
    cairo_surface_destroy(Painter::paint(*keyWindow(), 2));
    EXPECT_EQ(cloud->picturesDrawn(), 14);
}

// The pixels inside a rectangle (window points) of the window painted at 2x.
std::vector<std::uint32_t> pixelsIn(Window& window, const Rect& area) {
    // At 2x, window points double into pixel coordinates, truncated: minX 10.3 gives pixel column
    // 20. The flush writes out pending drawing before the raw data is read. Rows advance by
    // stride, and each pixel is read as one 32-bit word.
    cairo_surface_t* surface = Painter::paint(window, 2);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint32_t> out;
    for (int y = static_cast<int>(area.minY() * 2); y < static_cast<int>(area.maxY() * 2); ++y) {
        for (int x = static_cast<int>(area.minX() * 2); x < static_cast<int>(area.maxX() * 2); ++x)
            out.push_back(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4));
    }
    cairo_surface_destroy(surface);
    return out;
}

// Compares the three low bytes of each pixel (shifts 0, 8, 16), skips the top byte, and stops at
// the shorter vector. Example: 0x00FF8040 against 0x00F08050 gives 16, 0 and 15, so the result is
// 16.
int largestChannelDifference(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            const int x = static_cast<int>((a[i] >> shift) & 0xFF);
            const int y = static_cast<int>((b[i] >> shift) & 0xFF);
            largest = std::max(largest, std::abs(x - y));
        }
    }
    return largest;
}

// Where a tag's name is painted, in window points.
Rect paintedName(const Button& tag) {
    // Offsets the title rect from the frame centre and scales it about that centre by scaleX.
    // Example: a 120x20 frame centred at (100, 200) with the title at x 40, width 40, at scale 0.5
    // gives x = 100 + (40 - 60) * 0.5 = 90, width 20.
    const Rect frame = tag.frameInWindow();
    const Rect title = tag.titleRect();
    const double scale = tag.transform().scaleX;
    const Point centre{frame.midX(), frame.midY()};
    return {centre.x + (title.x() - frame.width() / 2) * scale,
            centre.y + (title.y() - frame.height() / 2) * scale, title.width() * scale,
            title.height() * scale};
}

// Where two names cross, the nearer one is painted whole over the farther one,
// which does not show through between its letters (the provinces of the place
// chooser: 甘肃 passes in front of 青海 as the cloud starts).
TEST_F(TagCloudTest, ANearerNameHidesTheNamesBehindIt) {
    const std::vector<std::string> provinces = {
        "北京", "天津", "河北", "山西", "内蒙古", "辽宁", "吉林", "黑龙江", "上海",
        "江苏", "浙江", "安徽", "福建", "江西",   "山东", "河南", "湖北",   "湖南",
        "广东", "广西", "海南", "重庆", "四川",   "贵州", "云南", "西藏",   "陕西",
        "甘肃", "青海", "宁夏", "新疆", "香港",   "澳门", "台湾"};
    std::vector<ButtonPtr> tags;
    for (const auto& name : provinces) {
        auto button = make<Button>(Rect{0, 0, 120, 20}, ButtonType::System);
        button->setTitle(name);
        // Dark titles on the white background set below make one name's letters over another show
        // up as channel differences.
        button->setTitleColor(Color::darkGray());
        button->setTitleFont(Font::system(15));
        tags.push_back(button);
    }
    auto cloud = make<TagCloud>(Rect{0, 100, 375, 375});
    cloud->setTags(tags);
    cloud->setBackgroundColor(Color::white());
    keyWindow()->addSubview(cloud);
    // Stopping and laying out keeps depths and frames fixed across the many paints that follow.
    cloud->timerStop();
    keyWindow()->layoutTree();

    int crossings = 0;
    // For each ordered pair where near is nearer and the painted names overlap, the near name's
    // area is painted twice, with far shown and then hidden. A difference of at most 32 per
    // channel means far does not show through.
    for (const auto& near : tags) {
        for (const auto& far : tags) {
            if (cloud->depthOfTag(*near) <= cloud->depthOfTag(*far) ||
                !paintedName(*near).intersects(paintedName(*far)))
                continue;
            ++crossings;
            SCOPED_TRACE(near->currentTitle() + " over " + far->currentTitle());
            const Rect area = paintedName(*near);
            const auto both = pixelsIn(*keyWindow(), area);
            far->setHidden(true);
            const auto nearAlone = pixelsIn(*keyWindow(), area);
            far->setHidden(false);
            EXPECT_LE(largestChannelDifference(both, nearAlone), 32);
        }
    }
    // At least one crossing must occur, so the pixel checks are not skipped entirely.
    EXPECT_GT(crossings, 0) << "names that cross as the cloud starts";
}

}  // namespace
