/*
 * Backs the player tab tests with a scripted "/v2/members" endpoint and helpers to sign in,
 * launch, open the tab and read its rows. SetUp installs one handler that looks each answer up in
 * pages by "order|page", so tests call answerPage before the tab loads. Setting failing makes
 * every later answer a 500 until it is cleared. The handler and answerPage both lock pagesMutex,
 * and failing is atomic, so scripting and answering can happen on different threads.
 */
#include "tests/app/social/PlayerTabHarness.h"

#include "Utils/Tools/AccountRecord.h"
#include "tests/app/social/PlayerCellTestApi.h"
#include "tests/app/social/PlayerViewControllerTestApi.h"

void PlayerTabHarness::SetUp() {
    AppHarness::SetUp();
    launcher.prepare();
    service().answer("GET", kMembers, [this](const RecordedRequest& request) {
        if (failing)
            return Reply::json(Value::dictionary({}), 500);
        // A missing query item counts as empty, so a request with order "points" and no page looks
        // up "points|". Any key that was not scripted answers an empty array.
        const std::string key =
            request.query("order").value_or("") + "|" + request.query("page").value_or("");
        std::lock_guard<std::mutex> lock(pagesMutex);
        const auto found = pages.find(key);
        return Reply::json(found == pages.end() ? Value::array() : found->second);
    });
}

// The id is kept as a Value, so callers can send a member id as a number or as text.
Value PlayerTabHarness::player(const Value& id, const std::string& nickname) {
    return Value::dictionary({{"memberId", id},
                              {"nickname", nickname},
                              {"avatar", ""},
                              {"gender", "m"},
                              {"age", "20"},
                              {"points", "300"},
                              {"items", Value::array()},
                              {"desc", "打野"},
                              {"lat", "31.23"},
                              {"lon", "121.47"},
                              {"activeDate", "2016-01-01 00:00:00"}});
}

// Each int becomes a numeric memberId, in the order given.
Value PlayerTabHarness::page(std::initializer_list<std::pair<int, const char*>> players) {
    std::vector<Value> items;
    for (const auto& [id, name] : players)
        items.push_back(player(id, name));
    return Value::array(items);
}

void PlayerTabHarness::answerPage(const std::string& order, int page, const Value& players) {
    std::lock_guard<std::mutex> lock(pagesMutex);
    pages[order + "|" + std::to_string(page)] = players;
}

void PlayerTabHarness::launchApp() {
    launcher.startOnce("off");
}

void PlayerTabHarness::writeRecord(const std::string& memberId, const std::string& position) {
    // An empty id writes a visitor record with isON "off" and no credentials. Otherwise the id
    // serves as both memberId and userId, with the same fixed token under both token keys.
    AccountRecord::Entries entries{{"isON", memberId.empty() ? "off" : "ON"}};
    if (!memberId.empty()) {
        entries.emplace_back("memberId", memberId);
        entries.emplace_back("userId", memberId);
        entries.emplace_back("token", "tok");
        entries.emplace_back("accessToken", "tok");
    }
    // "none" writes no lat or lon keys. A text without a comma, such as "", writes both as empty
    // texts, and "31.23,121.47" splits at the first comma.
    if (position != "none") {
        const auto comma = position.find(',');
        entries.emplace_back("lat", comma == std::string::npos ? "" : position.substr(0, comma));
        entries.emplace_back("lon", comma == std::string::npos ? "" : position.substr(comma + 1));
    }
    // As an ASSERT inside a void helper, a failed write returns only from this helper; the calling
    // test goes on.
    ASSERT_TRUE(AccountRecord::writeWhole(entries));
}

void PlayerTabHarness::openTab() {
    launchApp();
    tabs()->setSelectedIndex(kPlayerTab);
    settle();
}

NavigationController& PlayerTabHarness::playerStack() {
    return launcher.stack(kPlayerTab);
}

std::shared_ptr<PlayerViewController> PlayerTabHarness::tab() {
    return launcher.root<PlayerViewController>(kPlayerTab);
}

std::vector<std::string> PlayerTabHarness::names() {
    std::vector<std::string> shown;
    for (const auto& cell : rows())
        shown.push_back(PlayerCellTestApi(*cell).nameLabel()->text());
    return shown;
}

std::vector<std::shared_ptr<PlayerCell>> PlayerTabHarness::rows() {
    std::vector<std::shared_ptr<PlayerCell>> cells;
    // layoutIfNeeded runs first so visibleCells reflects the latest reload. Only visible rows are
    // counted, so a long list yields just the rows that fit.
    auto table = PlayerViewControllerTestApi(*tab()).tableView();
    table->layoutIfNeeded();
    for (const auto& cell : table->visibleCells())
        cells.push_back(std::static_pointer_cast<PlayerCell>(cell));
    return cells;
}

// The picture counts as shown only when it exists, sits in a view tree and is visible on screen. A
// detached or hidden picture counts as not shown.
bool PlayerTabHarness::noDataShown() {
    auto picture = PlayerViewControllerTestApi(*tab()).noDataView();
    return picture && picture->superview() && picture->isVisibleOnScreen();
}
