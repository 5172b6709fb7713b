/*
 * Declares a one-table screen that is its own data source and delegate. The answer to
 * fetchSystemMessage calls createTableView itself, so the table appears only once the list is
 * stored. messageArray exposes the list the rows are drawn from.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/MessageModel.h"

// The member's system messages, loaded once; the table exists only after an answer.
class SystemMessageViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
public:
    std::string className() const override { return "SystemMessageViewController"; }
    void viewDidLoad() override;

    void fetchSystemMessage();
    void createTableView();

    const std::vector<MessageModelPtr>& messageArray() const { return m_messageArray; }
    // Replaces the whole list; it does not reload a table that already exists.
    void setMessageArray(std::vector<MessageModelPtr> messages) {
        m_messageArray = std::move(messages);
    }

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;

private:
    friend class SystemMessageViewControllerTestApi;

    long long m_page = 0;
    std::vector<MessageModelPtr> m_messageArray;
    // Null until the first answer arrives.
    std::shared_ptr<TableView> m_tableView;
};
