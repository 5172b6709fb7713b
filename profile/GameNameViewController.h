#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "teams/TeamAddModel.h"

// "选择游戏": the games. A game with servers opens its server list; any other
// is handed back to the form.
class GameNameViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
public:
    using Block = std::function<void(const Value& gameName, const Value& gameId)>;

    std::string className() const override { return "GameNameViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setBlock(Block block) { m_block = std::move(block); }
    void loadGameId();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    // The servers of a game: its "servers" when that is an array holding at least
    // one server; missing, null or anything else is no server.
    static Value serversOf(const Value& game);

private:
    friend class GameNameViewControllerTestApi;

    void configUI();

    std::vector<Value> m_games;
    std::vector<TeamAddModelPtr> m_models;
    Block m_block;
    TableViewPtr m_tableView;
};
