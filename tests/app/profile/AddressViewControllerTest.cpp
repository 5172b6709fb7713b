/*
 * Covers the three-level address picker opened from the profile editor's "所在地" row. Province, city
 * and district are each a new AddressViewController, pushed with displayType 0, 1 and 2 and
 * carrying the names chosen so far. The fixture signs in with place 上海-城区-静安区, so a stored change,
 * or the lack of one, shows in the record and in the editor row. Tests cover the single check mark
 * on the district level and the confirm alert with "提交"/"取消". They also cover the POST to
 * /v2/user/address with province, city and district, and which answer codes pop back to the
 * editor.
 */
#include <string>
#include <vector>

#include "profile/AddressViewController.h"
#include "profile/EditCell.h"
#include "profile/EditViewController.h"
#include "tests/app/profile/AddressViewControllerTestApi.h"
#include "tests/app/profile/EditViewControllerTestApi.h"
#include "tests/app/profile/ProfileEditorsHarness.h"

namespace {

class AddressViewControllerTest : public ProfileEditorsHarness {
protected:
    void SetUp() override {
        ProfileEditorsHarness::SetUp();
        // Starts from a place that none of the tests chooses, so an unchanged value shows that
        // nothing was stored.
        signInWith({{"place", "上海-城区-静安区"}});
    }
    // The profile editor, then the province level from its row "所在地".
    std::shared_ptr<EditViewController> openFromEditor() {
        // Selecting row {1, 3} of the editor's table pushes the province level, which the tests
        // then reach with level().
        auto editor = pushScreen(makeScreen<EditViewController>());
        EditViewControllerTestApi(*editor).tableView()->selectRow({1, 3});
        settle();
        return editor;
    }
    // Casts whatever is on top, so this is null when the top screen is not an address level.
    std::shared_ptr<AddressViewController> level() {
        return std::dynamic_pointer_cast<AddressViewController>(top());
    }
    // 北京 > 城区 > the district.
    void choose(const std::string& district) {
        ASSERT_TRUE(tap("北京"));
        settle();
        ASSERT_TRUE(tap("城区"));
        settle();
        // An empty district stops on the district level without choosing, so "确定" can be tried
        // with no area picked.
        if (!district.empty()) {
            ASSERT_TRUE(tap(district));
        }
    }
    // Lays out the window first so the table builds its cells and cellForRow returns the live row;
    // gives "" when there is no EditCell at {1, 3}.
    std::string placeRow(EditViewController& editor) {
        window()->layoutTree();
        auto cell = std::dynamic_pointer_cast<EditCell>(
            EditViewControllerTestApi(editor).tableView()->cellForRow({1, 3}));
        return cell ? cell->edit()->text() : "";
    }
    // Reads rows 0 to 2 only, comparing each row's image with the named "checked" image; the tests
    // use it where 东城区 is row 0 and 西城区 row 1.
    static std::vector<std::string> markOf(AddressViewController& screen) {
        std::vector<std::string> marks;
        for (int row = 0; row < 3; ++row) {
            auto cell = AddressViewControllerTestApi(screen).tableView()->cellForRow({0, row});
            marks.push_back(cell->imageView()->image() == Image::named("checked") ? "checked"
                                                                                  : "unchecked");
        }
        return marks;
    }
};

// Shows 34 provinces with disclosure indicators and 2 cities for 北京; district rows have no
// accessory and start unchecked. Tapping 西城区 checks row 1, and 东城区 then moves the mark to row 0.
// Going back and taking 郊区 pushes a new screen with no selectedArea, so a choice is not carried
// over to another city.
TEST_F(AddressViewControllerTest, ThreeLevelsFromThePlaceList) {
    openFromEditor();
    auto provinces = level();
    ASSERT_TRUE(provinces);
    EXPECT_EQ(provinces->displayType(), 0);
    EXPECT_TRUE(expectText("北京"));
    EXPECT_TRUE(expectText("河北"));
    EXPECT_EQ(AddressViewControllerTestApi(*provinces).tableView()->numberOfRows(0), 34);
    EXPECT_EQ(
        AddressViewControllerTestApi(*provinces).tableView()->cellForRow({0, 0})->accessoryType(),
        TableViewCellAccessory::DisclosureIndicator);
    EXPECT_TRUE(expectText("取消"));

    ASSERT_TRUE(tap("北京"));
    settle();
    auto cities = level();
    ASSERT_NE(cities, provinces);
    EXPECT_EQ(cities->displayType(), 1);
    EXPECT_EQ(cities->selectedProvince(), "北京");
    EXPECT_EQ(AddressViewControllerTestApi(*cities).tableView()->numberOfRows(0), 2);

    ASSERT_TRUE(tap("城区"));
    settle();
    auto districts = level();
    EXPECT_EQ(districts->displayType(), 2);
    EXPECT_EQ(districts->selectedProvince(), "北京");
    EXPECT_EQ(districts->selectedCity(), "城区");
    EXPECT_EQ(
        AddressViewControllerTestApi(*districts).tableView()->cellForRow({0, 0})->accessoryType(),
        TableViewCellAccessory::None);
    EXPECT_EQ(markOf(*districts),
              (std::vector<std::string>{"unchecked", "unchecked", "unchecked"}));
    ASSERT_TRUE(tap("西城区"));
    EXPECT_EQ(markOf(*districts), (std::vector<std::string>{"unchecked", "checked", "unchecked"}));
    ASSERT_TRUE(tap("东城区"));
    EXPECT_EQ(markOf(*districts), (std::vector<std::string>{"checked", "unchecked", "unchecked"}));
    EXPECT_EQ(districts->selectedArea(), std::optional<std::string>("东城区"));

    // Back one level and another city: a new district screen without a mark.
    back();
    settle();
    ASSERT_TRUE(tap("郊区"));
    settle();
    ASSERT_NE(level(), districts);
    EXPECT_FALSE(level()->selectedArea());
}

// "取消" in the alert pops past the district, city and province levels straight to the editor, sends
// no request and leaves the place as it was.
TEST_F(AddressViewControllerTest, CancelInTheAlertGoesStraightBackToTheEditor) {
    auto editor = openFromEditor();
    choose("朝阳区");
    ASSERT_TRUE(tap("确定"));
    ASSERT_TRUE(AddressViewControllerTestApi(*level()).confirmAlert());
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"选择地址/北京-城区-朝阳区"});
    EXPECT_EQ(AddressViewControllerTestApi(*level()).confirmAlert()->buttonTitles(),
              (std::vector<std::string>{"提交", "取消"}));
    ASSERT_TRUE(tap("取消"));
    settle();
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(service().requests("POST", "/v2/user/address").empty());
    EXPECT_EQ(recorded("place"), "上海-城区-静安区");
    EXPECT_EQ(placeRow(*editor), "上海-城区-静安区");
}

