/*
 * Lists the member's teams page by page and lets a swipe quit one. viewDidLoad registers the
 * team-card keys, builds the table with pull-to-refresh header and footer, and starts a load with
 * isRemove false. Each pull calls loadDataWithisRemove: the header replaces the rows, the footer
 * appends. PagedListLoad picks each page and, on finish, says whether its answer is shown; shown
 * answers become MatchDetailModel rows. Selecting a row pushes that team's details; a confirmed
 * delete posts a quit, and only a successful answer removes the row.
 */
#include "teams/MyTeamViewController.h"

#include <algorithm>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/ChoeseTeamCell.h"
#include "teams/TeamDetailsViewController.h"

namespace {
constexpr double kNavigationBarHeight = 64;

// The account's stored member id and token, the base of every request here.
Value memberParameters() {
    return Value::dictionary({{"userId", AccountRecord::text("memberId")},
                              {"accessToken", AccountRecord::text("token")}});
}
}  // namespace

// Only pull views made in creatUI are freed; a controller whose view never loaded has none.
MyTeamViewController::~MyTeamViewController() {
    if (m_header)
        m_header->free();
    if (m_footer)
        m_footer->free();
}

void MyTeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Registered before any load, so AssignToObject can fill MatchDetailModel from the answer's
    // list.
    MatchDetailModel::registerKeys();
    view()->setBackgroundColor(Color::white());
    setTitle("我的战队");
    creatUI();
    addBgImageP();
    // addBgImageP runs before the load, so the empty-list image shows until rows arrive.
    loadDataWithisRemove(false);
}

void MyTeamViewController::creatUI() {
    const Size screen = Window::screenSize();
    m_tableView =
        std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - kNavigationBarHeight});
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setTableFooterView(std::make_shared<View>());
    // The factory and cellForRow both make ChoeseTeamCell under the same identifier.
    m_tableView->registerCellFactory(kReuseIdentifier, [] {
        return std::make_shared<ChoeseTeamCell>(TableViewCellStyle::Default, kReuseIdentifier);
    });
    m_tableView->dataSource = weakAs<MyTeamViewController>();
    m_tableView->delegate = weakAs<MyTeamViewController>();
    view()->addSubview(m_tableView);
    m_header = PullRefreshView::header(m_tableView, weakAs<MyTeamViewController>());
    m_footer = PullRefreshView::footer(m_tableView, weakAs<MyTeamViewController>());
}

void MyTeamViewController::onPullRefresh(PullRefreshView& view) {
    // The header pull passes true and replaces the rows from page 1; the footer pull passes false
    // and appends the next page.
    loadDataWithisRemove(view.isHeader());
}

void MyTeamViewController::loadDataWithisRemove(bool isRemove) {
    // The load is captured by both callbacks, so its answer is finished and merged against the
    // load that asked for it.
    const PagedListLoad::Load load = m_pages.beginShowing(isRemove, view());
    Value parameters = memberParameters();
    parameters.set("page", std::to_string(load.page));
    auto weak = weakAs<MyTeamViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/teams"), parameters,
        whileAlive(weak,
                   [load](MyTeamViewController& self, const Value& answer) {
                       // finishLoad decides whether this answer is still shown; only then are its
                       // teams merged.
                       if (self.finishLoad(load, true))
                           self.showTeams(answer, load);
                   }),
        whileAlive(weak, [load](MyTeamViewController& self, const HttpError&) {
            // A failed request still goes through finishLoad, handing PagedListLoad the header,
            // footer and view for this load.
            self.finishLoad(load, false);
        }));
}

bool MyTeamViewController::finishLoad(const PagedListLoad::Load& load, bool succeeded) {
    return m_pages.finishShowing(load, succeeded, m_header.get(), m_footer.get(), view());
}

