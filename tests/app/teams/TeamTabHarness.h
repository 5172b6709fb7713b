#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/MainViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "teams/TeamViewController.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TabLauncher.h"

// The app on the "战队" tab against a service whose team pages hold two teams named
// after the game, order and page ("2/winrate/p3-a"); the game list holds two games.
class TeamTabHarness : public AppHarness {
protected:
    void SetUp() override;

    // Launches on the home tab, then selects the team tab and lets it load.
    void openTab();
    NavigationController& teamStack();
    std::shared_ptr<TeamViewController> tab();
    void selectTab(int index);

    static Value games();
    static Value pageOfTeams(const std::string& key, const std::string& page);
    std::vector<std::string> shown();
    RecordedRequest lastTeamsLoad();

    // How the next answers of "/teams" go: answered, empty or failing with 500.
    enum class Pages { Answer, Empty, Fail };
    std::atomic<Pages> pages{Pages::Answer};
    TabLauncher launcher{*this};
};
