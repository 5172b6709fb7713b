#pragma once

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "添加游戏": a game account of the member, its game, for games with servers
// its server, and the member's nickname in that game.
class AddGameViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
public:
    ~AddGameViewController() override;
    std::string className() const override { return "AddGameViewController"; }
    void viewDidLoad() override;

    // Builds the form anew (table and "提交"), showing the current values.
    void configUI();
    // A server was chosen: the game and the server of the notification.
    void changeUI(const Notification& notification);
    void commitButn();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class AddGameViewControllerTestApi;

    struct Row {
        std::string title;
        Value value;
    };
    std::vector<Row> rowsOf(int section) const;
    void chooseGame();
    void editNickName();
    void showAnswer(const Value& answer);

    Value m_gameId;
    Value m_gameName;
    Value m_serverId;
    Value m_serverName;
    Value m_nickName;
    bool m_isServers = false;
    TableViewPtr m_tableView;
    NotificationCenter::ObserverId m_serverObserver = 0;
};
