/*
 * Runs the team ranking tab: a two-column filter menu over a paged table of teams. viewDidLoad
 * asks for the first page and the game list together; when games arrive, showGames fills the id
 * and name lists and creatUI builds the menu, table and pull views once. Every page request goes
 * through m_pages, which hands out a Load and decides in finishLoad whether its answer is shown. A
 * filter choice or header pull replaces the rows, a footer pull appends. A row opens the team's
 * details, and "+" opens team creation after the login check.
 */
#include "teams/TeamViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamAddGameViewController.h"
#include "teams/TeamCell.h"
#include "teams/TeamDetailsViewController.h"

namespace {

// Column indexes of the filter menu as set in creatUI: games first, then the order.
constexpr int kGameColumn = 0;
constexpr int kOrderColumn = 1;

}  // namespace

void TeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("战队");
    view()->setBackgroundColor(Color::rgb(235, 235, 241));
    // This first page is asked for before the table exists; finishLoad then gets null header and
    // footer, and showTeams keeps the teams in m_dataArr without a table reload.
    loadDataWithisRemove(false);
    loadGameId();
    auto weak = weakAs<TeamViewController>();
    navigationItem().setRightBarButtonItem(BarButtonItem::system(
        BarButtonSystemItem::Add, whileAlive(weak, &TeamViewController::addTeam)));
}

void TeamViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A game list that failed or came back empty is asked for again.
    if (!m_menu && !m_gamesLoading)
        loadGameId();
}

// Loading

void TeamViewController::loadDataWithisRemove(bool isRemove) {
    // beginShowing takes the replace flag and returns the Load whose page goes into the query and
    // which later tells finishShowing and merge which request answered.
    const PagedListLoad::Load load = m_pages.beginShowing(isRemove, view());
    const Value parameters = Value::dictionary(
        {{"page", std::to_string(load.page)}, {"gameId", m_gameId}, {"orderBy", m_orderBy}});
    auto weak = weakAs<TeamViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/teams?"), parameters,
        whileAlive(weak,
                   [load](TeamViewController& self, const Value& answer) {
                       // The teams are shown only when finishLoad returns true for this load; the
                       // failure path also calls finishLoad but shows nothing.
                       if (self.finishLoad(load, true))
                           self.showTeams(answer, load);
                   }),
        whileAlive(weak, [load](TeamViewController& self, const HttpError&) {
            self.finishLoad(load, false);
        }));
}

bool TeamViewController::finishLoad(const PagedListLoad::Load& load, bool succeeded) {
    return m_pages.finishShowing(load, succeeded, m_header.get(), m_footer.get(), view());
}

void TeamViewController::showTeams(const Value& answer, const PagedListLoad::Load& load) {
    std::vector<TeamModelPtr> teams;
    // Entries that are not dictionaries are skipped instead of becoming empty teams.
    for (const auto& item : ResponseEnvelope::list(answer).items()) {
        if (item.isDictionary())
            teams.push_back(TeamModel::fromDictionary(item));
    }
    // merge uses the load to replace or append; the reload is skipped while creatUI has not built
    // the table.
    PagedListLoad::merge(m_dataArr, std::move(teams), load);
    if (m_tableView)
        m_tableView->reloadData();
}

void TeamViewController::loadGameId() {
    // Set before the request so viewWillAppear starts no second game request while this one runs;
    // both callbacks clear it.
    m_gamesLoading = true;
    OVUtils::showHudWith(view());
    auto weak = weakAs<TeamViewController>();
    OVUtils::sendNetWorkWithUrl(AppConfig::apiURL("/games"), Value(),
                                whileAlive(weak,
                                           [](TeamViewController& self, const Value& answer) {
                                               self.m_gamesLoading = false;
                                               OVUtils::hideHudWith(self.view());
                                               self.showGames(answer);
                                           }),
                                whileAlive(weak, [](TeamViewController& self, const HttpError&) {
                                    self.m_gamesLoading = false;
                                    OVUtils::hideHudWith(self.view());
                                    // After a failure m_menu is still null, so the next
                                    // viewWillAppear asks again.
                                    OVUtils::showHint("加载失败!");
                                }));
}

