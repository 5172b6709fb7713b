#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/ApplyJoinModel.h"

// "战队申请": the join requests to the member's teams, one card each with "同意".
// Loads at every appearance and builds its table anew.
class ApplyJoinTeamVIewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "cellId";
    static constexpr double kRowHeight = 90;

    std::string className() const override { return "ApplyJoinTeamVIewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void fetchApplyInfo();
    void createTableView();
    void creatCell(const TableViewCellPtr& cell, const IndexPath& index);
    // "同意" of the row that shows the button.
    void agree(const ButtonPtr& button);

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class ApplyJoinTeamVIewControllerTestApi;

    const ApplyJoinModelPtr* requestAt(int section) const;

    int m_page = 1;
    std::vector<ApplyJoinModelPtr> m_applyJoinArray;
    std::shared_ptr<TableView> m_tableView;
};
