/*
 * Loads the game list from /games into two parallel lists, the raw dictionaries and their
 * TeamAddModel rows, then shows them in a table of 120-point rows. Picking a game whose servers
 * array holds a dictionary pushes its server list with the game's id and name. Any other game goes
 * to the block, and the screen pops. A HUD covers the view during loading, and a failure shows a
 * hint.
 */
#include "profile/GameNameViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/GameServersViewController.h"
#include "teams/TeamAddCell.h"

void GameNameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("选择游戏");
    view()->setBackgroundColor(Color::white());
    configUI();
    loadGameId();
}

void GameNameViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Reloads rather than rebuilds, keeping the loaded list.
    if (m_tableView)
        m_tableView->reloadData();
}

void GameNameViewController::configUI() {
    const Size screen = Window::screenSize();
    if (m_tableView)
        m_tableView->removeFromSuperview();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setRowHeight(120);
    m_tableView->dataSource = as<GameNameViewController>();
    m_tableView->delegate = as<GameNameViewController>();
    view()->addSubview(m_tableView);
}

void GameNameViewController::loadGameId() {
    OVUtils::showHudWith(view());
    auto weak = weakAs<GameNameViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/games"), Value(),
        whileAlive(weak,
                   [](GameNameViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // Entries that are not dictionaries are skipped in both lists, so m_games
                       // and m_models keep the same length and indices.
                       for (const auto& game : ResponseEnvelope::arrayOf(answer["data"]).items()) {
                           if (!game.isDictionary())
                               continue;
                           self.m_games.push_back(game);
                           self.m_models.push_back(TeamAddModel::fromDictionary(game));
                       }
                       // configUI makes a new table, so the loaded rows appear.
                       self.configUI();
                   }),
        whileAlive(weak, [](GameNameViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
            OVUtils::showHint("加载失败!");
        }));
}

Value GameNameViewController::serversOf(const Value& game) {
    const Value servers = game["servers"];
    // A missing or non-array value yields an empty array.
    if (!servers.isArray())
        return Value::array();
    // One dictionary anywhere makes the whole array, non-dictionaries included, the servers; for
    // example, [1, {}] returns [1, {}] while [1, 2] returns [].
    for (const auto& server : servers.items()) {
        if (server.isDictionary())
            return servers;
    }
    return Value::array();
}

int GameNameViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_models.size());
}

TableViewCellPtr GameNameViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = TeamAddCell::cellWithTableView(table);
    // at() throws for a row beyond the models rather than reading past them.
    cell->setModel(m_models.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void GameNameViewController::didSelectRow(TableView&, const IndexPath& path) {
    // Rows outside the loaded games are ignored.
    if (path.row < 0 || path.row >= static_cast<int>(m_games.size()))
        return;
    const auto index = static_cast<std::size_t>(path.row);
    auto* navigation = navigationController();
    const Value servers = serversOf(m_games[index]);
    // An empty result means the game is picked directly.
    if (!servers.empty()) {
        auto list = makeScreen<GameServersViewController>();
        list->setServersArr(servers);
        // The raw dictionary's "gameId" and "gameName" values are passed on.
        list->setGameId(m_games[index]["gameId"]);
        list->setGameName(m_games[index]["gameName"]);
        if (navigation)
            navigation->pushViewController(list, true);
        return;
    }
    if (m_block)
        m_block(m_models[index]->gameName, m_models[index]->gameId);
    // Pops back even when no block is set.
    if (navigation)
        navigation->popViewController(true);
}