void TeamViewController::showGames(const Value& answer) {
    // A later answer never rebuilds a menu that already exists.
    if (m_menu)
        return;
    m_gameIds.clear();
    m_gameNames.clear();
    for (const auto& game : ResponseEnvelope::list(answer).items()) {
        // Ids and names stay pairs: an entry that is no game adds neither.
        if (!game.isDictionary())
            continue;
        m_gameIds.push_back(game["gameId"].text());
        m_gameNames.push_back(game["gameName"].text());
    }
    // With no dictionary entries m_gameNames stays empty, creatUI builds nothing, and
    // viewWillAppear will ask again.
    creatUI();
}

void TeamViewController::creatUI() {
    // Set before the early return; row 0 ("积分") and row 1 ("胜率") match onFilterMenuSelect's points
    // and win-rate choice.
    m_orderTitles = {"积分", "胜率"};
    if (m_gameNames.empty() || m_menu)
        return;
    const Size screen = Window::screenSize();
    m_menu = std::make_shared<FilterMenu>(Rect{0, 0, screen.width, kMenuHeight});
    // The game column gets "所有游戏" beside the names, the order column nothing; onFilterMenuSelect
    // uses a game row's index directly in m_gameIds.
    m_menu->setColumns({{m_gameNames, std::string("所有游戏")}, {m_orderTitles, {}}});
    m_menu->setSelectedColor(Color::red());
    m_menu->delegate = weakAs<TeamViewController>();

    m_tableView = std::make_shared<TableView>(
        Rect{0, kTableTop, screen.width, screen.height - 100 - kTableTop});
    m_tableView->setRowHeight(TeamCell::kHeight);
    m_tableView->setTableFooterView(View::create(Rect{}));
    m_tableView->registerCellFactory(TeamCell::kReuseIdentifier,
                                     [] { return std::make_shared<TeamCell>(); });
    m_tableView->dataSource = weakAs<TeamViewController>();
    m_tableView->delegate = weakAs<TeamViewController>();
    view()->addSubview(m_tableView);
    // The menu's lists open over the table.
    view()->addSubview(m_menu);
    // Both pull views take this controller as delegate, whose onPullRefresh loads a page.
    m_header = PullRefreshView::header(m_tableView, weakAs<TeamViewController>());
    m_footer = PullRefreshView::footer(m_tableView, weakAs<TeamViewController>());
}

// Filter and pulls

void TeamViewController::onFilterMenuSelect(int column, int row) {
    // Rows outside the known lists are ignored: order rows past 1 and game rows at or past the
    // number of ids return without loading. Example: column 1 row 1 sets "winrate" and reloads;
    // column 0 row 3 with three games does nothing.
    const auto index = static_cast<std::size_t>(row);
    if (column == kOrderColumn && index < 2)
        m_orderBy = index == 0 ? kByPoints : kByWinRate;
    else if (column == kGameColumn && index < m_gameIds.size())
        m_gameId = m_gameIds[index];
    else
        return;
    // A new filter goes down the replace path.
    loadDataWithisRemove(true);
    m_tableView->reloadData();
}

void TeamViewController::onPullRefresh(PullRefreshView& view) {
    // A header pull replaces the rows; a footer pull appends to them.
    loadDataWithisRemove(view.isHeader());
}

// Rows

int TeamViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_dataArr.size());
}

TableViewCellPtr TeamViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = TeamCell::cellWithTableView(table);
    cell->setModel(m_dataArr.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void TeamViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // A row index outside m_dataArr opens nothing.
    if (path.row < 0 || path.row >= static_cast<int>(m_dataArr.size()))
        return;
    auto details = makeScreen<TeamDetailsViewController>();
    details->setHidesBottomBarWhenPushed(true);
    // A team with no id gives empty text here, and the details screen is still pushed.
    details->setTeamId(m_dataArr[static_cast<std::size_t>(path.row)]->teamIdText());
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}

// "+"

void TeamViewController::addTeam() {
    // Creation opens only when LoginGate::check passes.
    if (!LoginGate::check(*this))
        return;
    auto create = makeScreen<TeamAddGameViewController>();
    create->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(create, true);
}
