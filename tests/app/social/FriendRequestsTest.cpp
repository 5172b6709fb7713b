/*
 * Drives the friend-request list, the people search and the request-reason screens against a faked
 * service. Each fixture runs SocialHarness::SetUp and then answerFriendScreens. FriendRequestsTest
 * also presets three requests plus a stray element, and a handle answer. Screens are read through
 * their TestApi wrappers, and the checks cover request fields, rows, buttons, toasts, alerts and
 * the last navigation move. Looping tests pop to root after each case, so every push starts
 * afresh.
 */
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/NameSearchBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/widgets/ProgressHud.h"
#include "social/AddPersonViewController.h"
#include "social/ApplyFriendViewController.h"
#include "social/FriendViewController.h"
#include "social/PersonRowCell.h"
#include "social/PlayerDetailViewController.h"
#include "social/ReasonApplyViewController.h"
#include "tests/app/social/AddPersonViewControllerTestApi.h"
#include "tests/app/social/ApplyFriendViewControllerTestApi.h"
#include "tests/app/social/FriendAnswers.h"
#include "tests/app/social/FriendViewControllerTestApi.h"
#include "tests/app/social/PersonRowCellTestApi.h"
#include "tests/app/social/ReasonApplyViewControllerTestApi.h"
#include "tests/app/social/SocialHarness.h"
#include "tests/support/ScreenShot.h"
#include "tests/support/TableViewChecker.h"

namespace {

// kRequests serves both the request list (GET) and a new request (POST, as
// ReasonApplyTest::kApply).
constexpr const char* kRequests = "/v2/me/friends/requests";
constexpr const char* kHandle = "/v2/me/friends/requests/handle";
constexpr const char* kSearch = "/v2/friends/search";

class FriendRequestsTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerFriendScreens();
        // accept comes as the string "1", the number 1 and 0. The stray element makes no row.
        service().answerJson(
            "GET", kRequests,
            envelope(Value::array({request(31, 1002, "南风", "我是南风", "1"),
                                   request("32", "1003", "老猫", "一起开黑", 1),
                                   request(33, 1004, "阿狸", "加我", 0), "stray"})));
        // The default handle answer, code "1", which tests may replace.
        service().answerJson("POST", kHandle, Value::dictionary({{"code", "1"}}));
    }
    static Value request(const Value& id, const Value& member, const std::string& nickname,
                         const std::string& msg, const Value& accept) {
        return Value::dictionary({{"requestId", id},
                                  {"memberId", member},
                                  {"nickname", nickname},
                                  {"avatarUrl", ""},
                                  {"msg", msg},
                                  {"accept", accept}});
    }
    // The row's button, laid out.
    ButtonPtr buttonOf(ApplyFriendViewController& screen, int row) {
        // Laid out before reading so the row's cell exists.
        window()->layoutTree();
        auto cell = ApplyFriendViewControllerTestApi(screen).tableView()->cellForRow({0, row});
        if (!cell)
            return nullptr;
        // Returns the first Button among the cell's content subviews, or null if there is none.
        for (const auto& view : cell->contentView()->subviews())
            if (auto button = std::dynamic_pointer_cast<Button>(view))
                return button;
        return nullptr;
    }
};

TEST_F(FriendRequestsTest, EveryAppearanceLoadsTheRequestsAndTheirButtonsFollowAccept) {
    auto screen = push<ApplyFriendViewController>();
    EXPECT_EQ(screen->title(), "好友申请");
    const RecordedRequest load = last("GET", kRequests);
    EXPECT_EQ(load.query("userId"), "1001");
    EXPECT_EQ(load.query("accessToken"), "tok");
    // The spinner is gone once the load has finished.
    EXPECT_FALSE(spinnerShowing(*screen));
    ASSERT_EQ(ApplyFriendViewControllerTestApi(*screen).tableView()->numberOfRows(0), 3)
        << "the stray element makes no row";
    EXPECT_TRUE(checkTableDataSource(*ApplyFriendViewControllerTestApi(*screen).tableView()));
    for (const char* text : {"南风", "我是南风", "老猫", "一起开黑", "阿狸", "加我"})
        EXPECT_TRUE(expectText(text));

    struct Case {
        int row;
        const char* title;
        bool acts;
    };
    // Both "1" and 1 count as accepted: the button shows "已接受" and has no target. Only the 0 row
    // acts, and its tag is row + 100, so 102 here.
    for (const Case& c :
         {Case{0, "已接受", false}, Case{1, "已接受", false}, Case{2, "接受", true}}) {
        SCOPED_TRACE(c.row);
        auto button = buttonOf(*screen, c.row);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->hasTargets(ControlEvent::TouchUpInside), c.acts);
        if (c.acts) {
            EXPECT_EQ(button->tag(), c.row + 100);
        }
    }

    homeStack().pushViewController(std::make_shared<ViewController>(), false);
    settle();
    homeStack().popViewController(false);
    settle();
    // Reappearing loads again, so two loads in all.
    EXPECT_EQ(loads(kRequests), 2);
}

