#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The kit's settings screen of a conversation: a header of member tiles (with
// an add tile), the new-message and pin switches and a clear-history row. The
// switches and the rows call hooks; subclasses decide what they do. Views a
// subclass adds stay above the kit's.
class ImConversationSettingsScreen : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
public:
    ImConversationSettingsScreen();
    std::string className() const override { return "ImConversationSettingsScreen"; }

    // The kit's own texts: "IsDeleteHistoryMsg", "Cancel" and "OK".
    static std::string localizedText(const std::string& key);

    void addUsers(const std::vector<ImUserInfo>& users);
    const std::vector<ImUserInfo>& users() const { return m_users; }
    bool headerHidden() const { return m_headerHidden; }
    void setHeaderHidden(bool hidden);
    // Setting one also turns its switch.
    bool switchNewMessageNotify() const { return m_notify; }
    void setSwitchNewMessageNotify(bool on);
    bool switchPinned() const { return m_pinned; }
    void setSwitchPinned(bool on);
    TableViewPtr settingsTableView() { return m_table; }

    // Hooks.
    virtual void onAddMemberTapped() {}
    virtual void onNotifySwitchChanged() {}
    virtual void onPinSwitchChanged(Switch& pinSwitch) { (void)pinSwitch; }
    virtual void onClearHistoryTapped() {}

    void loadView() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

    int numberOfSections(TableView&) override { return 2; }
    int numberOfRows(TableView&, int section) override { return section == 0 ? 2 : 1; }
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    void rebuildHeader();

    std::vector<ImUserInfo> m_users;
    bool m_headerHidden = false;
    bool m_notify = true;
    bool m_pinned = false;
    TableViewPtr m_table;
    std::shared_ptr<Switch> m_notifySwitch;
    std::shared_ptr<Switch> m_pinSwitch;
};
