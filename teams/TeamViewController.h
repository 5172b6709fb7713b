#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/PagedListLoad.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/FilterMenu.h"
#include "platform/widgets/PullRefreshView.h"
#include "teams/TeamModel.h"

// The root screen of the "战队" tab: the teams of a game ranked by points or win
// rate, page by page. A row opens the team; "+" starts a new team.
class TeamViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public PullRefreshDelegate,
                           public FilterMenuDelegate {
public:
    static constexpr double kMenuHeight = 36;
    static constexpr double kTableTop = 36.6;
    static constexpr const char* kAllGames = "all";
    static constexpr const char* kByPoints = "points";
    static constexpr const char* kByWinRate = "winrate";

    std::string className() const override { return "TeamViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // One page of the current game and order; replacing the rows or appended to them.
    void loadDataWithisRemove(bool isRemove);
    // The game list, then the filter and the table.
    void loadGameId();
    void addTeam();

    void onFilterMenuSelect(int column, int row) override;
    void onPullRefresh(PullRefreshView& view) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class TeamViewControllerTestApi;

    // Builds the filter and the table once, when games are known.
    void creatUI();
    bool finishLoad(const PagedListLoad::Load& load, bool succeeded);
    void showTeams(const Value& answer, const PagedListLoad::Load& load);
    void showGames(const Value& answer);

    std::vector<TeamModelPtr> m_dataArr;
    std::vector<std::string> m_gameIds;
    std::vector<std::string> m_gameNames;
    std::vector<std::string> m_orderTitles;
    std::string m_gameId = kAllGames;
    std::string m_orderBy = kByPoints;
    PagedListLoad m_pages;
    bool m_gamesLoading = false;
    std::shared_ptr<TableView> m_tableView;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
    FilterMenuPtr m_menu;
};
