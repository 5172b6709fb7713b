/*
 * Exercises EventDetailViewController against a faked service and the stored account record.
 * openEvent registers the answer for GET /v2/events/<id> and pushes the page; writeRecord replaces
 * the account entries that the sign-up and arena checks read when tapped. The tests cover the
 * header, rows and avatar grid, the state badges and their pixels, row taps, the sign-up decision
 * and where its sheet and alert lead, pages that have not loaded or failed to load, and sharing.
 * Each case pops back to the root, and often settles, so the next case starts on a clean stack.
 */
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Utils/Tools/AccountRecord.h"
#include "accounts/LoginViewController.h"
#include "accounts/RealNameViewController.h"
#include "events/ChoeseClubViewController.h"
#include "events/ChoeseTeamViewController.h"
#include "events/DescribeViewController.h"
#include "events/EventDetailViewController.h"
#include "events/EventVideoViewController.h"
#include "events/PrizeViewController.h"
#include "platform/clients/ShareClient.h"
#include "platform/widgets/ShareSheet.h"
#include "teams/TeamDetailsViewController.h"
#include "tests/app/events/ChoeseClubViewControllerTestApi.h"
#include "tests/app/events/ChoeseTeamViewControllerTestApi.h"
#include "tests/app/events/DescribeViewControllerTestApi.h"
#include "tests/app/events/EventDetailViewControllerTestApi.h"
#include "tests/app/events/EventVideoViewControllerTestApi.h"
#include "tests/app/events/EventsHarness.h"
#include "tests/app/events/PrizeViewControllerTestApi.h"
#include "tests/support/TableViewChecker.h"

namespace {

// Only ids and an empty avatar url; ids run from 500, so the last avatar's team is 500 + count -
// 1.
Value teamsOf(int count) {
    Value teams = Value::array();
    for (int i = 0; i < count; ++i)
        teams.append(Value::dictionary({{"teamId", 500 + i}, {"avatarUrl", ""}}));
    return teams;
}

// A negative teams count leaves the "teams" key out entirely, so a missing list and an empty one
// can be tested apart.
Value eventRecord(const Value& state, int teams) {
    Value record = Value::dictionary(
        {{"eventId", 31},
         {"title", "高校联赛"},
         {"thumbnail", ""},
         {"gameName", "英雄联盟"},
         {"fromDate", "2016-05-01"},
         {"state", state},
         {"awards", "<p>一等奖</p>"},
         {"content", "<p>规则</p>"},
         {"shareObj", Value::dictionary({{"shareHeader", "高校联赛"},
                                         {"shareBody", "一起来"},
                                         {"thumbnailUrl", ""},
                                         {"shareUrl", "https://m.example/e/31"}})}});
    if (teams >= 0)
        record.set("teams", teamsOf(teams));
    return record;
}

class EventDetailTest : public EventsHarness {
protected:
    std::shared_ptr<EventDetailViewController> openEvent(const Value& record,
                                                         const Value& id = Value(31)) {
        // The answer path is built from the id's text, so a string id such as "e 7" yields a path
        // with a space in it.
        service().answerJson("GET", "/v2/events/" + id.text(), envelope(record));
        auto page = std::make_shared<EventDetailViewController>();
        page->setEventId(id);
        page->setHidesBottomBarWhenPushed(true);
        return push(page);
    }
    void writeRecord(const Value& isOn, const Value& authState) {
        // Signs in as member "1001" with the given flag and verification.
        writeRecord("1001", isOn, authState);
    }
    void writeRecord(const Value& memberId, const Value& isOn, const Value& authState) {
        AccountRecord::Entries entries{{"memberId", memberId}, {"token", "tok"}, {"isON", isOn}};
        // An authState for which isNull() holds is left out of the record, which sign-up treats
        // like an unverified member.
        if (!authState.isNull())
            entries.emplace_back("authState", authState);
        // writeWhole replaces the whole record; this ASSERT only ends the helper, not the calling
        // test.
        ASSERT_TRUE(AccountRecord::writeWhole(entries));
    }
    std::vector<ButtonPtr> avatars(EventDetailViewController& page) {
        std::vector<ButtonPtr> buttons;
        // Only Button subviews of the teams footer are kept, in subview order, so the empty-team
        // image is never counted here.
        for (const auto& sub : EventDetailViewControllerTestApi(page).teamsFooter()->subviews())
            if (auto button = std::dynamic_pointer_cast<Button>(sub))
                buttons.push_back(button);
        return buttons;
    }
    std::string topName() { return eventStack().topViewController()->className(); }
    // The sign-in screen is on top, pushed without a prompt of this page (its own
    // location notice aside); it is closed again.
    void expectSignInWithoutPrompt() {
        EXPECT_EQ(topName(), "LoginViewController");
        // Any alert left over must be the location notice; each is dismissed so it cannot leak
        // into the next case.
        for (const auto& alert : alerts()) {
            EXPECT_EQ(alert->message(), "请打开定位服务！");
            alert->dismiss();
        }
        // Pops without animation and settles so the page is on top again before the next case.
        eventStack().popViewController(false);
        settle();
    }
    std::shared_ptr<ShareSheet> shownSheet(EventDetailViewController& page) {
        // Looks only at the page view's direct subviews and returns the first sheet that is
        // showing, or null when none is.
        for (const auto& sub : page.view()->subviews())
            if (auto sheet = std::dynamic_pointer_cast<ShareSheet>(sub);
                sheet && sheet->isShowing())
                return sheet;
        return nullptr;
    }
};

TEST_F(EventDetailTest, TheAnswerFillsTheHeaderTheRowsAndTheAvatarGrid) {
    struct Case {
        int teams;
        int shown;
        int firstRow;
    };
    // Each case gives the team count in the answer, the avatars shown, and how many fall in the
    // first row: -1 (no key) and 0 show none, 20 teams are cut to 14, and a row holds 7.
    const Case cases[] = {{-1, 0, 0}, {0, 0, 0}, {3, 3, 3}, {9, 9, 7}, {20, 14, 7}};
    // Seven 40-point avatars take 280 of the 375-point width, leaving 95 points for 8 equal gaps
    // of 11.875.
    const double gap = (375 - 280) / 8.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.teams);
        auto page = openEvent(eventRecord("inprogress", c.teams));
        // The detail request carries no query; the id travels in the path.
        EXPECT_EQ(last("GET", "/v2/events/31").queryItems.size(), 0u);
        EXPECT_EQ(page->title(), "英雄联盟");
        EXPECT_EQ(EventDetailViewControllerTestApi(*page).titleLabel()->text(), "高校联赛");
        EXPECT_EQ(EventDetailViewControllerTestApi(*page).stateBadge()->image()->name(),
                  "staring.PNG");
        EXPECT_EQ(EventDetailViewControllerTestApi(*page).timeStr(), "2016-05-01");
        // Five rows whatever the team count.
        EXPECT_EQ(EventDetailViewControllerTestApi(*page).tableView()->numberOfRows(0), 5);
        EXPECT_TRUE(checkTableDataSource(*EventDetailViewControllerTestApi(*page).tableView()));