TEST_F(FriendRequestsTest, AcceptSendsTheRequestIdAndReloadsWhateverTheAnswer) {
    // The handle answer's code makes no difference: both rounds reload and show the same result.
    for (const Value& code : {Value("1"), Value("0")}) {
        SCOPED_TRACE(code.text());
        service().answerJson("POST", kHandle, Value::dictionary({{"code", code}}));
        auto screen = push<ApplyFriendViewController>();
        // Queued after the push, so only the reload that follows the accept gets this all-accepted
        // list.
        service().answerJson("GET", kRequests,
                             envelope(Value::array({request(31, 1002, "南风", "", "1"),
                                                    request("32", "1003", "老猫", "", "1"),
                                                    request(33, 1004, "阿狸", "", "1")})));
        // Only row 2 (request 33) shows "接受", so its id is sent.
        ASSERT_TRUE(tap("接受"));
        settle();
        const RecordedRequest handle = last("POST", kHandle);
        EXPECT_EQ(handle.field("requestId"), "33");
        EXPECT_EQ(handle.field("op"), "accept");
        EXPECT_EQ(handle.field("userId"), "1001");
        EXPECT_EQ(handle.field("accessToken"), "tok");
        // One load at the push and one after the accept.
        EXPECT_EQ(loads(kRequests), 2);
        EXPECT_FALSE(findText("接受"));
        auto accepted = buttonOf(*screen, 2);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(accepted->currentTitle(), "已接受");
        homeStack().popToRootViewController(false);
        settle();
        // The next round's push loads this single unaccepted request, so "接受" again belongs to
        // request 33.
        service().answerJson("GET", kRequests,
                             envelope(Value::array({request(33, 1004, "阿狸", "", "0")})));
    }
}

TEST_F(FriendRequestsTest, AFailedLoadHidesTheSpinnerAndARowOpensTheSender) {
    // With the load dropped, the spinner is hidden and the table has no rows.
    service().drop("GET", kRequests);
    auto screen = push<ApplyFriendViewController>();
    EXPECT_FALSE(spinnerShowing(*screen));
    EXPECT_EQ(ApplyFriendViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);

    service().answerJson("GET", kRequests,
                         envelope(Value::array({request(31, 1002, "南风", "", "0")})));
    // A second push with one unaccepted request. Its row opens the sender by memberId 1002.
    screen = push<ApplyFriendViewController>();
    ASSERT_TRUE(tapRow(0));
    settle();
    EXPECT_EQ(lastMove(), pushed("PlayerDetailViewController"));
    auto sender = topScreenAs<PlayerDetailViewController>();
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->member(), "1002");
}

TEST_F(FriendRequestsTest, SignedOutItAsksForTheSignInAndSendsNothing) {
    // An empty isON also counts as signed out: nothing is loaded and one alert is shown.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"isON", ""}}));
    auto screen = push<ApplyFriendViewController>();
    EXPECT_EQ(loads(kRequests), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(ApplyFriendViewControllerTestApi(*screen).tableView()->numberOfRows(0), 0);
}

TEST_F(FriendRequestsTest, TheSearchBarOnlyLeadsToFindingPeople) {
    auto screen = push<ApplyFriendViewController>();
    ASSERT_TRUE(ApplyFriendViewControllerTestApi(*screen).searchBar());
    EXPECT_EQ(ApplyFriendViewControllerTestApi(*screen).tableView()->tableHeaderView(),
              ApplyFriendViewControllerTestApi(*screen).searchBar());
    // Run twice to show the bar works again after coming back.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(expectText(NameSearchBar::kPlaceholder));
        // Focusing fails because editing ends at once, leaving no first responder. The screen then
        // pushes the people search.
        EXPECT_FALSE(focus(NameSearchBar::kPlaceholder)) << "editing ends at once";
        EXPECT_EQ(window()->firstResponder(), nullptr);
        settle();
        EXPECT_EQ(lastMove(), pushed("AddPersonViewController"));
        ASSERT_TRUE(back());
        settle();
        EXPECT_EQ(topScreen(), screen);
    }
    // Nothing is ever typed, so the people search never sends a request.
    EXPECT_TRUE(service().requests("POST", kSearch).empty());
}

