#pragma once

#include <memory>
#include <string>
#include <vector>

#include "clubs/MoreModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// Clubs found by a keyword, as club rows without distance; a row opens the club.
class ClubSearchViewController : public ViewController,
                                 public SearchBarDelegate,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    static constexpr const char* kNotFoundText = "   抱歉!没有搜索到内容...";

    std::string className() const override { return "ClubSearchViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    // Empties the rows and the not-found label at once, then asks for the clubs.
    void loadDataWithText(const std::string& keywords);

    void searchBarSearchButtonClicked(SearchBar& bar) override;
    void searchBarCancelButtonClicked(SearchBar& bar) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class ClubSearchViewControllerTestApi;

    void showResults(const Value& answer);
    void showNotFound();

    SearchBarPtr m_searchBar;
    std::shared_ptr<TableView> m_tableView;
    LabelPtr m_notFoundLabel;
    // The clubs of the last answer that made rows, position for position.
    Value m_results = Value::array();
    std::vector<MoreModelPtr> m_dataArr;
    unsigned m_searchCount = 0;
};
