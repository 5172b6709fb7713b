/*
 * Lists the teams the signed-in member captains so one can be picked for an event's sign-up.
 * viewDidLoad builds the create button and then asks the server for the teams. The answer fills
 * m_teams, and only then is the table made, with this controller as its data source and delegate.
 * Picking a row asks for confirmation; on 确定 it pushes the arena choice with the event id and that
 * team's id. The create button leads a member who passes the sign-in check to the team-creation
 * screen.
 */
#include "events/ChoeseTeamViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/ChoeseClubViewController.h"
#include "events/EventMember.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/ChoeseTeamCell.h"
#include "teams/TeamAddGameViewController.h"

namespace {
const Color kPageGrey = Color::rgb(248, 248, 248);
constexpr double kButtonSpace = 109;
constexpr double kButtonHeight = 45;
constexpr double kRowHeight = 110;
}  // namespace

void ChoeseTeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Done before the load whose answer is turned into MatchDetailModel objects.
    MatchDetailModel::registerKeys();
    view()->setBackgroundColor(kPageGrey);
    setTitle("选择战队");
    creatUI();
    loadDataWithisRemove(false);
}

void ChoeseTeamViewController::creatUI() {
    const Size screen = Window::screenSize();
    // The button sits kButtonSpace above the screen's bottom, right under the table, which is
    // kButtonSpace shorter than the screen. On a 667-point screen the table spans 0 to 558 and the
    // button 558 to 603.
    m_createButton = std::make_shared<Button>(
        Rect{0, screen.height - kButtonSpace, screen.width, kButtonHeight});
    m_createButton->setBackgroundColor(Color::rgb(234, 97, 32));
    m_createButton->setTitle("+创建战队");
    m_createButton->setTitleColor(Color::white());
    m_createButton->setTitleFont(Font::system(15));
    m_createButton->addTarget(
        ControlEvent::TouchUpInside,
        whileAlive(weakAs<ChoeseTeamViewController>(), &ChoeseTeamViewController::createTeam));
    view()->addSubview(m_createButton);
}

void ChoeseTeamViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    OVUtils::showHudWith(view());
    auto self = weakAs<ChoeseTeamViewController>();
    // Asks only for teams where the member's identity is captain. A failed load only hides the
    // HUD, so no table is made and only the create button shows.
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/teams"), AccountRecord::memberParameters({{"identity", "captain"}}),
        whileAlive(self,
                   [](ChoeseTeamViewController& screen, const Value& answer) {
                       OVUtils::hideHudWith(screen.view());
                       screen.m_teams = AssignToObject::customModelsOf<MatchDetailModel>(
                           MatchDetailModel::kClassName,
                           ResponseEnvelope::arrayOf(ResponseEnvelope::data(answer)));
                       // The first answer builds the table; any later one only reloads it.
                       screen.createTableView();
                   }),
        whileAlive(self, [](ChoeseTeamViewController& screen, const HttpError&) {
            OVUtils::hideHudWith(screen.view());
        }));
}

void ChoeseTeamViewController::createTableView() {
    if (m_tableView) {
        m_tableView->reloadData();
        return;
    }
    const Size screen = Window::screenSize();
    m_tableView =
        std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - kButtonSpace});
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundColor(kPageGrey);
    m_tableView->setTableFooterView(std::make_shared<View>());
    std::weak_ptr<ChoeseTeamViewController> weak = as<ChoeseTeamViewController>();
    // Weak references, so the table does not keep this controller alive.
    m_tableView->dataSource = weak;
    m_tableView->delegate = weak;
    view()->addSubview(m_tableView);
}

int ChoeseTeamViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_teams.size());
}

TableViewCellPtr ChoeseTeamViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell =
        std::dynamic_pointer_cast<ChoeseTeamCell>(table.dequeueReusableCell(kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ChoeseTeamCell>(TableViewCellStyle::Default, kReuseIdentifier);
    // Rows map one to one onto m_teams, since numberOfRows returns its size.
    cell->setModel(m_teams.at(static_cast<std::size_t>(path.row)));
    cell->setSelectionStyleNone(true);
    return cell;
}

double ChoeseTeamViewController::heightForHeader(TableView&, int) {
    return 10;
}

void ChoeseTeamViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // Out-of-range rows are ignored before any alert is shown.
    if (path.row < 0 || path.row >= static_cast<int>(m_teams.size()))
        return;
    const auto index = static_cast<std::size_t>(path.row);
    auto alert = AlertView::create("选择战队", "确定使用此战队报名赛事", {"返回", "确定"});
    alert->cancelButtonIndex = 0;
    alert->handler = whileAlive(weakAs<ChoeseTeamViewController>(),
                                [index](ChoeseTeamViewController& screen, int button) {
                                    if (button == 1)
                                        screen.confirmTeam(index);
                                });
    alert->show();
}

void ChoeseTeamViewController::confirmTeam(std::size_t index) {
    // Checked again, because the list is read only when the alert is answered.
    if (index >= m_teams.size())
        return;
    auto arenas = makeScreen<ChoeseClubViewController>();
    arenas->setEventId(m_eventId);
    arenas->setTeamId(m_teams[index]->teamId);
    // Outside a navigation controller the choice does nothing.
    if (auto* navigation = navigationController())
        navigation->pushViewController(arenas, true);
}

void ChoeseTeamViewController::createTeam() {
    // Returns without pushing when the member check fails.
    if (!EventMember::checkOrSignIn(*this))
        return;
    if (auto* navigation = navigationController())
        navigation->pushViewController(makeScreen<TeamAddGameViewController>(), true);
}