        const auto buttons = avatars(*page);
        ASSERT_EQ(static_cast<int>(buttons.size()), c.shown);
        int firstRow = 0;
        for (int i = 0; i < c.shown; ++i) {
            const auto& button = buttons[static_cast<std::size_t>(i)];
            EXPECT_EQ(button->tag(), 100 + i);
            const int r = i / 7, col = i % 7;
            // For i = 8: r = 1, col = 1, so x = 11.875 + 51.875 = 63.75 and y = 50 + 51.875 =
            // 101.875.
            EXPECT_EQ(button->frame(), (Rect{gap + col * (40 + gap), 50 + r * (40 + gap), 40, 40}));
            firstRow += r == 0;
        }
        EXPECT_EQ(firstRow, c.firstRow);
        // The empty-team image appears exactly when no avatar is shown.
        EXPECT_EQ(countOf(shownImageNames(EventDetailViewControllerTestApi(*page).teamsFooter()),
                          "empty_team"),
                  c.shown ? 0 : 1);
        if (c.shown) {
            // The last avatar opens its own team.
            buttons.back()->tap({20, 20});
            runPending();
            auto team = std::dynamic_pointer_cast<TeamDetailsViewController>(
                eventStack().topViewController());
            ASSERT_TRUE(team);
            EXPECT_EQ(team->teamId().text(), std::to_string(500 + c.shown - 1));
            EXPECT_EQ(lastMove(), pushed("TeamDetailsViewController"));
            eventStack().popViewController(false);
        }
        // The second pop removes the event page itself.
        eventStack().popViewController(false);
    }
}