// The three friend screens show the same light bar; the table headers widen its field.
TEST_F(FriendRequestsTest, TheSearchBarsLookAlike) {
    const double width = Window::screenSize().width;
    struct Case {
        const char* screen;
        ViewControllerPtr opened;
        bool header;
    };
    auto friends = std::make_shared<FriendViewController>();
    auto requests = std::make_shared<ApplyFriendViewController>();
    auto finding = std::make_shared<AddPersonViewController>();
    // The friend list and the request list use the bar as a table header; the people search puts
    // it directly on its own view.
    const Case cases[] = {{"friends", friends, true},
                          {"requests", requests, true},
                          {"finding people", finding, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        push(c.opened);
        const SearchBarPtr bar =
            c.opened == friends    ? FriendViewControllerTestApi(*friends).searchBar()
            : c.opened == requests ? ApplyFriendViewControllerTestApi(*requests).searchBar()
                                   : AddPersonViewControllerTestApi(*finding).searchBar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->placeholder(), "输入名字快速查找");
        EXPECT_EQ(bar->returnKeyType(), ReturnKeyType::Search);
        EXPECT_EQ(bar->barTintColor(), Color::rgb(248, 248, 248));
        // The background image name is present but empty, which differs from no value at all.
        EXPECT_EQ(bar->backgroundImageName(), std::optional<std::string>(""));
        EXPECT_EQ(bar->backgroundColor(), Color::white(0.97));
        EXPECT_EQ(bar->frame(), (Rect{0, 0, width, SearchBar::fittingHeight}));
        if (c.header) {
            // As a table header, the field is widened to the full width and 40 points high.
            EXPECT_EQ(bar->textField()->frame(), (Rect{0, 0, width, 40}));
        } else {
            EXPECT_EQ(bar->superview(), finding->view().get());
            // Placed on the view itself, the field stays narrower than the screen.
            EXPECT_LT(bar->textField()->frame().width(), width);
        }
        EXPECT_TRUE(expectText("输入名字快速查找"));
        EXPECT_FALSE(writeScreenShot(*window(), c.opened->className()).empty());
        homeStack().popToRootViewController(false);
        settle();
    }
}

class AddPersonTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerFriendScreens();
    }
    // Types the text into the bar and presses the search key, as the member does.
    void enter(const std::string& text) {
        ASSERT_TRUE(retype(*AddPersonViewControllerTestApi(*screen).searchBar(), text));
        ASSERT_TRUE(type("\n"));
        EXPECT_FALSE(AddPersonViewControllerTestApi(*screen).searchBar()->isFirstResponder())
            << "the keyboard goes";
    }
    void search(const std::string& text) {
        enter(text);
        settle();
    }
    // Reads the nicknames of the PersonRowCells in section 0, using "(no cell)" for a row without
    // one.
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        window()->layoutTree();
        for (int row = 0;
             row < AddPersonViewControllerTestApi(*screen).tableView()->numberOfRows(0); ++row) {
            auto cell = std::dynamic_pointer_cast<PersonRowCell>(
                AddPersonViewControllerTestApi(*screen).tableView()->cellForRow({0, row}));
            names.push_back(cell ? PersonRowCellTestApi(*cell).nicknameLabel()->text()
                                 : "(no cell)");
        }
        return names;
    }
    // memberId is set after the dictionary is built, so cases can pass Value() and Value::null()
    // as the id.
    static Value person(const Value& id, const std::string& nickname) {
        Value found = Value::dictionary({{"nickname", nickname}, {"avatar", ""}});
        found.set("memberId", id);
        return found;
    }
    // Each test assigns this before calling enter or search.
    std::shared_ptr<AddPersonViewController> screen;
};

