#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "好友申请": the friend requests sent to the member, reloaded on every appearance;
// "接受" accepts one. The search bar at the top leads to finding people.
class ApplyFriendViewController : public ViewController,
                                  public SearchBarDelegate,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    static constexpr double kRowHeight = 65;
    // A row's button carries its row plus this as its tag.
    static constexpr int kAcceptTagBase = 100;

    std::string className() const override { return "ApplyFriendViewController"; }
    void viewWillAppear(bool animated) override;

    void creatUI();
    void loadData();
    void acceptApplyWithRow(int row);
    void handleWithIndesPath(int row);
    // The bar only leads to finding people: editing ends at once.
    void searchBarTextDidBeginEditing(SearchBar& bar) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class ApplyFriendViewControllerTestApi;

    ButtonPtr acceptButton(int row, bool accepted);

    std::vector<Value> m_requests;
    std::string m_op;
    std::shared_ptr<TableView> m_tableView;
    SearchBarPtr m_searchBar;
};
