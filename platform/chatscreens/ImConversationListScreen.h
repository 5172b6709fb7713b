#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/chat/ImTypes.h"
#include "platform/chat/ImUserInfoLookup.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The kit's conversation list: the stored conversations of the displayed types,
// pinned first, then newest first, kept current as messages arrive. Subclasses
// hook the row taps, the cells, the delete title and the list's scrolling; the
// table takes a footer view and the screen a right bar item.
class ImConversationListScreen : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    static constexpr double kRowHeight = 64;

    ImConversationListScreen();
    ~ImConversationListScreen() override;
    std::string className() const override { return "ImConversationListScreen"; }

    void setDisplayConversationTypes(std::vector<ImConversationType> types);
    const std::vector<ImConversationType>& displayConversationTypes() const { return m_types; }
    TableViewPtr conversationListTableView();
    const std::vector<ImConversationRow>& conversations() const { return m_rows; }
    // Reads the store again and redraws the rows.
    void refreshConversationList();

    // Hooks.
    virtual void onSelectConversation(const ImConversationModel& conversation) {
        (void)conversation;
    }
    virtual void willDisplayConversationCell(TableViewCell& cell, const IndexPath& path) {
        (void)cell;
        (void)path;
    }
    virtual void conversationListDidScroll() {}
    // False keeps the list empty (a screen that may not show the stored chats).
    virtual bool listsConversations() { return true; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfRows(TableView&, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    bool canEditRow(TableView&, const IndexPath&) override { return true; }
    void commitDelete(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView&, const IndexPath&) override { return kRowHeight; }
    void didSelectRow(TableView& table, const IndexPath& path) override;
    void scrollViewDidScroll(TableView&) override { conversationListDidScroll(); }

    // "HH:mm" today, "MM-dd" earlier this year, else "yyyy-MM-dd".
    static std::string timeText(double time, double now);

private:
    // The name and portrait of a private conversation's member.
    ImUserInfo userInfoFor(const ImConversationRow& row);

    std::vector<ImConversationType> m_types{ImConversationType::Private,
                                            ImConversationType::Discussion};
    std::vector<ImConversationRow> m_rows;
    TableViewPtr m_table;
    NotificationCenter::ObserverId m_observer = 0;
    NotificationCenter::ObserverId m_changeObserver = 0;
    std::unique_ptr<ImUserInfoLookup> m_users;
};