TEST_F(EventDetailTest, TheStateChoosesTheHeaderBadge) {
    const std::pair<const char*, const char*> cases[] = {
        {"inprogress", "staring.PNG"}, {"pending", ""}, {"finished", "stop"}, {"odd", "stop"}};
    for (const auto& [state, image] : cases) {
        auto page = openEvent(eventRecord(state, 0));
        const auto badge = EventDetailViewControllerTestApi(*page).stateBadge()->image();
        // A missing image is compared as an empty name.
        EXPECT_EQ(badge ? badge->name() : "", image) << state;
        eventStack().popViewController(false);
    }
}

// The badge's word keeps clear of its ring: nothing is painted in the band just
// inside the ring's inner edge (17 points from the centre of the 40-point seal).
TEST_F(EventDetailTest, TheStateBadgesKeepTheirWordsOffTheirRings) {
    for (const char* name : {"staring.PNG", "stop"}) {
        SCOPED_TRACE(name);
        const ImagePtr seal = Image::named(name);
        ASSERT_TRUE(seal);
        // The pixels are read as 32-bit ARGB words, so the top byte of each word is alpha.
        cairo_surface_t* pixels = seal->surface();
        ASSERT_TRUE(pixels);
        const int width = cairo_image_surface_get_width(pixels);
        const int height = cairo_image_surface_get_height(pixels);
        const int stride = cairo_image_surface_get_stride(pixels);
        const unsigned char* data = cairo_image_surface_get_data(pixels);
        // Maps pixels to points, e.g. a 120-pixel-wide image of a 40-point seal gives 3 pixels per
        // point.
        const double scale = width / seal->size().width;
        int inBand = 0;
        int inWord = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto argb =
                    *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                // Pixels with alpha under 64 count as unpainted.
                if ((argb >> 24) < 64)
                    continue;
                // Distance in points from the pixel's centre to the seal's centre at (20, 20).
                const double r = std::hypot((x + 0.5) / scale - 20, (y + 0.5) / scale - 20);
                if (r > 15.5 && r < 16.5)
                    ++inBand;
                if (r < 12)
                    ++inWord;
            }
        }
        EXPECT_EQ(inBand, 0) << "the word touches the ring";
        EXPECT_GT(inWord, 20) << "the word is there";
    }
}

TEST_F(EventDetailTest, TheTimeRowIsInertAndTheArenaRowAsksForAMemberAndAnEvent) {
    auto page = openEvent(eventRecord("pending", 0));
    // Row 0, the time row, pushes nothing.
    ASSERT_TRUE(tapRow(0));
    EXPECT_EQ(topName(), "EventDetailViewController");

    // The member id decides, not "isON": one signed out elsewhere keeps his id and
    // goes on; without an id the sign-in screen comes at once.
    struct Case {
        const char* name;
        Value memberId;
        Value isOn;
        bool member;
    };
    // member is true exactly when a member id is present, as text or as a number; "isON" is
    // ignored, and an empty or absent id means sign-in.
    const Case cases[] = {
        {"visitor", "", "", false},
        {"id gone, flag left", "", "ON", false},
        {"no id at all", Value(), "ON", false},
        {"signed out elsewhere", "1001", "off", true},
        {"signed in", "1001", "ON", true},
        {"numeric id", 1001, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is verified, so only the member id decides.
        writeRecord(c.memberId, c.isOn, "1");
        ASSERT_TRUE(tapRow(1));
        if (!c.member) {
            EXPECT_EQ(lastMove(), pushed("LoginViewController"));
            expectSignInWithoutPrompt();
            continue;
        }
        EXPECT_EQ(lastMove(), pushed("ChoeseClubViewController"));
        auto arenas =
            std::dynamic_pointer_cast<ChoeseClubViewController>(eventStack().topViewController());
        ASSERT_TRUE(arenas);
        EXPECT_EQ(ChoeseClubViewControllerTestApi(*arenas).eventId(), "31");
        eventStack().popViewController(false);
        settle();
    }
    eventStack().popToRootViewController(false);

    // An answer without "eventId" still loads under id 31, but tapping the arena row then shows a
    // single-button alert and pushes nothing.
    Value noId = eventRecord("pending", 0);
    noId.erase("eventId");
    openEvent(noId);
    ASSERT_TRUE(tapRow(1));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->title(), "提示");
    EXPECT_EQ(alerts()[0]->message(), "未获得比赛地址");
    EXPECT_EQ(alerts()[0]->buttonTitles(), (std::vector<std::string>{"确定"}));
    EXPECT_EQ(topName(), "EventDetailViewController");
}

