#pragma once

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/MainViewController.h"
#include "platform/ui/NavigationController.h"
#include "social/PlayerCell.h"
#include "social/PlayerViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TabLauncher.h"

// The app with the "玩家" tab; "/v2/members" answers the scripted page of the
// asked order ("order|page"), an empty array for others.
class PlayerTabHarness : public AppHarness {
protected:
    static constexpr int kPlayerTab = 2;
    static constexpr const char* kMembers = "/v2/members";

    void SetUp() override;

    static Value player(const Value& id, const std::string& nickname);
    // A page of players by id and nickname.
    static Value page(std::initializer_list<std::pair<int, const char*>> players);
    // Answers the order's page with these players, or with this whole answer.
    void answerPage(const std::string& order, int page, const Value& players);
    void failNextAnswers(bool fail) { failing = fail; }

    // Launches (once) with the record as it is.
    void launchApp();
    // The member record: signed in as the id (or a visitor when empty), and the
    // position: "" for empty texts, "none" for no keys, else "LAT,LON".
    void writeRecord(const std::string& memberId, const std::string& position);
    // Launches (once), then opens the tab; its first load lands.
    void openTab();
    NavigationController& playerStack();
    std::shared_ptr<PlayerViewController> tab();
    std::vector<std::string> names();
    std::vector<std::shared_ptr<PlayerCell>> rows();
    bool noDataShown();
    std::vector<RecordedRequest> loads() { return service().requests("GET", kMembers); }

    std::mutex pagesMutex;
    std::map<std::string, Value> pages;
    std::atomic<bool> failing{false};
    TabLauncher launcher{*this};
};
