#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/TagCloud.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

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

std::vector<Point> centres(const TagCloud& cloud) {
    std::vector<Point> out;
    for (const auto& tag : cloud.tags())
        out.push_back(tag->center());
    return out;
}

class TagCloudTest : public UiTest {
protected:
    TagCloudPtr cloudInWindow(int tags = 34) {
        auto cloud = make<TagCloud>(Rect{0, 100, 375, 375});
        cloud->setTags(nameButtons(tags, &tapped));
        keyWindow()->addSubview(cloud);
        return cloud;
    }
    void advance(double seconds) { RunLoop::main().advance(seconds); }
    std::vector<std::string> tapped;
};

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
            if (cloud->depthOfTag(*a) <= cloud->depthOfTag(*b))
                continue;
            EXPECT_GT(a->transform().scaleX, b->transform().scaleX);
            EXPECT_GT(a->alpha(), b->alpha());
            EXPECT_GT(indexOf(a), indexOf(b));
        }
    }
}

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

TEST_F(TagCloudTest, ATapReachesTheFrontTagUnderTheFinger) {
    auto cloud = cloudInWindow();
    advance(0.3);
    cloud->timerStop();  // as the choosers do while a tapped name grows
    const ButtonPtr front = std::static_pointer_cast<Button>(cloud->subviews().back());
    const Rect frame = front->frameInWindow();
    keyWindow()->tapAt({frame.midX(), frame.midY()});
    EXPECT_EQ(tapped, std::vector<std::string>{front->currentTitle()});
}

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
    EXPECT_TRUE(cloud->scrollBy(40, 0));
    EXPECT_GT(front->center().x, x);
}

}  // namespace