TEST_F(EventDetailTest, TheAwardsDescriptionAndFilmRowsOpenTheirPagesWithTheEventsValues) {
    struct Case {
        int row;
        const char* screen;
        bool hidesBottomBar;
    };
    // Rows 2, 3 and 4 lead to the prize, description and film pages; only the description page
    // hides the bottom bar.
    for (const Case& c :
         {Case{2, "PrizeViewController", false}, Case{3, "DescribeViewController", true},
          Case{4, "EventVideoViewController", false}}) {
        SCOPED_TRACE(c.screen);
        openEvent(eventRecord("pending", 0), Value(31));
        ASSERT_TRUE(tapRow(c.row));
        EXPECT_EQ(lastMove(), pushed(c.screen));
        auto top = eventStack().topViewController();
        EXPECT_EQ(top->hidesBottomBarWhenPushed(), c.hidesBottomBar);
        if (auto prizes = std::dynamic_pointer_cast<PrizeViewController>(top)) {
            EXPECT_EQ(PrizeViewControllerTestApi(*prizes).awards(), Value("<p>一等奖</p>"));
        }
        if (auto description = std::dynamic_pointer_cast<DescribeViewController>(top)) {
            EXPECT_EQ(DescribeViewControllerTestApi(*description).content(), Value("<p>规则</p>"));
        }
        // The id goes on as it was set: a number stays a number.
        if (auto films = std::dynamic_pointer_cast<EventVideoViewController>(top)) {
            EXPECT_EQ(EventVideoViewControllerTestApi(*films).eventId(), Value(31));
        }
        eventStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(EventDetailTest, SignUpChecksTheMemberTheVerificationAndTheEventState) {
    struct Case {
        const char* name;
        Value memberId;
        Value isOn;
        Value authState;
        const char* state;
        const char* pushedScreen;  // or none
        const char* alertMessage;  // or none
        const char* toast;         // or none
        bool sheet;
    };
    // From the cases: without a member id sign-in comes first whatever the state. An unverified
    // member, authState 0 or absent, gets an alert offering verification. A verified member sees
    // only a toast on a finished event, and the sign-up sheet on a pending or running one. The
    // "isON" flag does not matter, and a numeric 1 counts as verified like "1".
    const Case cases[] = {
        {"visitor", "", "", "1", "pending", "LoginViewController", nullptr, nullptr, false},
        {"id gone, flag left", "", "ON", "1", "pending", "LoginViewController", nullptr, nullptr,
         false},
        {"signed out elsewhere", "1001", "off", "1", "pending", nullptr, nullptr, nullptr, true},
        {"not verified", "1001", "ON", 0, "pending", nullptr, "实名认证之后才可以报名赛事", nullptr,
         false},
        {"no verification", "1001", "ON", Value(), "pending", nullptr, "实名认证之后才可以报名赛事",
         nullptr, false},
        {"verified in the app", "1001", "ON", "1", "finished", nullptr, nullptr, "赛事已结束",
         false},
        {"verified at sign-in", "1001", "ON", 1, "pending", nullptr, nullptr, nullptr, true},
        {"in progress", "1001", "ON", "1", "inprogress", nullptr, nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openEvent(eventRecord(c.state, 0));
        // The record is written after the page opens, since the checks read it when the button is
        // tapped.
        writeRecord(c.memberId, c.isOn, c.authState);
        ASSERT_TRUE(tap("参加赛事"));
        // Lets the work queued by the tap run before anything is checked.
        runPending();
        if (c.pushedScreen) {
            EXPECT_EQ(lastMove(), pushed(c.pushedScreen));
            expectSignInWithoutPrompt();
            eventStack().popToRootViewController(false);
            continue;
        }
        EXPECT_EQ(topName(), "EventDetailViewController");
        const auto shown = alerts();
        if (c.alertMessage) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->message(), c.alertMessage);
            EXPECT_EQ(shown[0]->buttonTitles(), (std::vector<std::string>{"取消", "去认证"}));
        } else if (c.sheet) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->style(), AlertStyle::ActionSheet);
            EXPECT_EQ(shown[0]->buttonTitles(),
                      (std::vector<std::string>{"个人报名", "战队报名", "取消"}));
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // The whole toast list is compared, so a case without a toast must show none at all.
        EXPECT_EQ(toasts(),
                  c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        for (const auto& alert : shown)
            alert->dismiss();
        settle();
        eventStack().popToRootViewController(false);
    }
}

TEST_F(EventDetailTest, TheSheetAndTheAlertLeadOnWithTheEventId) {
    struct Case {
        Value authState;
        const char* button;
        const char* screen;
    };
    // The sheet's two sign-up buttons lead to the club and team choosers, the alert's verify
    // button to real-name verification, and cancel on either stays on the event page.
    const Case cases[] = {{"1", "个人报名", "ChoeseClubViewController"},
                          {"1", "战队报名", "ChoeseTeamViewController"},
                          {0, "去认证", "RealNameViewController"},
                          {0, "取消", "EventDetailViewController"},
                          {"1", "取消", "EventDetailViewController"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A string id with a space checks that the id is passed on unchanged.
        openEvent(eventRecord("pending", 0), Value("e 7"));
        writeRecord("ON", c.authState);
        ASSERT_TRUE(tap("参加赛事"));
        ASSERT_TRUE(tapAlertButton(c.button));
        EXPECT_EQ(topName(), c.screen);
        if (auto arenas = std::dynamic_pointer_cast<ChoeseClubViewController>(
                eventStack().topViewController())) {
            EXPECT_EQ(ChoeseClubViewControllerTestApi(*arenas).eventId(), "e 7");
            // A personal sign-up passes no team id as text.
            EXPECT_FALSE(ChoeseClubViewControllerTestApi(*arenas).teamId().isString());
        }
        if (auto teams = std::dynamic_pointer_cast<ChoeseTeamViewController>(
                eventStack().topViewController())) {
            EXPECT_EQ(ChoeseTeamViewControllerTestApi(*teams).eventId(), "e 7");
        }
        settle();
        eventStack().popToRootViewController(false);
    }
    // The id went as one path segment.
    EXPECT_FALSE(service().requests("GET", "/v2/events/e 7").empty());
}

// Sign-in and verification are written first, so the sign-up tap reaches the sheet without any
// loaded state.
TEST_F(EventDetailTest, BeforeTheDetailHasLoadedSignUpOffersTheSheetAndShareSaysThereIsNothing) {
    writeRecord("ON", "1");
    // Holds the detail answer back, so the page stays unloaded until it is released below.
    service().hold("GET", "/v2/events/31");
    auto page = std::make_shared<EventDetailViewController>();
    page->setEventId(Value(31));
    openTab();
    eventStack().pushViewController(page, false);
    runPending();
    // Confirms the request went out before acting on the page, so the test covers the span while
    // it is pending.
    ASSERT_TRUE(service().waitForRequests("GET", "/v2/events/31"));
    page->shareEvent();
    runPending();
    EXPECT_FALSE(shownSheet(*page));
    EXPECT_EQ(toasts(), std::vector<std::string>{"暂无可分享的内容"});
    page->joinEvent();
    runPending();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->buttonTitles(),
              (std::vector<std::string>{"个人报名", "战队报名", "取消"}));
    alerts()[0]->dismiss();
    // The table has no sections until the detail arrives.
    EXPECT_EQ(EventDetailViewControllerTestApi(*page).tableView()->numberOfSections(), 0);
    service().answerJson("GET", "/v2/events/31", envelope(eventRecord("pending", 0)));
    // The answer is set before the release, so the held request completes with it and the page
    // loads.
    service().release("GET", "/v2/events/31");
    settle();
    EXPECT_TRUE(EventDetailViewControllerTestApi(*page).isLoaded());
}

TEST_F(EventDetailTest, OnAPageWhoseLoadFailedSignUpRunsItsTestsWithNoEventState) {
    struct Case {
        const char* name;
        Value memberId;
        Value authState;
        const char* pushedScreen;  // or none
        const char* alertMessage;  // or none
        bool sheet;
    };
    // The "isON" flag is empty in every case; the member id and verification alone decide, as on a
    // loaded page.
    const Case cases[] = {
        {"visitor", "", "1", "LoginViewController", nullptr, false},
        {"not verified", "1001", 0, nullptr, "实名认证之后才可以报名赛事", false},
        {"verified", "1001", "1", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecord(c.memberId, "", c.authState);
        // Dropping the request makes the load fail, which isLoaded confirms before the tap.
        service().drop("GET", "/v2/events/31");
        auto page = std::make_shared<EventDetailViewController>();
        page->setEventId(Value(31));
        page->setHidesBottomBarWhenPushed(true);
        push(page);
        ASSERT_FALSE(EventDetailViewControllerTestApi(*page).isLoaded());
        ASSERT_TRUE(tap("参加赛事"));
        runPending();
        if (c.pushedScreen) {
            EXPECT_EQ(lastMove(), pushed(c.pushedScreen));
            expectSignInWithoutPrompt();
        } else {
            EXPECT_EQ(topName(), "EventDetailViewController");
            const auto shown = alerts();
            ASSERT_EQ(shown.size(), 1u);
            if (c.alertMessage) {
                EXPECT_EQ(shown[0]->message(), c.alertMessage);
            }
            if (c.sheet) {
                EXPECT_EQ(shown[0]->style(), AlertStyle::ActionSheet);
                // The sheet leads on with the page's own event id.
                ASSERT_TRUE(tapAlertButton("战队报名"));
                EXPECT_EQ(topName(), "ChoeseTeamViewController");
                auto teams = std::dynamic_pointer_cast<ChoeseTeamViewController>(
                    eventStack().topViewController());
                ASSERT_TRUE(teams);
                // The numeric id 31 set on the page reaches the team chooser as the text "31".
                EXPECT_EQ(ChoeseTeamViewControllerTestApi(*teams).eventId(), "31");
            } else {
                shown[0]->dismiss();
            }
        }
        settle();
        eventStack().popToRootViewController(false);
    }
}

TEST_F(EventDetailTest, ShareSaysSoWhenThePageHasNoCardToSend) {
    struct Case {
        const char* name;
        Value shareObj;  // missing: the load failed
    };
    // Covers a failed load, an explicit null card, and a card with a header but no page to share.
    const Case cases[] = {
        {"failed load", Value()},
        {"no card", Value::null()},
        {"a card without a page", Value::dictionary({{"shareHeader", "高校联赛"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<EventDetailViewController> page;
        if (std::string(c.name) == "failed load") {
            service().drop("GET", "/v2/events/31");
            page = std::make_shared<EventDetailViewController>();
            page->setEventId(Value(31));
            page->setHidesBottomBarWhenPushed(true);
            push(page);
            settle();
            ASSERT_FALSE(EventDetailViewControllerTestApi(*page).isLoaded());
        } else {
            Value record = eventRecord("pending", 0);
            record.set("shareObj", c.shareObj);
            page = openEvent(record);
        }
        // The count of sent share requests is taken before the tap, so the later check proves
        // nothing was sent.
        const std::size_t before = ShareClient::shared().sentRequests().size();
        ASSERT_TRUE(tap("分享"));
        EXPECT_FALSE(shownSheet(*page));
        EXPECT_EQ(toasts(), std::vector<std::string>{"暂无可分享的内容"});
        settle();
        EXPECT_EQ(ShareClient::shared().sentRequests().size(), before);
        eventStack().popToRootViewController(false);
        settle();
    }
}

TEST_F(EventDetailTest, ShareSendsTheEventCardToTheChosenSceneAndTheBlankPlaceCancels) {
    // Each pair is a sheet item index and the scene it should send to; index 2 is the blank cancel
    // item, marked -1.
    const std::pair<int, int> cases[] = {{0, kShareSceneChat}, {1, kShareSceneTimeline}, {2, -1}};
    for (const auto& [index, scene] : cases) {
        SCOPED_TRACE(index);
        const std::size_t before = ShareClient::shared().sentRequests().size();
        Value record = eventRecord("pending", 0);
        Value share = record["shareObj"];
        // A thumbnail that fails to arrive leaves the card without one.
        share.set("thumbnailUrl", service().url("/missing-" + std::to_string(index) + ".png"));
        record.set("shareObj", share);
        auto page = openEvent(record);
        ASSERT_TRUE(tap("分享"));
        auto sheet = shownSheet(*page);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "分享到");
        ASSERT_EQ(sheet->items().size(), 3u);
        EXPECT_EQ(sheet->items()[2].title, "");
        // Lets pending work run before an item is tapped.
        settle();
        sheet->itemButtons()[static_cast<std::size_t>(index)]->tap({1, 1});
        settle();
        EXPECT_FALSE(sheet->isShowing());
        if (scene < 0) {
            EXPECT_EQ(ShareClient::shared().sentRequests().size(), before);
        } else {
            ASSERT_EQ(ShareClient::shared().sentRequests().size(), before + 1);
            const auto& sent = ShareClient::shared().sentRequests().back();
            EXPECT_EQ(sent.scene, scene);
            EXPECT_EQ(sent.title, "高校联赛");
            EXPECT_EQ(sent.description, "一起来");
            EXPECT_EQ(sent.webpageUrl, "https://m.example/e/31");
            // With the thumbnail request failed, the card is sent with no image data.
            EXPECT_TRUE(sent.thumbData.empty());
        }
        eventStack().popToRootViewController(false);
    }
}

}  // namespace
