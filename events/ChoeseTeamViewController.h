#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/MatchDetailModel.h"

// "选择战队": the teams the member captains, the first step of a team's sign-up.
// A confirmed team goes on to the arena choice with the event.
class ChoeseTeamViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "ChoeseClubCell";

    std::string className() const override { return "ChoeseTeamViewController"; }
    void viewDidLoad() override;

    void setEventId(const std::string& eventId) { m_eventId = eventId; }

    void creatUI();
    // The one load of the captain's teams; the flag plays no part.
    void loadDataWithisRemove(bool isRemove);
    // The team table; made by a successful load.
    void createTableView();
    void createTeam();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class ChoeseTeamViewControllerTestApi;

    void confirmTeam(std::size_t index);

    std::string m_eventId;
    std::vector<MatchDetailModelPtr> m_teams;
    TableViewPtr m_tableView;
    ButtonPtr m_createButton;
};
