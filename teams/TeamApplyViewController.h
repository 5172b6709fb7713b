#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamInviteModel.h"

// "战队邀请": the invitations the member received, one row each with "同意".
// Loads each time it comes into view, so a handled invitation goes away.
class TeamApplyViewController : public ViewController,
                                public TableViewDataSource,
                                public TableViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "MessageApplyCell";
    static constexpr double kRowHeight = 90;

    std::string className() const override { return "TeamApplyViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void creatUI();
    // Loads the list; the flag plays no part.
    void loadDataWithisRemove(bool isRemove);
    void creatCell(const TableViewCellPtr& cell, const IndexPath& index);
    // "同意" of the row that shows the button.
    void agree(const ButtonPtr& button);

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;
    // Rows show "删除" on a swipe, which changes nothing.
    bool canEditRow(TableView& table, const IndexPath& path) override;
    void commitDelete(TableView& table, const IndexPath& path) override;

private:
    friend class TeamApplyViewControllerTestApi;

    const TeamInviteModelPtr* invitationAt(int row) const;

    std::vector<TeamInviteModelPtr> m_inviteTeamArray;
    std::shared_ptr<TableView> m_tableView;
};