TEST_F(AddressViewControllerTest, SubmitSendsTheThreeNamesAndStoresThemOnOne) {
    struct Case {
        Value code;
        bool back;
    };
    // Code "0" as a string counts as a failure and the number 1 as success. Neither case shows a
    // toast.
    for (const Case& c : {Case{"0", false}, Case{1, true}}) {
        SCOPED_TRACE(c.code.description());
        service().clear();
        service().answerJson("POST", "/v2/user/address", answer(c.code, "修改成功"));
        auto editor = openFromEditor();
        choose("朝阳区");
        auto districts = level();
        ASSERT_TRUE(tap("确定"));
        ASSERT_TRUE(tap("提交"));
        settle();
        EXPECT_EQ(sent("/v2/user/address"),
                  std::vector<NameValueList>{memberFields(
                      {{"province", "北京"}, {"city", "城区"}, {"district", "朝阳区"}})});
        EXPECT_TRUE(toasts().empty());
        // On failure the district screen stays and the record is untouched. The stack is cut back
        // to the editor, and back() pops that too, so the next round's openFromEditor pushes a
        // fresh editor.
        if (!c.back) {
            EXPECT_EQ(top(), districts);
            EXPECT_EQ(recorded("place"), "上海-城区-静安区");
            homeStack().popToViewController(editor.get(), false);
            back();
            settle();
            continue;
        }
        // On success the three names are stored joined by dashes, and the editor's place row shows
        // the same text.
        EXPECT_EQ(top(), editor);
        EXPECT_EQ(recorded("place"), "北京-城区-朝阳区");
        EXPECT_EQ(placeRow(*editor), "北京-城区-朝阳区");
    }
}

// While the city has districts and none is chosen, "确定" does nothing: there is no alert, no
// confirmAlert is kept, and the screen stays.
TEST_F(AddressViewControllerTest, ACityWithDistrictsWaitsForOne) {
    openFromEditor();
    choose("");
    auto districts = level();
    ASSERT_TRUE(tap("确定"));
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(AddressViewControllerTestApi(*districts).confirmAlert());
    EXPECT_EQ(top(), districts);
}

// Builds the district level by hand with a single string in its areas, which gives zero rows. The
// alert then reads "海南-三沙市" without a district, the district is sent as "", and the record stores
// just the two names with one dash between them.
TEST_F(AddressViewControllerTest, ACityWithoutDistrictsIsSentWithAnEmptyDistrict) {
    service().answerJson("POST", "/v2/user/address", answer("1", "修改成功"));
    auto editor = openFromEditor();
    auto districts = makeScreen<AddressViewController>();
    districts->setDisplayType(2);
    districts->setAreas(Value::array({Value("not a district")}));
    districts->setSelectedProvince("海南");
    districts->setSelectedCity("三沙市");
    homeStack().pushViewController(districts, false);
    settle();
    EXPECT_EQ(AddressViewControllerTestApi(*districts).tableView()->numberOfRows(0), 0)
        << "a text is no row";
    ASSERT_TRUE(tap("确定"));
    EXPECT_EQ(alertTexts(), std::vector<std::string>{"选择地址/海南-三沙市"});
    ASSERT_TRUE(tap("提交"));
    settle();
    EXPECT_EQ(sent("/v2/user/address"),
              std::vector<NameValueList>{
                  memberFields({{"province", "海南"}, {"city", "三沙市"}, {"district", ""}})});
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(recorded("place"), "海南-三沙市");
}

// On the province level "取消" pops only that screen, which leaves the editor on top.
TEST_F(AddressViewControllerTest, TheProvinceLevelsCancelPopsOneScreen) {
    auto editor = openFromEditor();
    ASSERT_TRUE(tap("取消"));
    settle();
    EXPECT_EQ(top(), editor);
}

}  // namespace
