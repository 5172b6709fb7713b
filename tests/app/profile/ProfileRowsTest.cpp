/*
 * Checks the profile table and album cells on their own, without a launched app. It covers the
 * game row's banner geometry and labels and how it takes a new model on reuse. It also covers the
 * activity cell, which stores its model without adding views, and the photo tile's placeholder and
 * layout. SetUp resets the main run loop to a manual clock, clears the image cache and fixes a
 * 375×667 screen, so frames derived from the screen width are fixed numbers. TearDown clears the
 * cache and the run loop again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Window.h"
#include "profile/SelfActiveCell.h"
#include "profile/SelfGameCell.h"
#include "profile/SelfPhotoCell.h"
#include "tests/app/profile/SelfGameCellTestApi.h"
#include "tests/app/profile/SelfPhotoCellTestApi.h"

namespace {

class ProfileRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().useManualClock();
        ImageCache::reset();
        Window::setScreenSize({375, 667});
    }
    void TearDown() override {
        ImageCache::reset();
        RunLoop::main().reset();
    }
};

// Returns an empty string when the view has no image, so a missing image compares equal to "".
std::string imageName(const ImageViewPtr& view) {
    return view->image() ? view->image()->name() : std::string();
}

TEST_F(ProfileRowsTest, GameRowIsABannerWithTheServerAndTheAccountInside) {
    SelfGameCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), "SelfGameCell");
    // On a 375-wide screen the banner is 355 wide, with 10 on each side. A quarter of that is
    // 88.75, and adding 20 gives a row height of 108.75.
    EXPECT_DOUBLE_EQ(SelfGameCell::rowHeight(), 355 * 0.25 + 20);

    const auto banner = SelfGameCellTestApi(cell).bannerView();
    EXPECT_EQ(banner->frame(), (Rect{10, 10, 355, 88.75}));
    EXPECT_TRUE(banner->clipsToBounds());
    EXPECT_EQ(banner->backgroundColor(), Color::rgb(239, 83, 68));
    EXPECT_EQ(SelfGameCellTestApi(cell).serverLabel()->superview(), banner.get());
    EXPECT_EQ(SelfGameCellTestApi(cell).accountLabel()->superview(), banner.get());
    EXPECT_EQ(SelfGameCellTestApi(cell).serverLabel()->frame(), (Rect{10, 70, 125, 20}));
    EXPECT_EQ(SelfGameCellTestApi(cell).accountLabel()->frame(), (Rect{250, 70, 95, 20}));
    EXPECT_EQ(SelfGameCellTestApi(cell).accountLabel()->textAlignment(), TextAlignment::Right);

    // This model has no picture key, and the banner then shows "no-picture".
    auto model = SelfGameModel::fromDictionary(Value::parseJson(
        R"({"accountName": "影流之主", "gameServerName": "艾欧尼亚", "level": 30})"));
    cell.setModel(model);
    EXPECT_EQ(cell.model(), model);
    EXPECT_EQ(SelfGameCellTestApi(cell).serverLabel()->text(), "艾欧尼亚");
    EXPECT_EQ(SelfGameCellTestApi(cell).accountLabel()->text(), "影流之主");
    EXPECT_EQ(imageName(banner), "no-picture");
}

TEST_F(ProfileRowsTest, GameRowTakesTheNextModelWhenReused) {
    SelfGameCell cell;
    cell.setModel(SelfGameModel::fromDictionary(
        Value::parseJson(R"({"accountName": "甲", "gameServerName": "一区"})")));
    // A second model with a null account and no server clears both labels instead of keeping the
    // first model's texts.
    cell.setModel(SelfGameModel::fromDictionary(Value::parseJson(R"({"accountName": null})")));
    EXPECT_EQ(SelfGameCellTestApi(cell).accountLabel()->text(), "");
    EXPECT_EQ(SelfGameCellTestApi(cell).serverLabel()->text(), "");
}

TEST_F(ProfileRowsTest, ActivityCardOnlyKeepsItsModel) {
    SelfActiveCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), "SelfActiveCell");
    const auto before = cell.contentView()->subviews().size();
    auto model = SelfModel::fromDictionary(Value::parseJson(R"({"nickname": "小明"})"));
    cell.setModel(model);
    EXPECT_EQ(cell.model(), model);
    // setModel adds no subviews to the content view.
    EXPECT_EQ(cell.contentView()->subviews().size(), before);
}

TEST_F(ProfileRowsTest, PhotoTileFillsItsItemAndShowsThePlaceholderWithoutAPhoto) {
    // Before any model the tile shows "money", and after a model without a photo it shows
    // "no-picture". Resizing the cell to 120×80 and laying it out makes the photo view fill it.
    SelfPhotoCell cell(Rect{0, 0, 100, 100});
    EXPECT_EQ(imageName(SelfPhotoCellTestApi(cell).photoView()), "money");
    EXPECT_TRUE(SelfPhotoCellTestApi(cell).photoView()->clipsToBounds());
    EXPECT_DOUBLE_EQ(SelfPhotoCellTestApi(cell).photoView()->cornerRadius(), 5);

    cell.setFrame({0, 0, 120, 80});
    cell.layoutIfNeeded();
    EXPECT_EQ(SelfPhotoCellTestApi(cell).photoView()->frame(), (Rect{0, 0, 120, 80}));

    auto model = SelfAlbumModel::fromDictionary(Value::parseJson(R"({"imgId": 3})"));
    cell.setModel(model);
    EXPECT_EQ(cell.model(), model);
    EXPECT_EQ(imageName(SelfPhotoCellTestApi(cell).photoView()), "no-picture");
}

}  // namespace
