/*
 * Builds the scripted team record and the account states the team page tests use, opens a
 * TeamDetailsViewController on the home stack against a scripted load answer, and walks view trees
 * to collect visible texts and image names. open scripts the GET answer before pushing the page,
 * and on its first call in a fixture it also starts the app with "off" and dismisses the launch
 * alerts. The tree walkers skip a hidden view together with its whole subtree and list a parent's
 * entries before its children's, depth first.
 */
#include "tests/app/teams/TeamPageHarness.h"

#include <algorithm>

#include "Utils/Tools/AccountRecord.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

// Keeps id and isCaptain as the given Values, so tests can pass either text or numbers; the avatar
// is always empty.
Value TeamPageHarness::member(const Value& id, const Value& isCaptain) {
    return Value::dictionary({{"memberId", id}, {"isCaptain", isCaptain}, {"avatar", ""}});
}

Value TeamPageHarness::teamRecord() {
    // 1001 is the only captain; the six others, 1002 to 1007, are numeric ids with "0", giving
    // seven members in all.
    Value members = Value::array({member("1001", "1")});
    for (int i = 0; i < 6; ++i)
        members.append(member(1002 + i, "0"));
    Value matches = Value::array();
    for (int i = 0; i < 2; ++i) {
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
    for (int i = 0; i < 6; ++i) {
        // Rewards alternate between text "8000" on even i and the number 15000 on odd i; rankings
        // come from places, and eventId runs 3000 to 3005.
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

void TeamPageHarness::signInAs(const std::string& memberId) {
    // A full signed-in record with isON "ON" and token "tok"; the tests expect "tok" in the fields
    // the page sends.
    ASSERT_TRUE(AccountRecord::writeWhole(AccountRecord::Entries{{"memberId", memberId},
                                                                 {"token", "tok"},
                                                                 {"isON", "ON"},
                                                                 {"cellPhone", "13800138000"},
                                                                 {"passWord", "secret1"},
                                                                 {"easemobUsername", "u"},
                                                                 {"easemobPassword", "p"}}));
}

void TeamPageHarness::signedOutElsewhere(const std::string& memberId) {
    // Keeps the id and token but with isON "off" and no credentials, the same state a -2 answer
    // leaves.
    ASSERT_TRUE(AccountRecord::writeWhole(
        AccountRecord::Entries{{"memberId", memberId}, {"token", "tok"}, {"isON", "off"}}));
}

std::shared_ptr<TeamDetailsViewController> TeamPageHarness::open(const Value& record,
                                                                 const Value& id) {
    // Scripted before the push, because the page requests the team once it is pushed; the id's
    // text goes into the path as it stands.
    service().answerJson("GET", "/v2/teams/" + id.text(),
                         Value::dictionary({{"code", "1"}, {"data", record}}));
    // Launching again within the same fixture would start a second app run, so it happens once per
    // fixture.
    if (!launched) {
        start("off");
        for (const auto& alert : alerts())
            alert->dismiss();
        launched = true;
    }
    auto page = std::make_shared<TeamDetailsViewController>();
    page->setTeamId(id);
    page->setHidesBottomBarWhenPushed(true);
    homeStack().pushViewController(page, true);
    settle();
    return page;
}

std::vector<std::string> TeamPageHarness::openSheet(TeamDetailsViewController& page) {
    // Returns an empty list for a page with no more button, for example one whose load failed.
    if (!page.moreButton())
        return {};
    tapView(page.moreButton());
    // Returns the first action sheet among the shown alerts, so alerts left over from earlier
    // sheets must be dismissed first.
    for (const auto& alert : alerts()) {
        if (alert->style() == AlertStyle::ActionSheet)
            return alert->buttonTitles();
    }
    return {};
}

std::vector<std::string> TeamPageHarness::imageNames(const ViewPtr& view) {
    std::vector<std::string> names;
    if (!view || view->isHidden())
        return names;
    // An ImageView with no image adds nothing, but its subviews are still walked.
    if (auto image = std::dynamic_pointer_cast<ImageView>(view); image && image->image())
        names.push_back(image->image()->name());
    for (const auto& sub : view->subviews()) {
        const auto inner = imageNames(sub);
        names.insert(names.end(), inner.begin(), inner.end());
    }
    return names;
}

int TeamPageHarness::count(const std::vector<std::string>& names, const std::string& name) {
    // Counts exact matches only, so "2个" does not match "12个".
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

std::vector<std::string> TeamPageHarness::shownTexts(const ViewPtr& view) {
    std::vector<std::string> texts;
    if (!view || view->isHidden())
        return texts;
    const auto own = view->texts();
    texts.insert(texts.end(), own.begin(), own.end());
    for (const auto& sub : view->subviews()) {
        const auto inner = shownTexts(sub);
        texts.insert(texts.end(), inner.begin(), inner.end());
    }
    return texts;
}
