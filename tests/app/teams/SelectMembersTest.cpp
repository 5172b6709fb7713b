/*
 * Tests for the friend picker that invites chosen friends to a team. Friends come from the list
 * written through FriendListFile. Tapping rows toggles each friend, and "完成" posts the invitation.
 * On success the picker calls the group callback, when one is set, and leaves the top of the
 * stack. A refusal or a failure toasts and keeps the picker and its choices, so a second tap of
 * "完成" can retry.
 */
#include <string>
#include <vector>

#include "Utils/Tools/FriendListFile.h"
#include "social/LTableViewCell.h"
#include "teams/SelectMembersViewController.h"
#include "tests/app/social/LTableViewCellTestApi.h"
#include "tests/app/teams/SelectMembersViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

class SelectMembersTest : public TeamScreensHarness {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
    }
    static Value buddy(const Value& id, const std::string& nickname) {
        return Value::dictionary({{"memberId", id}, {"nickname", nickname}, {"avatarUrl", ""}});
    }
    // Ids mix numbers and text on purpose. The ASSERT inside this void helper only returns from
    // the helper, not from the calling test.
    void writeFriends() {
        ASSERT_TRUE(FriendListFile::write(
            Value::array({buddy(11, "阿狸"), buddy("12", "盖伦"), buddy(13, "提莫")})));
    }
    // The picker always gets team id "88". The callback is only set when handed is non-null, and
    // each success appends the friends first and then the ids, so one success adds two entries.
    std::shared_ptr<SelectMembersViewController> openPicker(std::vector<Value>* handed) {
        auto picker = makeScreen<SelectMembersViewController>();
        picker->setTeamId("88");
        if (handed) {
            picker->setGroupBlock([handed](const Value& friends, const Value& ids) {
                handed->push_back(friends);
                handed->push_back(ids);
            });
        }
        return pushScreen(picker);
    }
    // Returns false when the row has no cell or the cell is not an LTableViewCell, and otherwise
    // returns the cell's checked state.
    bool checked(const SelectMembersViewController& picker, int row) {
        auto cell = std::dynamic_pointer_cast<LTableViewCell>(
            SelectMembersViewControllerTestApi(picker).tableView()->cellForRow({0, row}));
        return cell && LTableViewCellTestApi(*cell).isChecked();
    }
};

// Rows are tapped in the order 2, 1, 0, then 1 again, which unchecks row 1. The request still
// lists 11 then 13 in file order, and the numeric ids are both sent and handed back as text.
TEST_F(SelectMembersTest, ChosenFriendsAreInvitedInFileOrderWithTheirIdsAsText) {
    writeFriends();
    service().answerJson("POST", "/v2/me/teams/invite", answer(1, "邀请成功"));
    std::vector<Value> handed;
    auto picker = openPicker(&handed);
    EXPECT_TRUE(checkTableDataSource(*SelectMembersViewControllerTestApi(*picker).tableView()));
    EXPECT_TRUE(expectText("盖伦"));
    ASSERT_TRUE(tapRow(2));
    ASSERT_TRUE(tapRow(1));
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tapRow(1));  // chosen, then let go again
    EXPECT_TRUE(checked(*picker, 0));
    EXPECT_FALSE(checked(*picker, 1));
    EXPECT_TRUE(checked(*picker, 2));

    ASSERT_TRUE(tap("完成"));
    answerNow();
    auto request = service().lastRequest("/v2/me/teams/invite");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->fields, (NameValueList{{"userId", "1001"},
                                              {"accessToken", "tok"},
                                              {"teamId", "88"},
                                              {"memberIds[]", "11"},
                                              {"memberIds[]", "13"}}));
    settle();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], Value::array({buddy("11", "阿狸"), buddy("13", "提莫")}));
    EXPECT_EQ(handed[1], Value::array({"11", "13"}));
    EXPECT_NE(top(), picker);
}

// No friend file is written here. The toast and the empty table are checked on a second picker
// pushed animated, and "完成" with nothing chosen only raises an alert, without posting.
TEST_F(SelectMembersTest, NoFriendFileGivesAnEmptyListAndNothingToSend) {
    auto picker = openPicker(nullptr);
    homeStack().popViewController(false);
    homeStack().pushViewController(makeScreen<SelectMembersViewController>(), true);
    runPending();
    EXPECT_EQ(toasts(), std::vector<std::string>{"您没有好友,去添加吧!"});
    settle();
    auto empty = std::dynamic_pointer_cast<SelectMembersViewController>(top());
    ASSERT_TRUE(empty);
    EXPECT_EQ(SelectMembersViewControllerTestApi(*empty).tableView()->numberOfRows(0), 0);
    ASSERT_TRUE(tap("完成"));
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->message(), "请选择好友");
    EXPECT_EQ(alerts().back()->buttonTitles(), std::vector<std::string>{"取消"});
    EXPECT_TRUE(service().requests("POST", "/v2/me/teams/invite").empty());
}

// Row 1 ("12") stays chosen through a refusal (code "0", whose msg is toasted) and through a
// dropped request ("请求失败!"). The callback is not called for either. After clear(), the success
// answer sends just "12" and calls the callback once.
TEST_F(SelectMembersTest, ARefusalOrAFailureKeepsTheChoicesForASecondTry) {
    writeFriends();
    std::vector<Value> handed;
    auto picker = openPicker(&handed);
    ASSERT_TRUE(tapRow(1));

    service().answerJson("POST", "/v2/me/teams/invite", answer("0", "对方已在战队中"));
    ASSERT_TRUE(tap("完成"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"对方已在战队中"});
    settle();

    service().drop("POST", "/v2/me/teams/invite");
    ASSERT_TRUE(tap("完成"));
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    settle();
    EXPECT_EQ(top(), picker);
    EXPECT_TRUE(handed.empty());

    service().clear();
    service().answerJson("POST", "/v2/me/teams/invite", answer(1, "邀请成功"));
    ASSERT_TRUE(tap("完成"));
    settle();
    auto request = service().lastRequest("/v2/me/teams/invite");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->fieldValues("memberIds[]"), std::vector<std::string>{"12"});
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_NE(top(), picker);
}

// Even with no callback set, a successful invitation still takes the picker off the top.
TEST_F(SelectMembersTest, WithoutAGroupCallbackTheInvitationOnlyCloses) {
    writeFriends();
    service().answerJson("POST", "/v2/me/teams/invite", answer(1, "邀请成功"));
    auto picker = openPicker(nullptr);
    ASSERT_TRUE(tapRow(0));
    ASSERT_TRUE(tap("完成"));
    settle();
    EXPECT_NE(top(), picker);
}

}  // namespace
