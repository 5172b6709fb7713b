/*
 * Declares the message centre menu screen, which acts as its own table's data source and delegate.
 * kRowCount sets both the number of rows and the size of the menu table the rows are read from.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "消息中心": a fixed menu of five rows, each opening one kind of message.
class NewsViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate {
public:
    // Rows are looked up by index in a table of this size, so each row needs a matching menu
    // entry.
    static constexpr int kRowCount = 5;

    std::string className() const override { return "NewsViewController"; }
    void viewDidLoad() override;
    void creatUI();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class NewsViewControllerTestApi;

    std::shared_ptr<TableView> m_tableView;
};
