#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// Invites friends of the stored friend list into a team. The list follows the
// friend file, read afresh at every use; "完成" invites the checked friends in
// file order and, once the service took them, hands them to the opener and closes.
class SelectMembersViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
public:
    // The chosen friends ({"memberId", "nickname", "avatarUrl"}) and their ids.
    using GroupBlock = std::function<void(const Value& friends, const Value& memberIds)>;
    static constexpr const char* kReuseIdentifier = "Cell";

    std::string className() const override { return "SelectMembersViewController"; }
    void viewDidLoad() override;

    const std::string& teamId() const { return m_teamId; }
    void setTeamId(const std::string& teamId) { m_teamId = teamId; }
    const GroupBlock& groupBlock() const { return m_groupBlock; }
    void setGroupBlock(const GroupBlock& groupBlock) { m_groupBlock = groupBlock; }
    // Declared for openers that set them; nothing reads them.
    std::string isAdd;
    Value memberList;

    void creatTableView();
    void inviteMembers();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    // Whether each friend, in file order, is chosen.
    const std::vector<bool>& contacts() const { return m_contacts; }

private:
    friend class SelectMembersViewControllerTestApi;

    bool isChecked(std::size_t index) const;

    std::string m_teamId;
    GroupBlock m_groupBlock;
    std::vector<bool> m_contacts;
    TableViewPtr m_tableView;
};
