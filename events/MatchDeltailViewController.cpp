/*
 * Shows one arena of an event: a header card filled from the arena dictionary the caller passed
 * in, over a table of the teams signed up there. viewDidLoad starts the team request and then
 * builds the views. The answer replaces m_teams and reloads the table, and a failure only hides
 * the progress indicator. A tap on a row and a tap on that row's join button both end in openTeam,
 * which pushes the team's details.
 */
#include "events/MatchDeltailViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/MatchDetailCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamDetailsViewController.h"
#include "teams/TeamMessageHandle.h"

namespace {
const Color kDarkText = Color::rgb(32, 32, 32);
constexpr double kTableTop = 160;
// The table starts at y 160 and is the screen height less 224 high, so 443 points on a 667-point
// screen.
constexpr double kTableBottomSpace = 224;
constexpr double kRowHeight = 110;
constexpr double kHeadingHeight = 45;
}  // namespace

void MatchDeltailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    MatchDetailModel::registerKeys();
    setTitle("赛点详情");
    view()->setBackgroundColor(Color::white());
    m_teams.clear();
    // The load starts first; its answer lands through the run loop, after the views.
    loadDataWithisRemove(true);
    creatUI();
}

void MatchDeltailViewController::creatUI() {
    const Size screen = Window::screenSize();
    m_header = ArenaCardView::create();
    // setHeaderDic must be called before the view loads, because the card is filled only here and
    // never refreshed.
    m_header->fill(m_headerDic["name"], m_headerDic["avatarUrl"], m_headerDic["clubName"],
                   m_headerDic["clubAddress"], m_headerDic["cTeams"]);
    view()->addSubview(m_header);

    m_tableView = std::make_shared<TableView>(
        Rect{0, kTableTop, screen.width, screen.height - kTableBottomSpace});
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundColor(Color::rgb(248, 248, 248));
    m_tableView->setTableFooterView(std::make_shared<View>());
    auto heading = std::make_shared<View>(Rect{0, 0, screen.width, kHeadingHeight});
    heading->setBackgroundColor(Color::white());
    auto label = std::make_shared<Label>();
    OVUtils::labelWithLabel(label, {10, 10, screen.width - 20, 25}, "已报战队", kDarkText, 17,
                            heading);
    m_tableView->setTableHeaderView(heading);
    // The table holds the controller only weakly, so it does not keep its own controller alive.
    std::weak_ptr<MatchDeltailViewController> weak = as<MatchDeltailViewController>();
    m_tableView->dataSource = weak;
    m_tableView->delegate = weak;
    view()->addSubview(m_tableView);
}

void MatchDeltailViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    OVUtils::showHudWith(view());
    // Only page 0 is ever requested.
    const Value parameters =
        Value::dictionary({{"eventId", m_eventId}, {"arenaId", m_arenaId}, {"page", 0}});
    std::weak_ptr<MatchDeltailViewController> weak = as<MatchDeltailViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/events/arenas/teams"), parameters,
        whileAlive(weak,
                   [](MatchDeltailViewController& self, const Value& answer) {
                       // The indicator is hidden before the answer is parsed, just as on failure.
                       OVUtils::hideHudWith(self.view());
                       const Value data = ResponseEnvelope::data(answer);
                       self.m_teams = AssignToObject::customModelsOf<MatchDetailModel>(
                           MatchDetailModel::kClassName, ResponseEnvelope::arrayOf(data["teams"]));
                       // Guarded in case the table does not exist yet when the answer lands.
                       if (self.m_tableView)
                           self.m_tableView->reloadData();
                   }),
        whileAlive(weak, [](MatchDeltailViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

int MatchDeltailViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_teams.size());
}

TableViewCellPtr MatchDeltailViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<MatchDetailCell>(
        table.dequeueReusableCell(MatchDetailCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<MatchDetailCell>();
    // at() throws for a row past m_teams instead of reading out of range.
    cell->setModel(m_teams.at(static_cast<std::size_t>(path.row)));
    cell->setSelectionStyleNone(true);
    // One action per button, however often the cell is handed out.
    const ButtonPtr button = cell->joinBtn();
    // Cells are reused, so without this each reuse would add another action and a single tap would
    // open the team several times.
    button->removeAllTargets();
    std::weak_ptr<MatchDeltailViewController> weak = as<MatchDeltailViewController>();
    // The action lives in the button, so the button outlives every call of it.
    button->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, [tapped = button.get()](MatchDeltailViewController& self) {
                          self.joinBtnDidTouched(*tapped);
                      }));
    return cell;
}

double MatchDeltailViewController::heightForHeader(TableView&, int) {
    return 10;
}

void MatchDeltailViewController::didSelectRow(TableView&, const IndexPath& path) {
    // Negative rows stop here, and openTeam stops rows past the list.
    if (path.row >= 0)
        openTeam(static_cast<std::size_t>(path.row));
}

void MatchDeltailViewController::joinBtnDidTouched(const Button& button) {
    // The row comes from where the button sits in the table, not from a captured index, so a
    // reused cell always reports the row it shows now.
    const auto path = TeamMessageHandle::rowOfView(*m_tableView, button);
    if (path && path->row >= 0)
        openTeam(static_cast<std::size_t>(path->row));
}

void MatchDeltailViewController::openTeam(std::size_t index) {
    // Also covers an index left over from before m_teams was replaced.
    if (index >= m_teams.size())
        return;
    auto details = makeScreen<TeamDetailsViewController>();
    // The team id is passed on as the answer gave it.
    details->setTeamId(m_teams[index]->teamId);
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}
