#include <string>
#include <vector>

#include "events/EventDetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "teams/TeamFightView.h"
#include "teams/TeamHonorView.h"
#include "tests/app/events/EventDetailViewControllerTestApi.h"
#include "tests/app/teams/TeamDetailsViewControllerTestApi.h"
#include "tests/app/teams/TeamPageHarness.h"

namespace {

class TeamCardsTest : public TeamPageHarness {
protected:
    template <typename Card>
    static std::vector<std::shared_ptr<Card>> cards(const ViewPtr& section) {
        std::vector<std::shared_ptr<Card>> out;
        for (const auto& sub : section->subviews())
            if (auto card = std::dynamic_pointer_cast<Card>(sub))
                out.push_back(card);
        return out;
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
    const auto honours =
        cards<TeamHonorView>(TeamDetailsViewControllerTestApi(*page).honorSection());
    ASSERT_EQ(honours.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& card = honours[i];
        const Case& c = cases[i];
        EXPECT_EQ(card->tag(), 100 + static_cast<int>(i));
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
    EXPECT_EQ(whole->singleText->frame().x(), whole->priceLbl->frame().maxX());

    // The second card opens the second result's event.
    TeamDetailsViewControllerTestApi(*page).scrollView()->setContentOffset(
        {0, TeamDetailsViewControllerTestApi(*page).honorSection()->frame().y()});
    tapView(*this, honours[1]);
    settle();
    auto event =
        std::dynamic_pointer_cast<EventDetailViewController>(homeStack().topViewController());
    ASSERT_TRUE(event);
    EXPECT_EQ(Value(EventDetailViewControllerTestApi(*event).eventId()).text(), "3001");
}

TEST_F(TeamCardsTest, MatchCardsShowBothTeamsAndTheScoreButNameNoGame) {
    Value record = teamRecord();
    Value matches = record["matches"];
    matches.append(Value::dictionary({{"eventName", nullptr}, {"teamA", "not a team"}}));
    record.set("matches", matches);
    auto page = open(record);
    const auto fights =
        cards<TeamFightView>(TeamDetailsViewControllerTestApi(*page).matchSection());
    ASSERT_EQ(fights.size(), 3u);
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

TEST(TeamCardFontTest, FiguresUseTheThirdFaceOfTheFamilyOrItsLast) {
    const auto faces = Font::fontNamesForFamilyName("PingFang SC");
    ASSERT_FALSE(faces.empty());
    const Font font = TeamFightView::figureFont(24);
    EXPECT_EQ(font.name, faces.size() >= 3 ? faces[2] : faces.back());
    EXPECT_EQ(font.size, 24);
}

}  // namespace