TEST_F(AddPersonTest, AnEmptySearchSendsNothingAndLaysOutNoTable) {
    screen = push<AddPersonViewController>();
    EXPECT_EQ(screen->title(), "添加好友");
    // An empty search sends nothing and creates no table.
    search("");
    EXPECT_TRUE(service().requests("POST", kSearch).empty());
    EXPECT_FALSE(AddPersonViewControllerTestApi(*screen).tableView());

    // A touch on the screen puts the keyboard away and searches nothing.
    ASSERT_TRUE(retype(*AddPersonViewControllerTestApi(*screen).searchBar(), "南"));
    // Tapping elsewhere on the screen puts the keyboard away without searching, even with "南"
    // typed.
    tapAt(100, 400);
    settle();
    EXPECT_FALSE(AddPersonViewControllerTestApi(*screen).searchBar()->isFirstResponder());
    EXPECT_TRUE(service().requests("POST", kSearch).empty());
}

TEST_F(AddPersonTest, OnlyABareListFindsPeople) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> names;
    };
    const Value found = Value::array({person(1002, "南风"), person("1003", "南风2"), 5});
    // Only a bare array fills rows, and its bare 5 makes none. An envelope or non-JSON answer
    // leaves an empty table, which still exists.
    const Case cases[] = {
        {"a list", found.toJson(), {"南风", "南风2"}},
        {"an empty list", "[]", {}},
        {"an envelope", envelope(found).toJson(), {}},
        {"not JSON", "oops", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service().answer("POST", kSearch, 200, c.body);
        screen = push<AddPersonViewController>();
        search("南风");
        const RecordedRequest sent = last("POST", kSearch);
        EXPECT_EQ(sent.field("nickname"), "南风");
        EXPECT_EQ(sent.field("userId"), "1001");
        EXPECT_EQ(sent.field("accessToken"), "tok");
        ASSERT_TRUE(AddPersonViewControllerTestApi(*screen).tableView());
        EXPECT_EQ(shownNames(), c.names);
        EXPECT_FALSE(spinnerShowing(*screen));
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(AddPersonTest, AFailedSearchKeepsTheEarlierRows) {
    service().answerJson("POST", kSearch, Value::array({person(1002, "南风")}));
    screen = push<AddPersonViewController>();
    search("南");
    service().drop("POST", kSearch);
    // Sends "北" unsettled so answerNow can finish it as a failure.
    enter("北");
    answerNow();
    EXPECT_EQ(toasts(), std::vector<std::string>{"请求失败!"});
    // After the failure the rows from the earlier "南" search stay.
    EXPECT_EQ(shownNames(), std::vector<std::string>{"南风"});
    EXPECT_FALSE(spinnerShowing(*screen));
}

TEST_F(AddPersonTest, AFoundPersonOpensHisDetailUnlessHeHasNoId) {
    service().answerJson("POST", kSearch,
                         Value::array({person(1002, "南风"), person(Value(), "无号"),
                                       person(Value::null(), "空号")}));
    screen = push<AddPersonViewController>();
    search("号");
    for (int row : {1, 2}) {
        ASSERT_TRUE(tapRow(row));
        settle();
        EXPECT_EQ(topScreen(), screen) << row;
    }
    ASSERT_TRUE(tapRow(0));
    settle();
    EXPECT_EQ(lastMove(), pushed("PlayerDetailViewController"));
    auto detail = topScreenAs<PlayerDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->member(), "1002");
    // A detail screen opened from the search has an empty fromBook, unlike the "1" set from the
    // friend list.
    EXPECT_EQ(detail->fromBook(), "");
}

class ReasonApplyTest : public SocialHarness {
protected:
    void SetUp() override {
        SocialHarness::SetUp();
        answerFriendScreens();
    }
    // The same path as the request list, used here with POST.
    static constexpr const char* kApply = "/v2/me/friends/requests";
};

TEST_F(ReasonApplyTest, TheFirstMessageNamesTheMember) {
    auto screen = std::make_shared<ReasonApplyViewController>();
    // The member id is set before the push.
    screen->setMemberId("1002");
    push(screen);
    EXPECT_EQ(screen->title(), "申请理由");
    // The text view starts with a preset message, which is also what is sent when nothing is
    // typed.
    EXPECT_EQ(ReasonApplyViewControllerTestApi(*screen).textView()->text(), "我是阿强,想加你好友!");
    EXPECT_TRUE(expectText("发送"));
}

TEST_F(ReasonApplyTest, TheAnswerDecidesTheToastTheCallbackAndThePopInThisOrder) {
    struct Case {
        const char* what;
        std::optional<Value> code;  // none: the transport fails
        std::string memberId;
        bool clearMessage;
        bool sent;
        std::vector<std::string> toastsAtCallback;  // empty and !called: no callback
        bool called;
        bool pops;
        std::vector<std::string> toasts;
    };
    // A code of 1, as text or as a number, shows the toast before the callback and then pops.
    // "1003" calls back first and then shows its toast, also popping. "1002", "1001" and a
    // transport failure show a failure toast and stay. An emptied message or an empty member sends
    // nothing.
    const Case cases[] = {
        {"1", Value("1"), "1002", false, true, {"申请成功"}, true, true, {"申请成功"}},
        {"1 as a number", Value(1), "1002", false, true, {"申请成功"}, true, true, {"申请成功"}},
        {"1003", Value("1003"), "1002", false, true, {}, true, true, {"申请成功,等待对方同意"}},
        {"1002", Value("1002"), "1002", false, true, {}, false, false, {"申请失败"}},
        {"1001", Value("1001"), "1002", false, true, {}, false, false, {"申请失败"}},
        {"transport", std::nullopt, "1002", false, true, {}, false, false, {"请求失败!"}},
        {"emptied message",
         Value("1"),
         "1002",
         true,
         false,
         {},
         false,
         false,
         {"申请失败,请稍后再试"}},
        {"no member", Value("1"), "", false, false, {}, false, false, {"申请失败,请稍后再试"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.code)
            service().answerJson("POST", kApply, Value::dictionary({{"code", *c.code}}));
        else
            service().drop("POST", kApply);
        auto screen = std::make_shared<ReasonApplyViewController>();
        screen->setMemberId(c.memberId);
        bool called = false;
        std::vector<std::string> toastsAtCallback;
        bool onTopAtCallback = false;
        // Records the toasts and whether the screen is on top at the moment of the call, to check
        // the order of callback, toast and pop.
        screen->setIsSelectBlock([&](const std::string& yes) {
            EXPECT_EQ(yes, "YES");
            called = true;
            toastsAtCallback = toasts();
            onTopAtCallback = topScreen() == screen;
        });
        push(screen);
        if (c.clearMessage) {
            ASSERT_TRUE(
                ReasonApplyViewControllerTestApi(*screen).textView()->becomeFirstResponder());
            // Forty backspaces are more than the preset message's length, so they empty it.
            for (std::size_t i = 0; i < 40; ++i)
                ReasonApplyViewControllerTestApi(*screen).textView()->deleteBackward();
        }
        ASSERT_TRUE(tap("发送"));
        answerNow();
        // A request is sent only when both the message and the member id are present.
        EXPECT_EQ(service().requests("POST", kApply).size(), c.sent ? 1u : 0u);
        if (c.sent) {
            const RecordedRequest sent = last("POST", kApply);
            EXPECT_EQ(sent.field("msg"), "我是阿强,想加你好友!");
            EXPECT_EQ(sent.field("addId"), "1002");
            EXPECT_EQ(sent.field("userId"), "1001");
            EXPECT_EQ(sent.field("accessToken"), "tok");
        }
        EXPECT_EQ(called, c.called);
        if (called) {
            EXPECT_EQ(toastsAtCallback, c.toastsAtCallback);
            EXPECT_TRUE(onTopAtCallback) << "called before the pop";
        }
        EXPECT_EQ(toasts(), c.toasts);
        if (c.pops) {
            EXPECT_EQ(lastMove(), popped("ClubViewController"));
        } else {
            EXPECT_EQ(topScreen(), screen);
        }
        // Settle, pop to root and settle again, so the next case starts from the root.
        settle();
        homeStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(ReasonApplyTest, ATypedMessageIsSent) {
    service().answerJson("POST", kApply, Value::dictionary({{"code", "1002"}}));
    auto screen = std::make_shared<ReasonApplyViewController>();
    screen->setMemberId("1002");
    push(screen);
    ReasonApplyViewControllerTestApi(*screen).textView()->becomeFirstResponder();
    // The typed character is appended to the preset text.
    ASSERT_TRUE(type("哈"));
    ASSERT_TRUE(tap("发送"));
    settle();
    EXPECT_EQ(last("POST", kApply).field("msg"), "我是阿强,想加你好友!哈");
    // Code "1002" refuses the request: the screen stays and keeps the typed text.
    EXPECT_EQ(topScreen(), screen) << "a refused request keeps the text for another try";
    EXPECT_EQ(ReasonApplyViewControllerTestApi(*screen).message(), "我是阿强,想加你好友!哈");
}

}  // namespace
