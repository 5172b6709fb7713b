#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/WindowedCards.h"
#include "tests/platform/ui/UiTestFixture.h"

namespace {

// A 100 x 200 scroll view holding, below a 50-point header, a container of 1000
// cards 30 high at a pitch of 40; cards are made within 100 points of what it shows.
class WindowedCardsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = std::make_shared<ScrollView>(Rect{0, 0, 100, 200});
        scroll->setContentSize({100, 50 + 40 * 1000});
        container = View::create(Rect{0, 50, 100, 40 * 1000});
        scroll->addSubview(container);
        cards = WindowedCards::attach(scroll, container, {Rect{5, 0, 90, 30}, 40, 1000},
                                      [this](std::size_t index, const Rect& frame) {
                                          ++made;
                                          auto card = View::create(frame);
                                          card->setTag(static_cast<int>(index));
                                          return card;
                                      });
    }
    // The indexes of the cards in the container, in its order.
    std::vector<int> shown() const {
        std::vector<int> tags;
        for (const auto& card : container->subviews())
            tags.push_back(card->tag());
        return tags;
    }

    ScrollViewPtr scroll;
    ViewPtr container;
    WindowedCardsPtr cards;
    int made = 0;
};

TEST_F(WindowedCardsTest, CardsNearTheShownStretchExistInIndexOrder) {
    // Shown 0..200, near up to 300: cards whose tops lie in the container above 250.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(container->subviews()[3]->frame(), (Rect{5, 120, 90, 30}));

    scroll->setContentOffset({0, 50 + 40 * 500});
    EXPECT_EQ(shown(), (std::vector<int>{497, 498, 499, 500, 501, 502, 503, 504, 505, 506, 507}));
    EXPECT_EQ(cards->shownCard(500), container->subviews()[3]);
    EXPECT_FALSE(cards->shownCard(0));

    // Moving back a little makes the cards before, in front of the rest.
    const int before = made;
    scroll->setContentOffset({0, 50 + 40 * 498});
    EXPECT_EQ(shown(), (std::vector<int>{495, 496, 497, 498, 499, 500, 501, 502, 503, 504, 505}));
    EXPECT_EQ(made - before, 2);

    scroll->setContentOffset(scroll->maxContentOffset());
    EXPECT_EQ(shown().back(), 999);
    EXPECT_LE(shown().size(), 11u);
    EXPECT_EQ(cards->frameOf(999), (Rect{5, 40 * 999, 90, 30}));
}

TEST_F(WindowedCardsTest, ARowAlongTheWidthAndNoCardsWhenGone) {
    auto strip = std::make_shared<ScrollView>(Rect{0, 0, 200, 40});
    strip->setContentSize({60 * 100, 40});
    auto row = WindowedCards::attach(
        strip, strip, {Rect{10, 0, 40, 40}, 60, 100, WindowedCards::Axis::Horizontal},
        [](std::size_t, const Rect& frame) { return View::create(frame); });
    // Shown 0..200, near up to 300.
    EXPECT_EQ(strip->subviews().size(), 5u);
    strip->setContentOffset({60 * 50, 0});
    EXPECT_EQ(strip->subviews().front()->frame().x(), 10 + 60 * 48);
    EXPECT_EQ(strip->subviews().back()->frame().x(), 10 + 60 * 54);

    // Once the cards are let go, scrolling makes no more.
    row.reset();
    strip->setContentOffset({0, 0});
    EXPECT_EQ(strip->subviews().front()->frame().x(), 10 + 60 * 48);
}

}  // namespace
