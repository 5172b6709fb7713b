#pragma once

#include <functional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "选择服务器": the servers of the chosen game. A chosen server goes to the
// form through "severInfo" and into the game server file.
class GameServersViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    static constexpr const char* kServerChosenNotification = "severInfo";
    static constexpr const char* kGameServerFile = "/Documents/gameInfo.plist";

    std::string className() const override { return "GameServersViewController"; }
    void viewDidLoad() override;

    // The game's "servers"; elements that are not dictionaries make no row.
    void setServersArr(const Value& servers);
    void setGameId(const Value& gameId) { m_gameId = gameId; }
    void setGameName(const Value& gameName) { m_gameName = gameName; }
    // Declared for callers that want the choice handed back; nothing sets it.
    std::function<void(const Value& server)> serverBlock;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class GameServersViewControllerTestApi;

    std::vector<Value> m_servers;
    Value m_gameId;
    Value m_gameName;
    TableViewPtr m_tableView;
};
