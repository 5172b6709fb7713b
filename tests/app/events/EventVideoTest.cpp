/*
 * Tests the event films page. The page asks "/v2/films" for the event's films, lays them out two
 * to a row in a grid, and opens a player for the tapped card's film URL. open pushes the screen
 * with an event id and lets its load settle, and answerFilms sets the list the service returns.
 * Other tests cover a film with no URL, an answer with no list, a time-out, a dropped request and
 * whether cards overlap.
 */
#include <gtest/gtest.h>

#include "events/EventVideoCollectionViewCell.h"
#include "events/EventVideoViewController.h"
#include "events/VideoPlayViewController.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/events/EventScreensHarness.h"
#include "tests/app/events/EventVideoCollectionViewCellTestApi.h"
#include "tests/app/events/EventVideoViewControllerTestApi.h"
#include "tests/app/events/VideoPlayViewControllerTestApi.h"
#include "tests/support/CollectionViewChecker.h"

namespace {

// filmUrl is set only when url is not missing, so a record can lack the key entirely. "extra" is a
// key the page must ignore.
Value film(const Value& id, const std::string& name, const Value& url) {
    Value record = Value::dictionary({{"filmId", id},
                                      {"filmName", name},
                                      {"imgUrl", "http://127.0.0.1:9/none.png"},
                                      {"extra", "ignored"}});
    if (!url.isMissing())
        record.set("filmUrl", url);
    return record;
}

class EventVideoTest : public EventScreensHarness {
protected:
    std::shared_ptr<EventVideoViewController> open(const Value& eventId) {
        auto screen = makeScreen<EventVideoViewController>();
        screen->setEventId(eventId);
        push(screen);
        settle();
        return screen;
    }
    void answerFilms(const Value& films) {
        service().answerJson("GET", "/v2/films", envelope(films));
    }
};

TEST_F(EventVideoTest, ThreeFilmsStandTwoAColumnAndATapPlaysTheCardsFilm) {
    answerFilms(Value::array({film(1, "决赛", "http://films.example/final.mp4"),
                              film("2", "半决赛", "http://films.example/semi.mp4"),
                              film(3, "开幕", "http://films.example/open.mp4"), Value("junk")}));
    auto screen = open(Value(42));

    const auto request = service().lastRequest("/v2/films");
    ASSERT_TRUE(request);
    // The request carries only the event id, as text, even though Value(42) is numeric.
    EXPECT_EQ(request->target, "/v2/films?eventId=42") << "no credentials, the id as text";
    EXPECT_EQ(screen->title(), "比赛视频");

    auto grid = EventVideoViewControllerTestApi(*screen).videoCollectView();
    ASSERT_TRUE(grid);
    window()->layoutIfNeeded();
    EXPECT_TRUE(checkCollectionDataSource(*grid));
    // The grid is the full width and 603 high, that is 667 - 64.
    EXPECT_EQ(grid->frame(), (Rect{0, 0, 375, 603}));
    ASSERT_EQ(grid->numberOfItems(0), 3) << "an element that is not an object makes no card";
    // There are two columns: (375 - 20) / 2 = 177.5 wide, with a 5-point left inset and a 10-point
    // gap, so 5 + 177.5 + 10 + 177.5 = 370. Rows are 150 high, so the second row starts at 5 + 150
    // + 5 = 160.
    const double width = (375 - 20) / 2.0;
    EXPECT_EQ(grid->frameForItem({0, 0}), (Rect{5, 5, width, 150}));
    EXPECT_EQ(grid->frameForItem({0, 1}), (Rect{5 + width + 10, 5, width, 150}));
    EXPECT_EQ(grid->frameForItem({0, 2}).y(), 5 + 150 + 5);
    EXPECT_EQ(grid->frameForItem({0, 2}).size, (Size{width, 150}));

    for (int item = 0; item < 3; ++item) {
        auto card =
            std::dynamic_pointer_cast<EventVideoCollectionViewCell>(grid->cellForItem({0, item}));
        ASSERT_TRUE(card);
        // Every card shows the same fixed date text, whatever its film.
        EXPECT_EQ(EventVideoCollectionViewCellTestApi(*card).eventDetail()->text(), "july 23,2015");
        EXPECT_EQ(EventVideoCollectionViewCellTestApi(*card).eventDetail()->frame(),
                  (Rect{0, 130, width, 20}));
        // The picture takes the top 105 points and the date line runs from 130 to 150, inside the
        // 150-point card.
        EXPECT_EQ(EventVideoCollectionViewCellTestApi(*card).avaturImage()->frame(),
                  (Rect{0, 0, width, 105}));
    }
    EXPECT_TRUE(expectText("半决赛"));

    ASSERT_TRUE(tap("半决赛"));
    EXPECT_EQ(lastMove(), pushed("VideoPlayViewController"));
    auto player = std::dynamic_pointer_cast<VideoPlayViewController>(topScreen());
    ASSERT_TRUE(player);
    EXPECT_EQ(VideoPlayViewControllerTestApi(*player).videoURL(), "http://films.example/semi.mp4");
}

TEST_F(EventVideoTest, ACardWithoutFilmUrlOpensAnEmptyPlayerAndAnEmptyAnswerAWhiteGrid) {
    answerFilms(Value::array({film(7, "无地址", Value::missing())}));
    auto screen = open(Value("7"));
    ASSERT_TRUE(tap("无地址"));
    auto player = std::dynamic_pointer_cast<VideoPlayViewController>(topScreen());
    ASSERT_TRUE(player);
    EXPECT_EQ(VideoPlayViewControllerTestApi(*player).videoURL(), "");

    // An answer without a list still builds the grid, only with no items.
    service().answerJson("GET", "/v2/films", Value::dictionary({{"code", "1"}}));
    auto empty = open(Value("8"));
    ASSERT_TRUE(EventVideoViewControllerTestApi(*empty).videoCollectView());
    EXPECT_EQ(EventVideoViewControllerTestApi(*empty).videoCollectView()->numberOfItems(0), 0);
}

TEST_F(EventVideoTest, ATimeOutAfterTenSecondsLeavesThePageWithoutAGrid) {
    service().hold("GET", "/v2/films");
    auto screen = makeScreen<EventVideoViewController>();
    screen->setEventId(Value("5"));
    push(screen);
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/films"));
    // At 9.5 seconds there is no notice yet. By 10.5 the time-out notice is up and no grid was
    // ever built.
    advance(9.5);
    EXPECT_FALSE(findText("请求超时"));
    advance(1);
    EXPECT_TRUE(expectText("请求超时"));
    EXPECT_FALSE(EventVideoViewControllerTestApi(*screen).videoCollectView());
    // Releasing the held request keeps it from lingering past the test.
    service().release("GET", "/v2/films");
}

TEST_F(EventVideoTest, AFailedLoadSaysSoAndBuildsNoGrid) {
    service().drop("GET", "/v2/films");
    auto screen = makeScreen<EventVideoViewController>();
    screen->setEventId(Value("5"));
    push(screen);
    // Until the answer is in, without moving the clock past the notice.
    RunLoop::main().settle(0);
    EXPECT_TRUE(expectText("请求失败"));
    EXPECT_FALSE(EventVideoViewControllerTestApi(*screen).videoCollectView());
}

// Each card keeps what it shows inside its own 150 points: the next row's picture
// never covers the date line of the card above it.
TEST_F(EventVideoTest, NothingOfACardReachesIntoAnother) {
    // Six films make three rows, so the pictures in rows two and three sit directly below a date
    // line in the row above.
    Value films = Value::array();
    for (int i = 0; i < 6; ++i)
        films.append(
            film(301 + i, "第" + std::to_string(i + 1) + "场", "http://films.example/f.mp4"));
    answerFilms(films);
    auto screen = open(Value(42));
    auto grid = EventVideoViewControllerTestApi(*screen).videoCollectView();
    ASSERT_TRUE(grid);
    window()->layoutIfNeeded();
    std::vector<std::pair<Rect, std::vector<Rect>>> cards;
    for (int item = 0; item < 6; ++item) {
        auto card = grid->cellForItem({0, item});
        ASSERT_TRUE(card);
        std::vector<Rect> shown;
        for (const auto& part : card->contentView()->subviews())
            shown.push_back(part->frameInWindow());
        cards.emplace_back(card->frameInWindow(), shown);
    }
    for (std::size_t a = 0; a < cards.size(); ++a) {
        for (const Rect& part : cards[a].second) {
            const Rect& card = cards[a].first;
            // Each subview's window frame must lie within its own card's frame.
            EXPECT_TRUE(part.minX() >= card.minX() && part.maxX() <= card.maxX() &&
                        part.minY() >= card.minY() && part.maxY() <= card.maxY())
                << "card " << a << " shows something outside its frame";
            for (std::size_t b = 0; b < cards.size(); ++b) {
                if (a != b) {
                    // No subview may touch any other card's frame.
                    EXPECT_FALSE(part.intersects(cards[b].first))
                        << "card " << a << " reaches into card " << b;
                }
            }
        }
    }
}

}  // namespace
