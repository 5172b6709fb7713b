/*
 * Checks single club rows against hand-built records, with no service or home screen: the detail
 * head cell's star and approval mark, the member cell's five avatar places, the frame model's
 * rewritten distance text, and intro cell reuse. Each test builds models from dictionaries, feeds
 * them straight into the cells and reads their views through the test APIs. The fixture resets the
 * main run loop around each test and fixes a 375×667 screen, which the expected frames depend on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clubs/ClubCell.h"
#include "clubs/ClubDetailCell.h"
#include "clubs/ClubFrameModel.h"
#include "clubs/ClubIntroCell.h"
#include "clubs/ClubMemberCell.h"
#include "clubs/FistModel.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Window.h"
#include "tests/app/clubs/ClubCellTestApi.h"
#include "tests/app/clubs/ClubDetailCellTestApi.h"
#include "tests/app/clubs/ClubIntroCellTestApi.h"
#include "tests/app/clubs/ClubMemberCellTestApi.h"

namespace {

class ClubRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting both before and after each test keeps work queued by one test from running in
        // the next.
        RunLoop::main().reset();
        RunLoop::main().useManualClock();
        Window::setScreenSize({375, 667});
    }
    void TearDown() override { RunLoop::main().reset(); }
};

// Builds a dictionary from pairs in order, so a case can leave a key out entirely instead of
// setting it.
Value record(const std::vector<std::pair<std::string, Value>>& entries) {
    Value dictionary = Value::dictionary();
    for (const auto& [key, value] : entries)
        dictionary.set(key, value);
    return dictionary;
}

TEST_F(ClubRowsTest, HeadRowShowsStarsForLevelsOneToFiveAndTheMarkUnlessApprovedIsZero) {
    struct Case {
        Value level;
        Value approved;
        std::string star;
        bool mark;
    };
    // Levels "3" and 5, as string or number, pick star_3 and star_5, while "0", "6" and no level
    // give no star. The mark hides only for approved "0" or 0; a missing or null approved shows
    // it.
    const Case cases[] = {
        {Value("3"), Value("1"), "star_3", true}, {Value(5), Value("0"), "star_5", false},
        {Value("0"), Value(0), "", false},        {Value("6"), Value(), "", true},
        {Value(), Value::null(), "", true},
    };
    auto cell = std::make_shared<ClubDetailCell>();
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, Value>> entries = {{"name", Value("星光")},
                                                              {"participations", Value(7)}};
        // A missing Value leaves the key out, while Value::null() puts a present null in, so both
        // absent forms are tried.
        if (!c.level.isMissing())
            entries.push_back({"level", c.level});
        if (!c.approved.isMissing())
            entries.push_back({"approved", c.approved});
        cell->setModel(FistModel::fromDictionary(record(entries)));
        const ImagePtr star = ClubDetailCellTestApi(*cell).starView()->image();
        EXPECT_EQ(star ? star->name() : std::string(), c.star) << c.star;
        EXPECT_EQ(!ClubDetailCellTestApi(*cell).badgeView()->isHidden(), c.mark) << c.star;
        EXPECT_EQ(ClubDetailCellTestApi(*cell).eventsLabel()->text(), "赛事场数:7");
        EXPECT_EQ(ClubDetailCellTestApi(*cell).nameLabel()->text(), "星光");
    }
}

TEST_F(ClubRowsTest, MemberRowShowsUpToFivePlacesOrNoUser) {
    struct Case {
        int members;
        bool places;
    };
    auto cell = std::make_shared<ClubMemberCell>();
    // Seven members still show only five places, two members also show all five, and zero shows
    // none along with the no-user image.
    for (const Case c : {Case{7, true}, {2, true}, {0, false}}) {
        auto model = std::make_shared<ClubMemberModel>();
        for (int i = 0; i < c.members; ++i) {
            model->arr.push_back(ClubMemberSubModel::fromDictionary(
                record({{"memberId", Value(i)}, {"memberAvatar", Value("")}})));
        }
        cell->setModel(model);
        int shown = 0;
        for (const auto& place : cell->avatarViews())
            shown += place->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.places ? 5 : 0) << c.members;
        EXPECT_EQ(ClubMemberCellTestApi(*cell).noUserView()->isHidden(), c.places) << c.members;
        // The fifth place sits at 10 + 4 × ((375 − 60) / 5 + 10) = 10 + 4 × 73 = 302 in every
        // case.
        EXPECT_DOUBLE_EQ(cell->avatarViews()[4]->frame().x(), 10 + 4 * ((375 - 60) / 5.0 + 10));
    }
}

TEST_F(ClubRowsTest, FrameModelRewritesTheDistanceAndMeasuresIt) {
    struct Case {
        std::vector<std::pair<std::string, Value>> entries;
        std::string text;
    };
    // The distance becomes "距离", two decimals and "km": "1.5" gives 1.50 and the number 2.345
    // gives 2.35, while an empty, null or missing distance gives 0.00.
    const Case cases[] = {
        {{{"distance", Value("1.5")}}, "距离1.50km"},
        {{{"distance", Value(2.345)}}, "距离2.35km"},
        {{{"distance", Value("")}}, "距离0.00km"},
        {{{"distance", Value::null()}}, "距离0.00km"},
        {{}, "距离0.00km"},
    };
    for (const auto& c : cases) {
        auto frame = std::make_shared<ClubFrameModel>();
        frame->setModel(ClubModel::fromDictionary(record(c.entries)));
        EXPECT_EQ(frame->model()->distance.string(), c.text);
        // The frame's width is the measured width of that text in the 14-point system font.
        EXPECT_DOUBLE_EQ(frame->width(), TextMeasure::boundingSize(c.text, Font::system(14)).width);

        ClubCell cell;
        cell.setModel(frame);
        EXPECT_EQ(ClubCellTestApi(cell).distanceLabel()->text(), c.text);
        // The label ends 15 in from the right edge, at 360, and the icon ends where the label
        // begins.
        EXPECT_DOUBLE_EQ(ClubCellTestApi(cell).distanceLabel()->frame().maxX(), 375 - 15);
        EXPECT_DOUBLE_EQ(ClubCellTestApi(cell).distanceIcon()->frame().maxX(),
                         ClubCellTestApi(cell).distanceLabel()->frame().x());
    }
}

// Data source that makes each row's intro cell from an (image name, title) pair.
class IntroRows : public TableViewDataSource {
public:
    std::vector<std::pair<std::string, std::string>> rows;
    int numberOfRows(TableView&, int) override { return static_cast<int>(rows.size()); }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override {
        const auto& [image, text] = rows[static_cast<std::size_t>(path.row)];
        return ClubIntroCell::cellWithTableView(table, image, text);
    }
};

TEST_F(ClubRowsTest, ReusedIntroRowKeepsTheIconAndTitleItWasMadeWith) {
    auto table = std::make_shared<TableView>(Rect{0, 0, 375, 667});
    auto rows = std::make_shared<IntroRows>();
    rows->rows = {{"club_introduce", "俱乐部详情"}};
    table->dataSource = rows;
    table->reloadData();
    table->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<ClubIntroCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), "Mine");
    EXPECT_EQ(first->accessoryType(), TableViewCellAccessory::DisclosureIndicator);

    rows->rows = {{"ewm", "二维码"}};
    // After reloading with a new pair, the table hands back the same cell, and the test expects it
    // to keep the first pair's title and icon.
    table->reloadData();
    table->layoutIfNeeded();
    auto reused = std::dynamic_pointer_cast<ClubIntroCell>(table->cellForRow({0, 0}));
    ASSERT_EQ(reused, first);
    EXPECT_EQ(ClubIntroCellTestApi(*reused).titleLabel()->text(), "俱乐部详情");
    EXPECT_EQ(ClubIntroCellTestApi(*reused).iconView()->image()->name(), "club_introduce");
}

}  // namespace
