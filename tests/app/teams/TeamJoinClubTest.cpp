/*
 * Tests the club chooser a team uses to join a club. On open it reads a stored place through
 * OVUtils, asks /v2/clubs/local for page 1 ordered by distance, and shows one section per club.
 * Pulling pages the list, tapping a club posts it to /v2/me/teams/setClub, and the province and
 * city choosers change the province asked for. SetUp scripts the club list for every page, so
 * tests script only setClub; club cells are also checked alone for badges, promotion and distance.
 */
#include <string>
#include <vector>

#include "Utils/Tools/OVUtils.h"
#include "clubs/CityController.h"
#include "clubs/CitysViewController.h"
#include "teams/JoinClubcell.h"
#include "teams/TeamJoinClubViewController.h"
#include "tests/app/clubs/CityControllerTestApi.h"
#include "tests/app/clubs/CitysViewControllerTestApi.h"
#include "tests/app/teams/JoinClubcellTestApi.h"
#include "tests/app/teams/TeamJoinClubViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

// approved and top500 are Values so cases can pass a string, an int or null.
Value clubOf(const std::string& id, const Value& approved, const Value& top500,
             const std::string& promo) {
    return Value::dictionary({{"clubId", id},
                              {"name", "俱乐部" + id},
                              {"thumbnail", "https://img.example/" + id + ".jpg"},
                              {"address", "上海市闵行区"},
                              {"distance", "1.5"},
                              {"approved", approved},
                              {"top500", top500},
                              {"promo", promo}});
}

// page("p1-", 3) gives clubs p1-0, p1-1 and p1-2, all approved and not in the top 500.
Value page(const std::string& first, int count) {
    Value clubs = Value::array();
    for (int i = 0; i < count; ++i)
        clubs.append(clubOf(first + std::to_string(i), "1", "0", ""));
    return clubs;
}

class TeamJoinClubTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        // Every request gets three clubs named after its page query, or "?" when page is missing,
        // so tests can tell which page is shown.
        service().answer("GET", "/v2/clubs/local", [](const RecordedRequest& request) {
            return Reply::json(page("p" + request.query("page").value_or("?") + "-", 3));
        });
    }
    void storePlace(const std::string& cityStr, const std::string& province,
                    const std::string& city) {
        OVUtils::setObject(Value(cityStr), "cityStr");
        OVUtils::setObject(Value(province), "province");
        OVUtils::setObject(Value(city), "city");
    }
    // The block pushes the url and then the name, two entries per handed club.
    std::shared_ptr<TeamJoinClubViewController> openChooser(std::vector<std::string>* handed) {
        auto screen = makeScreen<TeamJoinClubViewController>();
        screen->setTeamId(Value(7));
        screen->setClubBlock([handed](const std::string& url, const std::string& name) {
            handed->push_back(url);
            handed->push_back(name);
        });
        return pushScreen(screen);
    }
    // Presses the tag of the chooser on top, as a tap on it does.
    template <typename Chooser, typename ChooserTestApi>
    void press(const std::string& title) {
        auto chooser = std::dynamic_pointer_cast<Chooser>(top());
        ASSERT_TRUE(chooser) << title;
        for (const auto& tag : ChooserTestApi(*chooser).sphereView()->tags()) {
            if (tag->currentTitle() == title) {
                tag->sendActions(ControlEvent::TouchUpInside);
                return;
            }
        }
        FAIL() << "no tag " << title;
    }
    std::vector<std::string> shownClubs(TeamJoinClubViewController& screen) {
        std::vector<std::string> names;
        for (const auto& club : screen.dataArr())
            names.push_back(club->name.text());
        return names;
    }
};

// The button shows the stored city, else cityStr, else nothing; the province asked is the stored
// province, or "上海" when none is stored.
TEST_F(TeamJoinClubTest, TheStoredPlaceChoosesTheProvinceAndTheButtonText) {
    struct Case {
        const char* name;
        std::string cityStr, province, city;
        std::string button, asked;
    };
    const Case cases[] = {
        {"nothing stored", "", "", "", "", "上海"},
        {"a district of Shanghai", "上海", "上海", "闵行区", "闵行区", "上海"},
        {"a province without cities", "上海市", "西藏", "", "上海市", "西藏"},
        {"only the place name (no location)", "上海", "", "", "上海", "上海"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.startOnce("off");
        storePlace(c.cityStr, c.province, c.city);
        std::vector<std::string> handed;
        auto screen = openChooser(&handed);
        EXPECT_EQ(screen->cityStr(), c.button);
        auto request = service().lastRequest("/v2/clubs/local");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->query("province"), c.asked);
        EXPECT_EQ(request->query("orderBy"), "distance");
        EXPECT_EQ(request->query("page"), "1");
        // Three clubs give three sections: each club is its own section.
        EXPECT_EQ(TeamJoinClubViewControllerTestApi(*screen).tableView()->numberOfSections(), 3);
        EXPECT_TRUE(checkTableDataSource(*TeamJoinClubViewControllerTestApi(*screen).tableView()));
        const auto& right = screen->navigationItem().rightBarButtonItems();
        ASSERT_EQ(right.size(), 2u);
        ASSERT_TRUE(right[0]->customView);
        // An empty button text means the first right bar item shows no such text.
        EXPECT_EQ(countOf(shownTexts(right[0]->customView), c.button), c.button.empty() ? 0 : 1);
        back();
        settle();
    }
}

