/*
 * Declares a table screen that serves as its own data source and delegate, so the table's row
 * count, cells, row heights and taps all come from the overrides below. Its only state is the
 * m_blocked values and the table view it fills; showBlocked takes a list of id strings.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "黑名单": the friends the member has blocked in the chat service.
class BlackListViewController : public ViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
public:
    std::string className() const override { return "BlackListViewController"; }
    void viewDidLoad() override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class BlackListViewControllerTestApi;

    void showBlocked(const std::vector<std::string>& ids);

    std::vector<Value> m_blocked;
    std::shared_ptr<TableView> m_tableView;
};
