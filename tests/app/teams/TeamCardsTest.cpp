/*
 * Tests for the team detail page's match cards and honour cards. Each test builds a team record,
 * opens the page and finds the cards among the subviews of each section. Cards only exist while
 * they are in or near sight, so cardsScrollingDown steps through the page a screenful at a time
 * and keeps each card by its frame y. Cards are 150 (match) and 125 (honour) tall, and the first
 * sits 42.5 points into its section. Entries that are not dictionaries make no card and leave no
 * gap.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "events/EventDetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "teams/TeamFightView.h"
#include "teams/TeamHonorView.h"
#include "tests/app/events/EventDetailViewControllerTestApi.h"
#include "tests/app/teams/TeamDetailsViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"

namespace {

class TeamCardsTest : public TeamScreensHarness {
protected:
    template <typename Card>
    static std::vector<std::shared_ptr<Card>> cards(const ViewPtr& section) {
        std::vector<std::shared_ptr<Card>> out;
        for (const auto& sub : section->subviews())
            if (auto card = std::dynamic_pointer_cast<Card>(sub))
                out.push_back(card);
        return out;
    }
    // The section's cards as the user meets them scrolling down the page a screenful at
    // a time (each exists while it is in or near sight), in page order.
    template <typename Card>
    static std::vector<std::shared_ptr<Card>> cardsScrollingDown(TeamDetailsViewController& page,
                                                                 const ViewPtr& section) {
        auto scroll = TeamDetailsViewControllerTestApi(page).scrollView();
        // Keyed by frame y, so a card met at several offsets is kept once and the result comes out
        // in page order.
        std::map<double, std::shared_ptr<Card>> met;
        for (double y = scroll->minContentOffset().y;; y += scroll->bounds().height()) {
            // The last step is clamped to the largest offset, so the bottom of the page is always
            // visited before the loop breaks.
            scroll->setContentOffset({0, std::min(y, scroll->maxContentOffset().y)});
            for (const auto& card : cards<Card>(section))
                met.emplace(card->frame().y(), card);
            if (y >= scroll->maxContentOffset().y)
                break;
        }
        // Scrolls back to the top so that later checks start from the same place.
        scroll->setContentOffset(scroll->minContentOffset());
        std::vector<std::shared_ptr<Card>> out;
        for (const auto& [y, card] : met)
            out.push_back(card);
        return out;
    }
    // Card views anywhere under the view.
    static std::size_t cardViewsUnder(const View& view) {
        // Counts both card types anywhere in the view tree, not just in one section.
        std::size_t count =
            dynamic_cast<const TeamFightView*>(&view) || dynamic_cast<const TeamHonorView*>(&view)
                ? 1
                : 0;
        for (const auto& sub : view.subviews())
            count += cardViewsUnder(*sub);
        return count;
    }
};

TEST_F(TeamCardsTest, HonourCardsShowPrizeAndPlace) {
    struct Case {
        Value reward;
        Value ranking;
        const char* price;
        bool unit;
        const char* trophy;  // "" when hidden
        const char* placeText;
        const char* rank;  // "" when hidden
    };
    // The cases cover prize formatting and placing. Amounts up to 10000 show whole with the unit
    // hidden. Larger amounts show in ten-thousands with the unit: 15000 gives "1.5", 20000 gives
    // "2", and "19999" gives "2.0". A null reward shows empty. Places 1, "0" and null show the
    // gold trophy and "冠军", 2 shows bronze, and 3 shows silver. Places 4 through 16 show Chinese
    // numerals and 17 shows digits.
    const std::vector<Case> cases = {
        {8000, 1, "8000", false, "Trophy_gold", "冠军", ""},
        {"10000", 2, "10000", false, "Trophy_bronze", "亚军", ""},
        {15000, 3, "1.5", true, "Trophy_silver", "季军", ""},
        {20000, "0", "2", true, "Trophy_gold", "冠军", ""},
        {"19999", 4, "2.0", true, "", "", "第四"},
        {nullptr, 16, "", false, "", "", "第十六"},
        {8000, 17, "8000", false, "", "", "第17"},
        {8000, nullptr, "8000", false, "Trophy_gold", "冠军", ""},
    };
    Value results = Value::array();
    for (std::size_t i = 0; i < cases.size(); ++i)
        results.append(Value::dictionary({{"eventName", "赛事" + std::to_string(i)},
                                          {"reward", cases[i].reward},
                                          {"ranking", cases[i].ranking},
                                          {"grantDate", "2016-03-11"},
                                          {"eventId", 3000 + static_cast<int>(i)}}));
    Value record = teamRecord();
    record.set("results", results);
    auto page = open(record);
    const auto honours = cardsScrollingDown<TeamHonorView>(
        *page, TeamDetailsViewControllerTestApi(*page).honorSection());
    ASSERT_EQ(honours.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& card = honours[i];
        const Case& c = cases[i];
        EXPECT_EQ(card->tag(), 100 + static_cast<int>(i));
        // The honour section's cards start at 32.5 + 10 = 42.5 and step 125, so card 3 has its top
        // at 417.5.
        EXPECT_EQ(card->frame(), (Rect{0, 32.5 + 125.0 * static_cast<double>(i) + 10, 375, 125}));
        EXPECT_EQ(card->gameLbl->text(), "赛事" + std::to_string(i));
        EXPECT_EQ(card->priceLbl->text(), c.price);
        EXPECT_EQ(card->singleText->isHidden(), !c.unit);
        const bool trophy = std::string(c.trophy) != "";
        EXPECT_EQ(card->rightImgView->isHidden(), !trophy);
        EXPECT_EQ(card->priceLabel->isHidden(), !trophy);
        EXPECT_EQ(card->rankLabel->isHidden(), trophy);
        if (trophy) {
            EXPECT_EQ(card->rightImgView->image()->name(), c.trophy);
            EXPECT_EQ(card->priceLabel->text(), c.placeText);
        } else {
            EXPECT_EQ(card->rankLabel->text(), c.rank);
        }
        EXPECT_EQ(card->timeLabel->text(), "2016-03-11");
    }
    // A whole amount puts the unit right after it.
    const auto& whole = honours[3];
    // For the whole amount "2", the unit label starts exactly at the amount label's right edge.
    EXPECT_EQ(whole->singleText->frame().x(), whole->priceLbl->frame().maxX());

    // The second card opens the second result's event.
    TeamDetailsViewControllerTestApi(*page).scrollView()->setContentOffset(
        {0, TeamDetailsViewControllerTestApi(*page).honorSection()->frame().y()});
    // Cards carry the tag 100 + index, so tag 101 is the second result, whose eventId is 3001.
    const auto second = TeamDetailsViewControllerTestApi(*page).honorSection()->viewWithTag(101);
    ASSERT_TRUE(second);
    tapView(*this, second);
    settle();
    auto event =
        std::dynamic_pointer_cast<EventDetailViewController>(homeStack().topViewController());
    ASSERT_TRUE(event);
    EXPECT_EQ(Value(EventDetailViewControllerTestApi(*event).eventId()).text(), "3001");
}

TEST_F(TeamCardsTest, MatchCardsShowBothTeamsAndTheScoreButNameNoGame) {
    Value record = teamRecord();
    Value matches = record["matches"];
    // The appended entry has a null event name and a text teamA. It must still make the third
    // card, shown with a blank event, an empty team name and " : " as the score.
    matches.append(Value::dictionary({{"eventName", nullptr}, {"teamA", "not a team"}}));
    record.set("matches", matches);
    auto page = open(record);
    const auto fights =
        cards<TeamFightView>(TeamDetailsViewControllerTestApi(*page).matchSection());
    ASSERT_EQ(fights.size(), 3u);
    // Three cards of 150 plus the 55-point title.
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).matchSection()->frame().height(),
              3 * 150 + 55);
    const auto& first = fights[0];
    EXPECT_EQ(first->frame(), (Rect{0, 42.5, 375, 150}));
    EXPECT_EQ(first->timeLbl->text(), "2016-04-10");
    EXPECT_EQ(first->eventLbl->text(), "高校联赛 小组赛");
    EXPECT_EQ(first->teamName1->text(), "熊猫战队");
    EXPECT_EQ(first->teamName2->text(), "闪电战队");
    EXPECT_EQ(first->scoreLabel->text(), "2 : 0");
    EXPECT_EQ(first->eventNamelbl->text(), "");
    // The game-name label stays empty and keeps the width of a freshly built card.
    EXPECT_NEAR(first->eventNamelbl->frame().width(),
                TeamFightView(Rect{0, 0, 375, 150}).eventNamelbl->frame().width(), 1e-9);
    EXPECT_EQ(first->iconImg->image() ? first->iconImg->image()->name() : "", "actionbar_add_icon");
    const auto& broken = fights[2];
    EXPECT_EQ(broken->eventLbl->text(), " ");
    EXPECT_EQ(broken->scoreLabel->text(), " : ");
    EXPECT_EQ(broken->teamName1->text(), "");

    // Its button does nothing.
    const auto before = homeStack().viewControllers().size();
    tapView(*this, first->videoBtn);
    settle();
    EXPECT_EQ(homeStack().viewControllers().size(), before);
}

// With no matches key and a text "results", each section keeps only its title height: 55 for
// matches and 50 for honours.
TEST_F(TeamCardsTest, WithoutMatchesOrHonoursOnlyTheTitlesShow) {
    Value record = teamRecord();
    record.erase("matches");
    record.set("results", "none");
    auto page = open(record);
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).matchSection()->frame().height(), 55);
    EXPECT_EQ(TeamDetailsViewControllerTestApi(*page).honorSection()->frame().height(), 50);
    EXPECT_TRUE(
        cards<TeamFightView>(TeamDetailsViewControllerTestApi(*page).matchSection()).empty());
    EXPECT_TRUE(
        cards<TeamHonorView>(TeamDetailsViewControllerTestApi(*page).honorSection()).empty());
}

// The sections keep the full height of all 40000 cards each. Match cards take 6,000,000 points,
// and the honour section starts at 507.5 + 6,000,000 + 55 + 10 = 6,000,572.5. The content height
// is that plus 5,000,000 + 50 + 64, yet no more than 16 card views may exist at any offset.
TEST_F(TeamCardsTest, LongListsMakeOnlyTheCardsNearSight) {
    // As many as the answer cap lets through.
    constexpr int kEach = 40000;
    Value matches = Value::array();
    Value results = Value::array();
    for (int i = 0; i < kEach; ++i) {
        const std::string n = std::to_string(i);
        matches.append(Value::dictionary(
            {{"eventName", "联" + n}, {"teamA", Value::dictionary({{"name", "甲" + n}})}}));
        results.append(Value::dictionary({{"eventName", "荣" + n}, {"eventId", i}}));
    }
    Value record = teamRecord();
    record.set("matches", matches);
    record.set("results", results);
    auto page = open(record);
    const TeamDetailsViewControllerTestApi api(*page);
    ASSERT_TRUE(api.honorSection());
    auto scroll = api.scrollView();

    // The page keeps the size of all its cards.
    const double honorTop = 507.5 + 150.0 * kEach + 55 + 10;
    EXPECT_EQ(api.matchSection()->frame(), (Rect{0, 507.5, 375, 150.0 * kEach + 55}));
    EXPECT_EQ(api.honorSection()->frame(), (Rect{0, honorTop, 375, 125.0 * kEach + 50}));
    EXPECT_EQ(scroll->contentSize(), (Size{375, honorTop + 125.0 * kEach + 50 + 64}));

    // About two screenfuls of cards at most wherever the page stands.
    constexpr std::size_t kMostCards = 16;
    EXPECT_LE(cardViewsUnder(*window()), kMostCards);
    // The event label joins the event name, a space and the section, so a missing section leaves
    // the trailing space in "联0 ".
    EXPECT_TRUE(expectText("联0 "));

    // The middle of the matches, dragged to as a finger would.
    const int middle = kEach / 2;
    // Card 20000 starts at 507.5 + 42.5 + 150 * 20000 = 3,000,550. Dragging to 100 points above
    // that places it 100 points below the top of the view.
    const double middleTop = 507.5 + 42.5 + 150.0 * middle;
    scroll->beginDragging();
    scroll->dragBy(0, -(middleTop - 100));
    scroll->endDragging();
    settle();
    EXPECT_EQ(scroll->contentOffset().y, middleTop - 100);
    EXPECT_LE(cardViewsUnder(*window()), kMostCards);
    for (const char* text : {"甲20000", "联20000 ", "联20001 "})
        EXPECT_TRUE(expectText(text)) << text;
    EXPECT_FALSE(expectText("联0 "));
    std::shared_ptr<TeamFightView> shown;
    for (const auto& card : cards<TeamFightView>(api.matchSection()))
        if (card->teamName1->text() == "甲20000")
            shown = card;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame(), (Rect{0, 42.5 + 150.0 * middle, 375, 150}));

    // The end of the honours.
    scroll->setContentOffset(scroll->maxContentOffset());
    EXPECT_LE(cardViewsUnder(*window()), kMostCards);
    // At the largest offset every match card has gone, while the last honours are shown.
    EXPECT_TRUE(cards<TeamFightView>(api.matchSection()).empty());
    for (const char* text : {"荣39999", "荣39996"})
        EXPECT_TRUE(expectText(text)) << text;
    EXPECT_FALSE(expectText("甲20000"));

    // An honour far down opens its own event.
    scroll->setContentOffset({0, honorTop + 42.5 + 125.0 * 30000 - 200});
    EXPECT_LE(cardViewsUnder(*window()), kMostCards);
    ASSERT_TRUE(tap("荣30001"));
    settle();
    auto event =
        std::dynamic_pointer_cast<EventDetailViewController>(homeStack().topViewController());
    ASSERT_TRUE(event);
    EXPECT_EQ(Value(EventDetailViewControllerTestApi(*event).eventId()).text(), "30001");
}

// Each junk value (a number, a text, a null, an array) is put into both lists. Only the
// dictionaries make cards, packed with no gap: 1 match card and 2 honour cards. Null fields show
// as empty text.
TEST_F(TeamCardsTest, EntriesThatAreNoObjectsMakeNoCardAndNullsShowEmpty) {
    const Value junk[] = {Value(7), Value("比赛"), Value(nullptr), Value::array({1})};
    Value matches = Value::array();
    Value results = Value::array();
    for (const Value& entry : junk) {
        matches.append(entry);
        results.append(entry);
    }
    matches.append(Value::dictionary({{"matchDate", nullptr},
                                      {"eventName", "联赛"},
                                      {"section", nullptr},
                                      {"teamA", Value::dictionary({{"name", nullptr}})}}));
    results.append(Value::dictionary(
        {{"eventName", nullptr}, {"grantDate", nullptr}, {"ranking", 5}, {"eventId", 3009}}));
    results.append(junk[1]);
    results.append(Value::dictionary({{"eventName", "第二项"}, {"eventId", 3010}}));
    Value record = teamRecord();
    record.set("matches", matches);
    record.set("results", results);
    auto page = open(record);
    const TeamDetailsViewControllerTestApi api(*page);
    EXPECT_EQ(api.matchSection()->frame().height(), 150 + 55);
    EXPECT_EQ(api.honorSection()->frame().height(), 2 * 125 + 50);

    const auto fights = cardsScrollingDown<TeamFightView>(*page, api.matchSection());
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]->frame(), (Rect{0, 42.5, 375, 150}));
    EXPECT_EQ(fights[0]->timeLbl->text(), "");
    EXPECT_EQ(fights[0]->eventLbl->text(), "联赛 ");
    EXPECT_EQ(fights[0]->teamName1->text(), "");

    const auto honours = cardsScrollingDown<TeamHonorView>(*page, api.honorSection());
    ASSERT_EQ(honours.size(), 2u);
    EXPECT_EQ(honours[0]->frame(), (Rect{0, 42.5, 375, 125}));
    EXPECT_EQ(honours[0]->gameLbl->text(), "");
    EXPECT_EQ(honours[0]->timeLabel->text(), "");
    EXPECT_EQ(honours[0]->priceLbl->text(), "");
    EXPECT_EQ(honours[1]->frame(), (Rect{0, 42.5 + 125, 375, 125}));
    EXPECT_EQ(honours[1]->gameLbl->text(), "第二项");

    // The second card opens the entry it shows, past the junk between them.
    ASSERT_TRUE(tap("第二项"));
    settle();
    auto event =
        std::dynamic_pointer_cast<EventDetailViewController>(homeStack().topViewController());
    ASSERT_TRUE(event);
    EXPECT_EQ(Value(EventDetailViewControllerTestApi(*event).eventId()).text(), "3010");
}

// The figure font takes the third face that the platform lists for "PingFang SC", or the last face
// when the family has fewer than three, at the size asked for.
TEST(TeamCardFontTest, FiguresUseTheThirdFaceOfTheFamilyOrItsLast) {
    const auto faces = Font::fontNamesForFamilyName("PingFang SC");
    ASSERT_FALSE(faces.empty());
    const Font font = TeamFightView::figureFont(24);
    EXPECT_EQ(font.name, faces.size() >= 3 ? faces[2] : faces.back());
    EXPECT_EQ(font.size, 24);
}

}  // namespace
