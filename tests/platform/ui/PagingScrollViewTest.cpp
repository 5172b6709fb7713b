#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// Three guide pages side by side, the last with a button to leave them.
class PagingScrollViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pages = make<ScrollView>(Rect{0, 0, kWidth, kHeight});
        pages->setPagingEnabled(true);
        pages->setBounces(false);
        pages->setShowsHorizontalScrollIndicator(false);
        pages->setContentSize({kWidth * 3, kHeight});
        for (int i = 0; i < 3; ++i)
            pages->addSubview(make<ImageView>(Rect{kWidth * i, 0, kWidth, kHeight}));
        const ViewPtr last = pages->subviews().back();
        last->setUserInteractionEnabled(true);
        auto enter = make<Button>(Rect{0, 0, 120, 40});
        enter->setTitle("进入应用");
        enter->setCenter({kWidth / 2, kHeight - 80});
        enter->addTarget(ControlEvent::TouchUpInside, [this] { ++entered; });
        last->addSubview(enter);
        keyWindow()->addSubview(pages);
    }

    // A finger drag across the pages (negative dx: towards the next page).
    void swipe(double dx) {
        pages->beginDragging();
        pages->dragBy(dx, 0);
        pages->endDragging();
        RunLoop::main().settle();
    }

    static constexpr double kWidth = 375;
    static constexpr double kHeight = 667;
    std::shared_ptr<ScrollView> pages;
    int entered = 0;
};

TEST_F(PagingScrollViewTest, ADragPastHalfAPageSnapsToTheNextPage) {
    struct Case {
        double from;
        double drag;
        double page;
    };
    const std::vector<Case> cases = {
        {0, -188, kWidth},  // just past half: the next page
        {0, -187, 0},       // just short of half: back
        {0, -60, 0},        // a nudge
        {kWidth, -200, kWidth * 2},
        {kWidth, 200, 0},                // the other way
        {kWidth * 2, -300, kWidth * 2},  // no page after the last, no bounce
        {0, 120, 0},                     // none before the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.drag));
        pages->setContentOffset({c.from, 0});
        swipe(c.drag);
        EXPECT_EQ(pages->contentOffset().x, c.page);
        EXPECT_EQ(pages->presentationBoundsOrigin().x, c.page);
    }
}

TEST_F(PagingScrollViewTest, TheSnapSlidesOnTheClockAndThenTheLastPageTakesTaps) {
    pages->beginDragging();
    pages->dragBy(-250, 0);
    pages->endDragging();
    EXPECT_EQ(pages->contentOffset().x, kWidth);
    RunLoop::main().advance(0.15);
    EXPECT_GT(pages->presentationBoundsOrigin().x, 250);
    EXPECT_LT(pages->presentationBoundsOrigin().x, kWidth);
    RunLoop::main().settle();

    keyWindow()->tapAt({kWidth / 2, kHeight - 80});
    EXPECT_EQ(entered, 0);  // still on the second page
    swipe(-200);
    keyWindow()->tapAt({kWidth / 2, kHeight - 80});
    EXPECT_EQ(entered, 1);
}

}  // namespace
