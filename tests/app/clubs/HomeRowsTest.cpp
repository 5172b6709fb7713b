/*
 * Tests list rows and their models: MoreModel taking only its declared keys from a dictionary, its
 * distance rule filling an empty distance from the stored position, and a reused MoreCell showing
 * each model's own distance, badge, event count and name. The account record is written whole
 * before the distance cases because the rule reads the stored position from it.
 */
#include <gtest/gtest.h>

#include "Utils/Tools/AccountRecord.h"
#include "clubs/MoreCell.h"
#include "clubs/MoreModel.h"
#include "platform/foundation/KeyValueFilling.h"
#include "tests/app/clubs/MoreCellTestApi.h"
#include "tests/support/AppHarness.h"

namespace {

class HomeRowsTest : public AppHarness {};

TEST(HomeKeyValueFillingTest, FillsDeclaredKeysOnlyAndKeepsMissingOnes) {
    auto model = MoreModel::fromDictionary(Value::dictionary(
        {{"name", "星辰电竞俱乐部"}, {"clubId", 12}, {"extra", "x"}, {"distance", ""}}));
    // Undeclared keys such as "extra" are dropped, and an empty distance stays an empty text
    // rather than becoming missing.
    EXPECT_EQ(KeyValueFilling::declaredKeys("MoreModel"),
              (std::vector<std::string>{"address", "name", "thumbnail", "distance", "lat", "lon",
                                        "clubId", "approved", "participations"}));
    EXPECT_EQ(model->name, Value("星辰电竞俱乐部"));
    EXPECT_EQ(model->clubId, Value(12));
    EXPECT_EQ(model->distance, Value(""));
    EXPECT_TRUE(model->approved.isMissing());
    // Filling from an array instead of a dictionary reports failure.
    EXPECT_FALSE(KeyValueFilling::fill(*model, Value::array({})));
}

TEST_F(HomeRowsTest, DistanceRuleFillsOnlyAnEmptyText) {
    struct Case {
        const char* name;
        Value distance;
        Value expected;
    };
    const Case cases[] = {
        {"empty while the stored lon is empty", "", "0.00"},
        {"missing stays missing", Value(), Value()},
        {"given stays", "3.456", "3.456"},
    };
    // With stored lat and lon empty, an empty distance becomes "0.00" instead of a measured value.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"lat", ""}, {"lon", ""}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value item = Value::dictionary({{"lat", "31.2"}, {"lon", "121.4"}});
        if (!c.distance.isMissing())
            item.set("distance", c.distance);
        auto model = MoreModel::fromDictionary(item);
        model->applyDistanceRule();
        EXPECT_EQ(model->distance, c.expected);
    }
}

TEST_F(HomeRowsTest, DistanceRuleMeasuresFromTheStoredPosition) {
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"isON", "ON"}, {"lat", "31.2"}, {"lon", "121.4"}}));
    auto model = MoreModel::fromDictionary(
        Value::dictionary({{"lat", "31.3"}, {"lon", "121.4"}, {"distance", ""}}));
    model->applyDistanceRule();
    const double km = model->distance.doubleValue();
    // 0.1 degree of latitude is about 11.1 km; only the text's length is checked, which holds the
    // two decimals.
    EXPECT_NEAR(km, 11.09, 0.05);
    EXPECT_EQ(model->distance.string().size(), std::string("11.09").size());
}

TEST_F(HomeRowsTest, RowShowsItsOwnDistanceAndBadgeWhenReused) {
    struct Case {
        const char* name;
        Value distance;
        Value approved;
        std::string distanceText;
        bool badge;
    };
    // One cell is reused for every case: "3.456" shows "3.5km", 12 shows "12.0km", "0" and "0.00"
    // show no text, and the badge is hidden only for approved "0" or the number 0.
    const Case cases[] = {
        {"rounded", "3.456", "1", "3.5km", true},        {"zero", "0", "0", "", false},
        {"computed zero", "0.00", Value(), "", true},    {"missing", Value(), "2", "", true},
        {"number approved 0", "12", 0, "12.0km", false},
    };
    TableView table(Rect{0, 0, 375, 600});
    auto cell = MoreCell::cellWithTableViewCell(table);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "id");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value item = Value::dictionary({{"name", "极光战队"}, {"participations", "8"}});
        if (!c.distance.isMissing())
            item.set("distance", c.distance);
        if (!c.approved.isMissing())
            item.set("approved", c.approved);
        cell->setModel(MoreModel::fromDictionary(item));
        EXPECT_EQ(MoreCellTestApi(*cell).distanceLabel()->text(), c.distanceText);
        EXPECT_EQ(!MoreCellTestApi(*cell).badgeView()->isHidden(), c.badge);
        EXPECT_EQ(MoreCellTestApi(*cell).eventsLabel()->text(), "赛事场数:8");
        EXPECT_EQ(MoreCellTestApi(*cell).nameLabel()->text(), "极光战队");
    }
}

}  // namespace
