#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PullRefreshView.h"
#include "teams/JoinClubModel.h"

// Attaches a team to a club of the stored place (the province chooser changes
// it), one club a section; once the service took the tapped club its picture and
// name go to the opener and the screen closes.
class TeamJoinClubViewController : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public PullRefreshDelegate {
public:
    using ClubBlock = std::function<void(const std::string& imageUrl, const std::string& name)>;
    static constexpr const char* kDefaultProvince = "上海";
    static constexpr const char* kDefaultCity = "闵行区";

    std::string className() const override { return "TeamJoinClubViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }
    const ClubBlock& clubBlock() const { return m_clubBlock; }
    void setClubBlock(const ClubBlock& clubBlock) { m_clubBlock = clubBlock; }

    void loadCityDataWithProvince(const std::string& province);
    void jumpToCityVC();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;
    void onPullRefresh(PullRefreshView& view) override;

    const std::string& cityStr() const { return m_cityStr; }
    const std::string& province() const { return m_province; }
    long pageNumber() const { return m_pageNumber; }
    const std::vector<JoinClubModelPtr>& dataArr() const { return m_dataArr; }

private:
    friend class TeamJoinClubViewControllerTestApi;

    // The place of the user defaults, the list built anew and its first page asked for.
    void showStoredPlace();
    void creatTableView();
    void creatPlaceButton();
    void endRefreshing();

    Value m_teamId;
    ClubBlock m_clubBlock;
    std::string m_cityStr;
    std::string m_province;
    std::string m_city;
    long m_pageNumber = 1;
    std::vector<JoinClubModelPtr> m_dataArr;
    TableViewPtr m_tableView;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
};
