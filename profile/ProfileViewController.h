#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "参赛卡": the member's real name, QQ number and mobile number. The real-name row
// leads to the verification unless the member is verified; the QQ row leads to
// the QQ editor. The rows are read afresh each time the screen comes into view.
class ProfileViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
public:
    std::string className() const override { return "ProfileViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void creatUI();

    int numberOfRows(TableView&, int) override { return static_cast<int>(m_titles.size()); }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView&, const IndexPath&) override { return 44; }
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class ProfileViewControllerTestApi;

    void setUp();
    void openRealName();
    void openQQ();

    std::vector<std::string> m_titles;
    std::optional<std::string> m_nameStr;
    std::optional<std::string> m_qqStr;
    std::shared_ptr<TableView> m_tableView;
};
