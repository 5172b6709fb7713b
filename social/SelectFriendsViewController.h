#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The friend picker of the friend list file: "完成" opens a chat with one chosen
// friend, starts a discussion with two or more, or, in add mode, adds the chosen
// friends who are not yet members to the discussion and returns to the fourth
// screen of the stack (the discussion's conversation through the friend list,
// its settings through the conversation list).
class SelectFriendsViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
public:
    // The chosen friends: {"memberId" (text), "nickname", "avatarUrl"}, in file order.
    using GroupBlock = std::function<void(const Value& friends)>;
    static constexpr const char* kReuseIdentifier = "Cell";

    std::string className() const override { return "SelectFriendsViewController"; }
    void viewDidLoad() override;

    void setGroupBlock(GroupBlock groupBlock) { m_groupBlock = std::move(groupBlock); }
    void setIsAdd(const std::string& isAdd) { m_isAdd = isAdd; }
    // Add mode: the discussion's member ids (text or numbers) and its id.
    void setMemberList(const Value& memberList) { m_memberList = memberList; }
    void setRequesId(const std::string& requesId) { m_requesId = requesId; }
    // Add mode: called on the main thread once the chat service has added them.
    void setAddedBlock(std::function<void()> addedBlock) { m_addedBlock = std::move(addedBlock); }

    void creatGroup();
    // Starts a discussion named by the friends' nicknames joined by "," with them
    // as its members.
    static void createDiscussion(const Value& friends);

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class SelectFriendsViewControllerTestApi;

    bool isAddMode() const { return m_isAdd == "YES"; }
    bool isMember(std::size_t index) const;

    GroupBlock m_groupBlock;
    std::function<void()> m_addedBlock;
    std::string m_isAdd;
    Value m_memberList;
    std::string m_requesId;
    std::vector<std::string> m_states;
    std::vector<bool> m_members;
    TableViewPtr m_tableView;
};
