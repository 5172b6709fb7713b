#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/PagedListLoad.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PullRefreshView.h"
#include "teams/MatchDetailModel.h"

// "我的战队": the member's teams as cards, page by page. A card opens its team; a
// swipe quits it.
class MyTeamViewController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public PullRefreshDelegate {
public:
    static constexpr const char* kReuseIdentifier = "MyClubCell";
    static constexpr double kRowHeight = 120;
    static constexpr const char* kEmptyImage = "icon_club";

    ~MyTeamViewController() override;
    std::string className() const override { return "MyTeamViewController"; }
    void viewDidLoad() override;

    void creatUI();
    // Loads the next page (appending) or page 1 replacing the rows.
    void loadDataWithisRemove(bool isRemove);
    // Shows the empty-list image while there are no rows, removes it otherwise.
    void addBgImageP();
    void onPullRefresh(PullRefreshView& view) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;
    bool canEditRow(TableView& table, const IndexPath& path) override;
    std::string titleForDeleteConfirmationButton(TableView& table, const IndexPath& path) override;
    void commitDelete(TableView& table, const IndexPath& path) override;

private:
    friend class MyTeamViewControllerTestApi;

    bool finishLoad(const PagedListLoad::Load& load, bool succeeded);
    void showTeams(const Value& answer, const PagedListLoad::Load& load);
    void quitTeam(const MatchDetailModelPtr& team);
    void showQuitAnswer(const MatchDetailModelPtr& team, const Value& answer);

    PagedListLoad m_pages;
    std::vector<MatchDetailModelPtr> m_teams;
    std::shared_ptr<TableView> m_tableView;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
    ImageViewPtr m_emptyImage;
};
