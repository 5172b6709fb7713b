/*
 * Lists the teams of one club. viewDidLoad builds the table with a registered TeamCell factory and
 * calls loadDataWithisRemove. That shows the spinner, drops any earlier placeholder and asks the
 * server for the teams of m_clubId. showTeams appends each dictionary under "data" as a TeamModel.
 * An empty list or a failed request shows the no-data image instead.
 */
#include "clubs/ClubTeamViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/NoDataImageView.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamCell.h"
#include "teams/TeamDetailsViewController.h"

namespace {
constexpr double kNavigationBarHeight = 64;
}  // namespace

void ClubTeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The list is emptied here because showTeams appends to it rather than replacing it.
    m_teams.clear();
    setTitle("俱乐部战队");
    view()->setBackgroundColor(Color::white());
    creatUI();
    loadDataWithisRemove(true);
}

void ClubTeamViewController::creatUI() {
    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - kNavigationBarHeight});
    auto self = as<ClubTeamViewController>();
    m_tableView->dataSource = self;
    m_tableView->delegate = self;
    m_tableView->setRowHeight(TeamCell::kHeight);
    m_tableView->setTableFooterView(View::create());
    m_tableView->registerCellFactory(TeamCell::kReuseIdentifier, [] {
        return make<TeamCell>(TableViewCellStyle::Default, TeamCell::kReuseIdentifier);
    });
    view()->addSubview(m_tableView);
}

void ClubTeamViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    OVUtils::showHudWith(view());
    // Removing the placeholder first means a retry after a failure starts without the old image.
    removePlaceholder();
    const Value parameters = Value::dictionary({{"clubId", m_clubId.text()}});
    auto weak = weakAs<ClubTeamViewController>();
    // Both handlers run only while the controller is alive. On success the spinner is hidden
    // inside showTeams.
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/clubs/teams?"), parameters,
        whileAlive(weak, [](ClubTeamViewController& self,
                            const Value& answer) { self.showTeams(answer); }),
        whileAlive(weak, [](ClubTeamViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
            self.showPlaceholder();
        }));
}

void ClubTeamViewController::showTeams(const Value& answer) {
    OVUtils::hideHudWith(view());
    // Entries that are not dictionaries are skipped. An answer without a "data" array adds
    // nothing, which leads to the placeholder if the list is still empty.
    const Value list = answer["data"];
    if (list.isArray()) {
        for (const auto& item : list.items()) {
            if (item.isDictionary())
                m_teams.push_back(TeamModel::fromDictionary(item));
        }
    }
    if (m_teams.empty())
        showPlaceholder();
    m_tableView->reloadData();
}

void ClubTeamViewController::showPlaceholder() {
    // Removing before adding leaves a single image however often this runs. The image is centred
    // on the screen's middle point.
    removePlaceholder();
    const Size screen = Window::screenSize();
    m_placeholder = NoDataImageView::add(
        view(), kPlaceholderImage, {screen.width / 2, screen.height / 2}, ContentMode::ScaleToFill);
}

void ClubTeamViewController::removePlaceholder() {
    if (!m_placeholder)
        return;
    m_placeholder->removeFromSuperview();
    m_placeholder.reset();
}

int ClubTeamViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_teams.size());
}

TableViewCellPtr ClubTeamViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = TeamCell::cellWithTableView(table);
    cell->setModel(m_teams.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void ClubTeamViewController::didSelectRow(TableView&, const IndexPath& path) {
    // Rows outside m_teams are ignored before indexing.
    if (path.row < 0 || path.row >= static_cast<int>(m_teams.size()))
        return;
    auto details = makeScreen<TeamDetailsViewController>();
    details->setHidesBottomBarWhenPushed(true);
    details->setTeamId(m_teams[static_cast<std::size_t>(path.row)]->teamId);
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}
