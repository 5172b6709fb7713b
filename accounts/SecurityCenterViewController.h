/*
 * Declares the security centre screen, its own table data source and delegate over two parallel
 * tables of titles and icon names, one inner vector per section. Row, header and footer heights
 * are fixed at 44, 22 and 0.1.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The security centre: the way to the password change and the phone change.
class SecurityCenterViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
public:
    std::string className() const override { return "SecurityCenterViewController"; }
    void viewDidLoad() override;

    void drawTableView();

    int numberOfSections(TableView&) override;
    int numberOfRows(TableView&, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView&, const IndexPath&) override { return 44; }
    double heightForHeader(TableView&, int) override { return 22; }
    double heightForFooter(TableView&, int) override { return 0.1; }
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    // Lets a test class read the private tables and the table view.
    friend class SecurityCenterViewControllerTestApi;

    std::vector<std::vector<std::string>> m_titles;
    std::vector<std::vector<std::string>> m_icons;
    std::shared_ptr<TableView> m_tableView;
};
