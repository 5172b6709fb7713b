#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/NumBtn.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The root screen of the "我的" tab: the member's row or the sign-in row, the menu
// of the member's lists, messages, security and settings, and the chat button.
class MineViewController : public ViewController,
                           public TableViewDataSource,
                           public TableViewDelegate {
public:
    ~MineViewController() override;
    std::string className() const override { return "MineViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfSections(TableView&) override;
    int numberOfRows(TableView&, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView&, const IndexPath& path) override;
    double heightForHeader(TableView&, int section) override;
    double heightForFooter(TableView&, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class MineViewControllerTestApi;

    struct MenuRow {
        std::string title;
        std::string icon;
    };

    void observeOffline();
    void reloadTable();
    void drawTableView();
    void drawChatButton();
    void openChat();
    // The screen a menu row opens, none past the menu.
    ViewControllerPtr menuScreen(const IndexPath& path) const;
    const MenuRow* menuRow(const IndexPath& path) const;
    std::string dotFor(const IndexPath& path) const;
    void push(const ViewControllerPtr& screen);

    std::vector<std::vector<MenuRow>> m_menu;
    std::string m_notice;
    std::string m_unread = "0";
    std::string m_friendDot;
    std::shared_ptr<TableView> m_tableView;
    NumBtnPtr m_chatButton;
    NotificationCenter::ObserverId m_offlineObserver = 0;
};
