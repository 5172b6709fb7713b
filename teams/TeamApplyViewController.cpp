/*
 * Lists the member's team invitations; each row can be accepted in place or opened in full.
 * viewDidLoad registers TeamInviteModel's keys and builds the table. Each viewWillAppear that
 * passes LoginGate fetches page 1, replaces m_inviteTeamArray and reloads. Each row's accept
 * button finds its row from the button's place in the table and passes that invitation's id to
 * TeamMessageHandle::acceptFromList. A row tap pushes TeamApplyDetailViewController with the id.
 */
#include "teams/TeamApplyViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamApplyDetailViewController.h"
#include "teams/TeamMessageHandle.h"
#include "teams/TeamMessagePage.h"

namespace {
const Color kText = Color::rgb(32, 32, 32);
// This is subtracted from the screen height for the table.
constexpr double kNavigationBarHeight = 64;
}  // namespace

void TeamApplyViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The keys are registered before any load fills models under kClassName.
    TeamInviteModel::registerKeys();
    setTitle("战队邀请");
    view()->setBackgroundColor(Color::hex(0xF8F8F8));
    creatUI();
}

void TeamApplyViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A notification may open the list at any time: nothing is asked signed out.
    if (!LoginGate::check(*this))
        return;
    loadDataWithisRemove(true);
}

void TeamApplyViewController::creatUI() {
    const Size screen = Window::screenSize();
    m_tableView =
        std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - kNavigationBarHeight});
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->dataSource = as<TeamApplyViewController>();
    m_tableView->delegate = as<TeamApplyViewController>();
    view()->addSubview(m_tableView);
}

void TeamApplyViewController::loadDataWithisRemove(bool) {
    OVUtils::showHudWith(view());
    Value parameters = TeamMessageHandle::memberParameters();
    // Only page 1 is requested.
    parameters.set("page", 1);
    std::weak_ptr<TeamApplyViewController> weak = as<TeamApplyViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/teamInvitations"), parameters,
        whileAlive(weak,
                   [](TeamApplyViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // The new list replaces the old one rather than being appended, so repeated
                       // loads never duplicate rows.
                       self.m_inviteTeamArray = AssignToObject::customModelsOf<TeamInviteModel>(
                           TeamInviteModel::kClassName, answer["data"]);
                       self.m_tableView->reloadData();
                   }),
        whileAlive(weak, [](TeamApplyViewController& self, const HttpError&) {
            // On failure the spinner goes away and the previous rows stay.
            OVUtils::hideHudWith(self.view());
        }));
}

const TeamInviteModelPtr* TeamApplyViewController::invitationAt(int row) const {
    // This single bounds check serves drawing, selection and accept. Any row outside the current
    // list yields null instead of indexing past the vector.
    if (row < 0 || row >= static_cast<int>(m_inviteTeamArray.size()))
        return nullptr;
    return &m_inviteTeamArray[static_cast<std::size_t>(row)];
}

int TeamApplyViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_inviteTeamArray.size());
}

TableViewCellPtr TeamApplyViewController::cellForRow(TableView&, const IndexPath& path) {
    // A fresh row every time.
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kReuseIdentifier);
    cell->setSelectionStyleNone(true);
    creatCell(cell, path);
    return cell;
}

void TeamApplyViewController::creatCell(const TableViewCellPtr& cell, const IndexPath& index) {
    const TeamInviteModelPtr* invitation = invitationAt(index.row);
    if (!invitation)
        return;
    auto content = cell->contentView();
    const double width = Window::screenSize().width;
    TeamMessagePage::addImage(content, {10, 10, 70, 70}, (*invitation)->avatarUrl.text());
    TeamMessagePage::addLabel(content, {90, 10, width - 100, 14}, (*invitation)->teamName.text(),
                              17, kText);
    TeamMessagePage::addLabel(content, {90, 40, width - 144, 20}, "邀请您加入战队", 14, kText);
    TeamMessagePage::addLabel(content, {90, 66, width - 90, 20},
                              "邀请人：" + (*invitation)->invitationMemberName.text(), 14, kText);
    // The button handler holds the screen weakly, so a tap after the screen is gone does nothing.
    std::weak_ptr<TeamApplyViewController> weak = as<TeamApplyViewController>();
    TeamMessageHandle::addAgreeButton(
        content, {width - 60, 40, 55, 30},
        whileAlive(weak, [](TeamApplyViewController& self, const ButtonPtr& button) {
            self.agree(button);
        }));
}

void TeamApplyViewController::didSelectRow(TableView&, const IndexPath& path) {
    const TeamInviteModelPtr* invitation = invitationAt(path.row);
    if (!invitation)
        return;
    auto detail = std::make_shared<TeamApplyDetailViewController>();
    // The id must be set before the push, because the detail screen fetches by it when it appears.
    detail->setInvitationId((*invitation)->invitationId);
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}

bool TeamApplyViewController::canEditRow(TableView&, const IndexPath&) {
    return true;
}

void TeamApplyViewController::commitDelete(TableView&, const IndexPath&) {}

void TeamApplyViewController::agree(const ButtonPtr& button) {
    if (!button)
        return;
    // The row is looked up from the button's position in the table at tap time, not stored in the
    // cell. No row means an empty path, and the tap is ignored.
    const auto path = TeamMessageHandle::rowOfView(*m_tableView, *button);
    const TeamInviteModelPtr* invitation = path ? invitationAt(path->row) : nullptr;
    if (!invitation)
        return;
    TeamMessageHandle::acceptFromList(as<TeamApplyViewController>(), "/me/teamInvitations/handle",
                                      "invitationId", (*invitation)->invitationId);
}