void MyTeamViewController::showTeams(const Value& answer, const PagedListLoad::Load& load) {
    auto teams = AssignToObject::customModelsOf<MatchDetailModel>(MatchDetailModel::kClassName,
                                                                  ResponseEnvelope::list(answer));
    // merge replaces or appends according to the load.
    PagedListLoad::merge(m_teams, std::move(teams), load);
    m_tableView->reloadData();
    // Rechecked after every merge, so an empty first page brings the image back and any row
    // removes it.
    addBgImageP();
}

void MyTeamViewController::addBgImageP() {
    // With rows, the image is removed and dropped; without rows, one is made only if none exists,
    // so repeated calls never stack images.
    if (!m_teams.empty()) {
        if (m_emptyImage)
            m_emptyImage->removeFromSuperview();
        m_emptyImage.reset();
        return;
    }
    if (m_emptyImage)
        return;
    const Size screen = Window::screenSize();
    const double side = screen.width / 2;
    m_emptyImage = std::make_shared<ImageView>(Image::named(kEmptyImage));
    // A square half the screen width, centred on the screen: on a 375×667 screen, 187.5 square at
    // (93.75, 239.75).
    m_emptyImage->setFrame({(screen.width - side) / 2, (screen.height - side) / 2, side, side});
    view()->addSubview(m_emptyImage);
}

int MyTeamViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_teams.size());
}

TableViewCellPtr MyTeamViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell =
        std::dynamic_pointer_cast<ChoeseTeamCell>(table.dequeueReusableCell(kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ChoeseTeamCell>(TableViewCellStyle::Default, kReuseIdentifier);
    // at() throws if the row lies past the list.
    cell->setModel(m_teams.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void MyTeamViewController::didSelectRow(TableView&, const IndexPath& path) {
    // Out-of-range rows are ignored.
    if (path.row < 0 || path.row >= static_cast<int>(m_teams.size()))
        return;
    auto details = std::make_shared<TeamDetailsViewController>();
    details->setHidesBottomBarWhenPushed(true);
    // teamId passes on as the Value from the answer, number or text.
    details->setTeamId(m_teams[static_cast<std::size_t>(path.row)]->teamId);
    // Without a navigation controller the details screen is made but not shown.
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}

bool MyTeamViewController::canEditRow(TableView&, const IndexPath&) {
    // Every row offers the swipe, labelled "退出战队".
    return true;
}

std::string MyTeamViewController::titleForDeleteConfirmationButton(TableView&, const IndexPath&) {
    return "退出战队";
}

void MyTeamViewController::commitDelete(TableView&, const IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(m_teams.size()))
        return;
    // The row stays until the service answers; showQuitAnswer removes it only on success.
    quitTeam(m_teams[static_cast<std::size_t>(path.row)]);
}

void MyTeamViewController::quitTeam(const MatchDetailModelPtr& team) {
    OVUtils::showHudWith(view());
    Value parameters = memberParameters();
    // The team id goes out as text, whether the answer gave a number or a string.
    parameters.set("teamId", team->teamId.text());
    auto weak = weakAs<MyTeamViewController>();
    OVUtils::postDataWithUrl(AppConfig::apiURL("/me/teams/quit"), parameters, nullptr,
                             whileAlive(weak,
                                        [team](MyTeamViewController& self, const Bytes& bytes) {
                                            self.showQuitAnswer(team,
                                                                ResponseEnvelope::parse(bytes));
                                        }),
                             whileAlive(weak, [](MyTeamViewController& self, const HttpError&) {
                                 // On failure only the HUD is hidden; no hint is shown and the
                                 // list is untouched.
                                 OVUtils::hideHudWith(self.view());
                             }));
}

void MyTeamViewController::showQuitAnswer(const MatchDetailModelPtr& team, const Value& answer) {
    OVUtils::hideHudWith(view());
    if (ResponseEnvelope::isSuccess(answer))
        std::erase(m_teams, team);
    OVUtils::showHint(ResponseEnvelope::msg(answer));
    m_tableView->reloadData();
}