// Certified follows approved given as "1" or 1; the top-500 badge sits at x 175 beside the
// certified badge and at 110 when that badge is hidden.
TEST_F(TeamJoinClubTest, BadgesPromotionAndDistanceFollowTheClub) {
    auto cell = std::make_shared<JoinClubcell>();
    struct Case {
        Value approved, top500;
        std::string promo;
        bool certified;
        double top500X;  // < 0: hidden
    };
    const Case cases[] = {
        {"1", "1", "", true, 175},
        {"0", "1", "满100减20", false, 110},
        {1, "0", "", true, -1},
        {Value(), Value(), "", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.approved.description() + "/" + c.top500.description());
        cell->setModel(JoinClubModel::fromDictionary(clubOf("1", c.approved, c.top500, c.promo)));
        EXPECT_EQ(JoinClubcellTestApi(*cell).certifiedBadge()->isHidden(), !c.certified);
        EXPECT_EQ(JoinClubcellTestApi(*cell).top500Badge()->isHidden(), c.top500X < 0);
        if (c.top500X >= 0) {
            EXPECT_EQ(JoinClubcellTestApi(*cell).top500Badge()->frame().x(), c.top500X);
        }
        EXPECT_EQ(JoinClubcellTestApi(*cell).promoLabel()->isHidden(), c.promo.empty());
        EXPECT_EQ(JoinClubcellTestApi(*cell).promoIcon()->isHidden(), c.promo.empty());
        // The answer's distance "1.5" is shown with "km" appended.
        EXPECT_EQ(JoinClubcellTestApi(*cell).distanceLabel()->text(), "1.5km");
    }
    // Without a distance: the way from the stored place, 0 while none is stored.
    Value far = clubOf("2", "1", "0", "");
    far.erase("distance");
    cell->setModel(JoinClubModel::fromDictionary(far));
    EXPECT_EQ(JoinClubcellTestApi(*cell).distanceLabel()->text(), "0.00km");
}

// A pull-up requests page 2 and replaces the list rather than appending to it; a pull reloads page
// 1.
TEST_F(TeamJoinClubTest, APullUpShowsTheNextPageInPlaceOfTheFirst) {
    std::vector<std::string> handed;
    auto screen = openChooser(&handed);
    EXPECT_EQ(shownClubs(*screen),
              (std::vector<std::string>{"俱乐部p1-0", "俱乐部p1-1", "俱乐部p1-2"}));
    ASSERT_TRUE(driver().pullUp());
    settle();
    EXPECT_EQ(service().lastRequest("/v2/clubs/local")->query("page"), "2");
    EXPECT_EQ(shownClubs(*screen),
              (std::vector<std::string>{"俱乐部p2-0", "俱乐部p2-1", "俱乐部p2-2"}));
    ASSERT_TRUE(driver().pull());
    settle();
    EXPECT_EQ(shownClubs(*screen),
              (std::vector<std::string>{"俱乐部p1-0", "俱乐部p1-1", "俱乐部p1-2"}));
}

// Row 0 of section 2 is the third club, p1-2. A refusal ("0") toasts and stays; a success hands
// back the thumbnail url and name and leaves the screen.
TEST_F(TeamJoinClubTest, TheTappedSectionsClubIsPostedAndHandedBackOnlyWhenTaken) {
    signInAs("1001");
    service().answerJson("POST", "/v2/me/teams/setClub", answer("0", "已加入其他俱乐部"));
    std::vector<std::string> handed;
    auto screen = openChooser(&handed);
    ASSERT_TRUE(tapRow(0, 2));
    answerNow();
    EXPECT_EQ(sent("/v2/me/teams/setClub"), memberFields({{"teamId", "7"}, {"clubId", "p1-2"}}));
    EXPECT_EQ(toasts(), std::vector<std::string>{"已加入其他俱乐部"});
    settle();
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(handed.empty());

    service().answerJson("POST", "/v2/me/teams/setClub", answer(1, "加入成功"));
    ASSERT_TRUE(tapRow(0, 2));
    settle();
    EXPECT_EQ(handed, (std::vector<std::string>{"https://img.example/p1-2.jpg", "俱乐部p1-2"}));
    EXPECT_NE(top(), screen);
}

TEST_F(TeamJoinClubTest, ACityChosenInTheChoosersChangesTheListAndTheButton) {
    std::vector<std::string> handed;
    auto screen = openChooser(&handed);
    screen->jumpToCityVC();
    settle();
    // A province tag, then a city tag; choosing the city returns to the club chooser, which asks
    // again with the new province and shows the city on its button.
    press<CityController, CityControllerTestApi>("西藏");
    settle();
    press<CitysViewController, CitysViewControllerTestApi>("拉萨市");
    settle();
    EXPECT_EQ(top(), screen);
    auto request = service().lastRequest("/v2/clubs/local");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query("province"), "西藏");
    EXPECT_EQ(screen->cityStr(), "拉萨市");
}

}  // namespace
