#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "添加好友": members found by nickname; a found member opens his detail, where
// the friend request is sent.
class AddPersonViewController : public ViewController,
                                public SearchBarDelegate,
                                public TableViewDataSource,
                                public TableViewDelegate {
public:
    std::string className() const override { return "AddPersonViewController"; }
    void viewDidLoad() override;
    void touchesBegan() override;

    // The search of the typed text: nothing is sent for an empty one.
    void searchBarSearchButtonClicked(const std::string& text);
    // The bar's search key searches its text.
    void searchBarSearchButtonClicked(SearchBar& bar) override;
    void loadDataWithText(const std::string& text);

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class AddPersonViewControllerTestApi;

    void createTableView();

    std::vector<Value> m_people;
    std::shared_ptr<TableView> m_tableView;
    SearchBarPtr m_searchBar;
};
