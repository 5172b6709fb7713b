#pragma once

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "系统设置": feedback, rating the app, about, and signing out on the device.
class SysEditController : public ViewController,
                          public TableViewDataSource,
                          public TableViewDelegate {
public:
    std::string className() const override { return "SysEditController"; }
    void viewDidLoad() override;

    void drawTableView();
    // Signs the member out on the device and goes back to the me tab.
    void outBtn();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class SysEditControllerTestApi;

    void rateApp();
    void push(const ViewControllerPtr& screen);

    std::vector<std::string> m_titles;
    std::vector<std::string> m_icons;
    TableViewPtr m_tableView;
    ButtonPtr m_signOut;
};
