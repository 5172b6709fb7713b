#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamDtailModel.h"

// The members of one team under the team's avatar and game. A row opens the
// member's player page; the signed-in captain removes members or hands over the
// captaincy with a swipe and invites friends from the footer.
class TeamMembersViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    static constexpr double kHeaderHeight = 215;

    std::string className() const override { return "TeamMembersViewController"; }
    void viewDidLoad() override;

    const Value& teamId() const { return m_teamId; }
    void setTeamId(const Value& teamId) { m_teamId = teamId; }

    // Loads the team; `isRemove` first forgets the members shown.
    void loadDataWithisRemove(bool isRemove);
    void creatUI();
    void creatFooter();
    void invitMembers();
    void deleteMembers();
    void becaptain();
    // The signed-in viewer captains the loaded team.
    bool viewerIsCaptain() const;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;
    std::vector<TableViewRowAction> editActionsForRow(TableView& table,
                                                      const IndexPath& path) override;

    const std::vector<TeamDtailModelPtr>& members() const { return m_members; }

private:
    friend class TeamMembersViewControllerTestApi;

    // POSTs a change of the swiped row's member; "1" loads the team again.
    void changeMember(const std::string& path);
    TeamDtailModelPtr swipedMember() const;

    Value m_teamId;
    Value m_team;
    std::vector<TeamDtailModelPtr> m_members;
    std::optional<IndexPath> m_swiped;
    TableViewPtr m_tableView;
};
