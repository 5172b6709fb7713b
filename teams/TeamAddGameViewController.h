#pragma once

#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamAddModel.h"

// The first step of a new team: choosing its game. A tapped game opens the badge
// and name step.
class TeamAddGameViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 106;

    std::string className() const override { return "TeamAddGameViewController"; }
    void viewDidLoad() override;

    void loadGameId();
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    const std::vector<TeamAddModelPtr>& games() const { return m_games; }

private:
    friend class TeamAddGameViewControllerTestApi;

    // The header and the table, in place of those built before.
    void creatUI();

    std::vector<TeamAddModelPtr> m_games;
    TableViewPtr m_tableView;
};
