/*
 * Runs one suite twice, once for join requests and once for invitations, checking the loading,
 * opening and accepting that both lists share. Feature holds what differs between them: the list
 * path, the id key, the class names, the push kind, how the list answer nests its items, and how
 * to reach the detail id and the list's table. SetUp signs in as 1001 and scripts three items with
 * ids "31", 32 and "33", plus a successful handle answer. openList pushes a new list and stores it
 * in list, which the other helpers read. INSTANTIATE_TEST_SUITE_P names the two runs after
 * Feature::name.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Paths.h"
#include "teams/ApplyJoinTeamVIewController.h"
#include "teams/JoinDetailViewController.h"
#include "teams/TeamApplyDetailViewController.h"
#include "teams/TeamApplyViewController.h"
#include "tests/app/teams/ApplyJoinTeamVIewControllerTestApi.h"
#include "tests/app/teams/TeamApplyViewControllerTestApi.h"
#include "tests/app/teams/TeamScreensHarness.h"
#include "tests/support/TableViewChecker.h"

namespace {

// What the join requests and the invitations have in common, for the tests of both.
struct Feature {
    std::string name;
    std::string listPath;
    std::string idKey;
    std::string listClass;
    std::string detailClass;
    std::string pushKind;
    // The list answer for these items.
    std::function<Value(const Value& items)> listAnswer;
    // One list item with its id and its first line.
    std::function<Value(const Value& id, const std::string& title)> item;
    std::function<ViewControllerPtr()> makeList;
    // The id the detail screen on top was given.
    std::function<Value(const ViewControllerPtr&)> detailId;
    // The list's table.
    std::function<TableViewPtr(const ViewControllerPtr&)> table;
};

// Lets the test framework print a Feature by its name in failure messages instead of dumping its
// bytes.
void PrintTo(const Feature& feature, std::ostream* out) {
    *out << feature.name;
}

Feature requests() {
    return {"requests",
            "/v2/me/teamRequests",
            "requestId",
            "ApplyJoinTeamVIewController",
            "JoinDetailViewController",
            "teamJoinReqest",
            [](const Value& items) {
                // Requests nest the items under data.requests.
                return Value::dictionary(
                    {{"code", "1"}, {"data", Value::dictionary({{"requests", items}})}});
            },
            [](const Value& id, const std::string& title) {
                return Value::dictionary({{"requestId", id},
                                          {"requestTitle", title},
                                          {"teamName", "熊猫战队"},
                                          {"thumbnailUrl", ""},
                                          {"accept", "0"}});
            },
            [] { return std::make_shared<ApplyJoinTeamVIewController>(); },
            [](const ViewControllerPtr& top) {
                auto detail = std::dynamic_pointer_cast<JoinDetailViewController>(top);
                // Returns an empty Value when the top screen is not a join request detail.
                return detail ? detail->requestId() : Value();
            },
            [](const ViewControllerPtr& list) {
                auto screen = std::dynamic_pointer_cast<ApplyJoinTeamVIewController>(list);
                return screen ? ApplyJoinTeamVIewControllerTestApi(*screen).tableView() : nullptr;
            }};
}

Feature invitations() {
    return {"invitations",
            "/v2/me/teamInvitations",
            "invitationId",
            "TeamApplyViewController",
            "TeamApplyDetailViewController",
            "teamInvitation",
            [](const Value& items) {
                // Invitations place the items directly under data.
                return Value::dictionary({{"code", "1"}, {"data", items}});
            },
            [](const Value& id, const std::string& title) {
                return Value::dictionary({{"invitationId", id},
                                          {"teamName", title},
                                          {"avatarUrl", ""},
                                          {"invitationMemberName", "南风"},
                                          {"invitationMemberId", 1002},
                                          {"accept", "0"}});
            },
            [] { return std::make_shared<TeamApplyViewController>(); },
            [](const ViewControllerPtr& top) {
                auto detail = std::dynamic_pointer_cast<TeamApplyDetailViewController>(top);
                return detail ? detail->invitationId() : Value();
            },
            [](const ViewControllerPtr& list) {
                auto screen = std::dynamic_pointer_cast<TeamApplyViewController>(list);
                return screen ? TeamApplyViewControllerTestApi(*screen).tableView() : nullptr;
            }};
}

class TeamMessagesTest : public TeamScreensHarness, public ::testing::WithParamInterface<Feature> {
protected:
    void SetUp() override {
        TeamScreensHarness::SetUp();
        signInAs("1001");
        const Feature& f = GetParam();
        // Ids mix strings and a number. Item 32 is numeric, and the row test expects the detail
        // page to keep it numeric.
        answerItems(Value::array({f.item("31", "第一"), f.item(32, "第二"), f.item("33", "第三")}));
        answerHandle("1");
    }
    void answerItems(const Value& items) {
        service().answerJson("GET", GetParam().listPath, GetParam().listAnswer(items));
    }
    void answerHandle(const Value& code) {
        service().answerJson("POST", GetParam().listPath + "/handle",
                             Value::dictionary({{"code", code}, {"msg", "好"}}));
    }
    // The home screen, then the list on top of it.
    ViewControllerPtr openList() {
        // Each call pushes a newly made list and replaces list, so helpers always act on the
        // latest screen.
        list = push<ViewController>(GetParam().makeList());
        return list;
    }
    int listLoads() {
        return static_cast<int>(service().requests("GET", GetParam().listPath).size());
    }
    ButtonPtr agreeButtonOf(int index) {
        // Lays out the window first so the table has cells for cellForRow to return.
        window()->layoutTree();
        auto table = GetParam().table(list);
        // The request list shows one item per section and the invitation list one item per row, so
        // the index goes into a different slot of the index path.
        const bool sections = GetParam().name == "requests";
        auto cell = table ? table->cellForRow(sections ? IndexPath{index, 0} : IndexPath{0, index})
                          : nullptr;
        if (!cell)
            return nullptr;
        // The first Button among the cell's subviews is taken as the agree button.
        for (const auto& view : cell->contentView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<Button>(view))
                return button;
        }
        return nullptr;
    }
    int rowCount() {
        auto table = GetParam().table(list);
        int rows = 0;
        // Sums the rows of all sections, because the request list spreads its items over sections.
        for (int section = 0; table && section < table->numberOfSections(); ++section)
            rows += table->numberOfRows(section);
        return rows;
    }
    bool tapItem(int index) {
        return GetParam().name == "requests" ? tapRow(0, index) : tapRow(index, 0);
    }

    ViewControllerPtr list;
};

TEST_P(TeamMessagesTest, SignedOutTheListAsksForTheSignInAndSendsNothing) {
    // A record for 1001 with isON "off" counts as signed out, so the list must show exactly one
    // sign-in alert and send no load.
    ASSERT_TRUE(
        AccountRecord::writeWhole(AccountRecord::Entries{{"memberId", "1001"}, {"isON", "off"}}));
    openList();
    EXPECT_EQ(listLoads(), 0);
    const auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message(), "您的账号还未登录!");
}

TEST_P(TeamMessagesTest, ANotificationThatOpensTheAppShowsTheListLoaded) {
    const Feature& f = GetParam();
    ASSERT_TRUE(LocationManager::simulate("off"));
    OVUtils::setObject(Bundle::version(), "version");
    // The push payload's type is the feature's pushKind. The launch must end with that list pushed
    // without animation and loaded once.
    launch(Value::dictionary({{"remoteNotification", Value::dictionary({{"type", f.pushKind}})}}));
    settle();
    EXPECT_EQ(topScreen()->className(), f.listClass);
    EXPECT_EQ(homeStack().lastChange(),
              (NavigationController::StackChange{NavigationController::StackChange::Kind::Push,
                                                 f.listClass, false}));
    EXPECT_EQ(listLoads(), 1);
    EXPECT_TRUE(expectText("第三"));
    for (const auto& alert : alerts())
        EXPECT_NE(alert->message(), "您的账号还未登录!");
}

TEST_P(TeamMessagesTest, ThreeItemsAreThreeRowsAndEachRowActsOnItsOwnItem) {
    const Feature& f = GetParam();
    openList();
    ASSERT_EQ(listLoads(), 1);
    const RecordedRequest load = last("GET", f.listPath);
    // The first load asks for page 1 with the signed-in user and the harness token "tok".
    EXPECT_EQ(load.query("page"), "1");
    EXPECT_EQ(load.query("userId"), "1001");
    EXPECT_EQ(load.query("accessToken"), "tok");
    auto table = f.table(list);
    ASSERT_TRUE(table);
    EXPECT_TRUE(checkTableDataSource(*table));
    for (const char* title : {"第一", "第二", "第三"})
        EXPECT_TRUE(expectText(title));

    // A row opens its own item, the id as it came.
    ASSERT_TRUE(tapItem(1));
    settle();
    EXPECT_EQ(topScreen()->className(), f.detailClass);
    EXPECT_EQ(lastMove(), pushed(f.detailClass));
    // Row 1 holds id 32, which was given as a number, so the detail must receive a number whose
    // text is "32".
    const Value id = f.detailId(topScreen());
    EXPECT_TRUE(id.isNumber());
    EXPECT_EQ(id.text(), "32");
    EXPECT_TRUE(service().lastRequest(f.listPath + "/32"));
    ASSERT_TRUE(back());
    settle();

    // "同意" of the third row accepts the third item.
    auto agree = agreeButtonOf(2);
    ASSERT_TRUE(agree);
    tapView(*this, agree);
    answerNow();
    const RecordedRequest handle = last("POST", f.listPath + "/handle");
    EXPECT_EQ(handle.field(f.idKey), "33");
    EXPECT_EQ(handle.field("op"), "accept");
    EXPECT_EQ(handle.field("userId"), "1001");
    EXPECT_EQ(handle.field("accessToken"), "tok");
}

TEST_P(TeamMessagesTest, AListAcceptPopsTheListOnlyWhenTheServiceSaysOne) {
    struct Case {
        Value code;
        const char* toast;
        bool pops;
    };
    // The string "1" and the number 1 both count as success and pop the list back to
    // ClubViewController. "0" leaves the list on top, so that case pops it by hand.
    for (const Case& c :
         {Case{"1", "成功", true}, Case{1, "成功", true}, Case{"0", "失败", false}}) {
        SCOPED_TRACE(c.code.description());
        answerHandle(c.code);
        openList();
        auto agree = agreeButtonOf(0);
        ASSERT_TRUE(agree);
        tapView(*this, agree);
        answerNow();
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        if (c.pops) {
            EXPECT_EQ(lastMove(), popped("ClubViewController"));
        } else {
            EXPECT_EQ(topScreen(), list);
            homeStack().popViewController(false);
        }
        settle();
    }
}

TEST_P(TeamMessagesTest, TheListLoadsAgainWhenTheDetailPopsBack) {
    const Feature& f = GetParam();
    openList();
    ASSERT_TRUE(tapItem(0));
    settle();
    // Re-answered while the detail page is open, so the load on returning gets only one item.
    answerItems(Value::array({f.item("33", "第三")}));
    ASSERT_TRUE(back());
    settle();
    EXPECT_EQ(listLoads(), 2);
    EXPECT_FALSE(findText("第一"));
    EXPECT_TRUE(expectText("第三"));
    // After the reload the table is also scrolled back to the top.
    EXPECT_EQ(f.table(list)->contentOffset().y, 0);
}

TEST_P(TeamMessagesTest, AnIdHoldingASlashStaysOneSegment) {
    const Feature& f = GetParam();
    answerItems(Value::array({f.item("a/b", "斜杠")}));
    openList();
    ASSERT_TRUE(tapItem(0));
    settle();
    bool found = false;
    for (const auto& request : service().requests())
        found |= request.target.rfind(f.listPath + "/a%2Fb?", 0) == 0;
    EXPECT_TRUE(found);
}

TEST_P(TeamMessagesTest, AnswersWithoutListsOrWithStrayElementsShowOnlyObjects) {
    const Feature& f = GetParam();
    // An answer with no list yields zero rows rather than a failure.
    service().answerJson("GET", f.listPath, Value::dictionary({{"code", "1"}}));
    openList();
    EXPECT_EQ(rowCount(), 0);
    homeStack().popViewController(false);
    settle();
    // The null and the number in the list are skipped; only the dictionary item becomes a row.
    answerItems(Value::array({nullptr, 7, f.item("9", "唯一")}));
    openList();
    ASSERT_TRUE(f.table(list));
    EXPECT_TRUE(checkTableDataSource(*f.table(list)));
    EXPECT_TRUE(expectText("唯一"));
}

INSTANTIATE_TEST_SUITE_P(Both, TeamMessagesTest, ::testing::Values(requests(), invitations()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
