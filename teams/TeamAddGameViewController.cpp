/*
 * Lists the games from "/games" so one can be chosen for a new team. viewDidLoad first builds an
 * empty table and shows the spinner. The answer then appends each dictionary item to m_games and
 * rebuilds the table through creatUI, so the rows appear. Both callbacks run only while the screen
 * is still alive. A tapped game pushes CreatTeamIconViewController with that game's id and name.
 */
#include "teams/TeamAddGameViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/CreatTeamIconViewController.h"
#include "teams/TeamAddCell.h"
#include "teams/TeamScreenParts.h"

void TeamAddGameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("创建战队");
    view()->setBackgroundColor(Color::white());
    creatUI();
    loadGameId();
}

void TeamAddGameViewController::creatUI() {
    const Size screen = Window::screenSize();
    // creatUI runs on load and again after the answer, so the earlier table comes out first and
    // two tables never stack.
    if (m_tableView)
        m_tableView->removeFromSuperview();
    // The table is 64 points shorter than the screen.
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setRowHeight(TeamAddCell::rowHeight());
    m_tableView->setTableFooterView(View::create());
    m_tableView->setTableHeaderView(TeamScreenParts::stepHeader(
        kHeaderHeight, Color::white(), "选择游戏", "一个战队只能选择一个游戏项目"));
    m_tableView->dataSource = as<TeamAddGameViewController>();
    m_tableView->delegate = as<TeamAddGameViewController>();
    view()->addSubview(m_tableView);
}

void TeamAddGameViewController::loadGameId() {
    OVUtils::showHudWith(view());
    auto weak = weakAs<TeamAddGameViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/games"), Value(),
        whileAlive(weak,
                   [](TeamAddGameViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // Items that are not dictionaries are skipped, so m_games can hold fewer
                       // entries than the answer's array.
                       for (const auto& game : ResponseEnvelope::arrayOf(answer["data"]).items()) {
                           if (game.isDictionary())
                               self.m_games.push_back(TeamAddModel::fromDictionary(game));
                       }
                       // The table is built anew rather than reloaded; the new table takes the
                       // filled m_games from the start.
                       self.creatUI();
                   }),
        whileAlive(weak, [](TeamAddGameViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
            // On failure m_games stays as it was and only the hint tells the member.
            OVUtils::showHint("加载失败!");
        }));
}

int TeamAddGameViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_games.size());
}

TableViewCellPtr TeamAddGameViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = TeamAddCell::cellWithTableView(table);
    // at() checks the row against m_games and throws std::out_of_range when the row is past its
    // end.
    cell->setModel(m_games.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void TeamAddGameViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // A row outside m_games is ignored after the deselect, so no screen is pushed.
    if (path.row < 0 || path.row >= static_cast<int>(m_games.size()))
        return;
    const auto& game = *m_games[static_cast<std::size_t>(path.row)];
    auto badge = makeScreen<CreatTeamIconViewController>();
    badge->setGameId(game.gameId.text());
    badge->setGameName(game.gameName.text());
    if (auto* navigation = navigationController())
        navigation->pushViewController(badge, true);
}
