#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/PagedListLoad.h"
#include "clubs/MoreModel.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/FilterMenu.h"
#include "platform/widgets/PullRefreshView.h"

// "俱乐部": the paged clubs of one province, in the order the filter bar asks for.
class MoreViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public PullRefreshDelegate,
                           public FilterMenuDelegate {
public:
    static constexpr const char* kDefaultProvince = "上海";
    static constexpr const char* kDefaultOrder = "distance";
    static constexpr double kMenuHeight = 36;
    static constexpr double kTableTop = 36.6;
    // The order titles and the "orderBy" values they stand for.
    static const std::vector<std::string>& orderTitles();
    static const std::vector<std::string>& orderValues();

    std::string className() const override { return "MoreViewController"; }
    void viewDidLoad() override;

    // Set by the pusher.
    const std::optional<Location>& location() const { return m_location; }
    void setLocation(const std::optional<Location>& location) { m_location = location; }
    const std::optional<std::string>& province() const { return m_province; }
    void setProvince(const std::optional<std::string>& province) { m_province = province; }

    // One load, replacing the list or appended to it. It always sends the screen's
    // own province, order and page; the other arguments are not read.
    void loadDataWithisRemove(bool isRemove, const std::optional<std::string>& province,
                              const std::optional<std::string>& distance, long pageNumber);

    void onFilterMenuSelect(int column, int row) override;
    void onPullRefresh(PullRefreshView& view) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class MoreViewControllerTestApi;

    void readProvinceNames();
    void buildTable();
    void buildMenu();
    // Ends both refreshes and the spinner; false when a newer load started meanwhile.
    bool finishLoad(const PagedListLoad::Load& load, bool succeeded);
    void showClubs(const Value& answer, const PagedListLoad::Load& load);

    std::optional<Location> m_location;
    std::optional<std::string> m_province;
    std::optional<std::string> m_distance;
    PagedListLoad m_pages;
    std::vector<std::string> m_provinceNames;
    std::vector<MoreModelPtr> m_dataArr;
    std::shared_ptr<TableView> m_tableView;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
    FilterMenuPtr m_menu;
};
