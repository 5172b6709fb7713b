/*
 * Builds a sample team record and drives team detail pages the way a user would. teamRecord
 * assembles members, matches, honours and game options into one dictionary. open scripts the
 * service to answer GET "/v2/teams/<id>" with that record under code "1", launches the app once,
 * and pushes a TeamDetailsViewController for the id. openSheet, typeInto and deleteAll then act on
 * the pushed page. openSheet needs a page that open returned.
 */
#include "tests/app/teams/TeamScreensHarness.h"

#include "tests/app/teams/TeamDetailsViewControllerTestApi.h"

// Both fields are Values, so a caller can pass an id or captain flag as a number or as text. The
// avatar is always empty.
Value TeamScreensHarness::member(const Value& id, const Value& isCaptain) {
    return Value::dictionary({{"memberId", id}, {"isCaptain", isCaptain}, {"avatar", ""}});
}

Value TeamScreensHarness::teamRecord() {
    // The captain "1001" goes first, with its id as text. Ids 1002 to 1007 follow as numbers with
    // flag "0", which makes seven members.
    Value members = Value::array({member("1001", "1")});
    for (int i = 0; i < 6; ++i)
        members.append(member(1002 + i, "0"));
    Value matches = Value::array();
    for (int i = 0; i < 2; ++i) {
        // teamA's score is the number 2 and teamB's is the text "0". The dates come out as
        // "2016-04-10" for i = 0 and "2016-04-11" for i = 1.
        matches.append(Value::dictionary(
            {{"gameSmallThumbnailUrl", ""},
             {"matchDate", "2016-04-1" + std::to_string(i)},
             {"eventName", "高校联赛"},
             {"section", "小组赛"},
             {"teamA", Value::dictionary({{"avatarUrl", ""}, {"name", "熊猫战队"}, {"score", 2}})},
             {"teamB",
              Value::dictionary({{"avatarUrl", ""}, {"name", "闪电战队"}, {"score", "0"}})}}));
    }
    Value results = Value::array();
    const int places[] = {1, 2, 3, 4, 5, 17};
    // The rows differ by i. Rankings come from places, with 17 on the last row. Rewards alternate:
    // even i gives the text "8000" and odd i gives the number 15000. eventId runs from 3000 to
    // 3005.
    for (int i = 0; i < 6; ++i) {
        results.append(Value::dictionary({{"thumbnailUrl", ""},
                                          {"eventName", "赛事" + std::to_string(i)},
                                          {"reward", i % 2 ? Value(15000) : Value("8000")},
                                          {"ranking", places[i]},
                                          {"grantDate", "2016-03-11"},
                                          {"eventId", 3000 + i}}));
    }
    return Value::dictionary(
        {{"teamName", "熊猫战队"},
         {"teamAvatarUrl", ""},
         {"gameThumbnailUrl", ""},
         {"teamSlogan", "一起上分"},
         {"members", members},
         {"teamClub", Value::dictionary({{"clubName", "静安电竞俱乐部"}, {"clubAvatar", ""}})},
         {"matches", matches},
         {"results", results},
         {"gameOptions",
          Value::array({Value::dictionary({{"positionId", "1"}, {"name", "上单"}})})}});
}

std::shared_ptr<TeamDetailsViewController> TeamScreensHarness::open(const Value& record,
                                                                    const Value& id) {
    // The answer is scripted before the push, so any load the page makes while pushAndSettle
    // settles gets this record.
    service().answerJson("GET", "/v2/teams/" + id.text(),
                         Value::dictionary({{"code", "1"}, {"data", record}}));
    launcher.startOnce("off");
    auto page = std::make_shared<TeamDetailsViewController>();
    page->setTeamId(id);
    return pushAndSettle(*this, homeStack(), page);
}

std::vector<std::string> TeamScreensHarness::openSheet(TeamDetailsViewController& page) {
    // A page with no "more" button returns an empty list without tapping anything.
    if (!TeamDetailsViewControllerTestApi(page).moreButton())
        return {};
    tapView(*this, TeamDetailsViewControllerTestApi(page).moreButton());
    // Only the first action-sheet alert counts, and other alert styles are skipped. If no sheet is
    // up, the result is empty.
    for (const auto& alert : alerts()) {
        if (alert->style() == AlertStyle::ActionSheet)
            return alert->buttonTitles();
    }
    return {};
}

void TeamScreensHarness::typeInto(const TextViewPtr& view, const std::string& text) {
    tapView(*this, view);
    // ASSERT_TRUE only returns from this helper. A caller that must stop on a failed type has to
    // check with ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(type(text));
}

void TeamScreensHarness::deleteAll(const TextViewPtr& view) {
    // The deletes go to the window, not to the view, so the view must already hold focus.
    ASSERT_TRUE(view->isFirstResponder());
    // The starting size bounds the loop, so it ends even if a delete removes nothing. size()
    // counts bytes, so for multi-byte text the bound is larger than the character count, and the
    // empty check is what stops the loop.
    for (std::size_t left = view->text().size(); left > 0 && !view->text().empty(); --left)
        window()->deleteBackward();
}
