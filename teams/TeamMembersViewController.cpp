/*
 * Shows one team's members below a header built from the team's avatar and game. viewDidLoad
 * fetches the team; each answer replaces m_team and m_members, and creatUI rebuilds the header and
 * the table. The invite footer is added only when viewerIsCaptain finds the signed-in member
 * flagged as captain. Swipe actions exist only for that captain: each first records the swiped row
 * in m_swiped, then posts a deletion or a captain transfer through changeMember, which fetches the
 * team again once the service accepts.
 */
#include "teams/TeamMembersViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/PlayerDetailViewController.h"
#include "teams/MyTeamMemCell.h"
#include "teams/SelectMembersViewController.h"
#include "teams/TeamScreenParts.h"

void TeamMembersViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::hex(0xF8F8F8));
    std::weak_ptr<TeamMembersViewController> weak = as<TeamMembersViewController>();
    navigationItem().setLeftBarButtonItem(
        TeamScreenParts::backButton(whileAlive(weak, [](TeamMembersViewController& self) {
            if (auto* navigation = self.navigationController())
                navigation->popViewController(true);
        })));
    loadDataWithisRemove(false);
}

void TeamMembersViewController::loadDataWithisRemove(bool isRemove) {
    // Clearing makes the row count zero while the request runs; the success path clears again
    // before it fills the list.
    if (isRemove)
        m_members.clear();
    OVUtils::showHudWith(view());
    std::weak_ptr<TeamMembersViewController> weak = as<TeamMembersViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/teams/" + HttpRequestManager::pathSegment(m_teamId.text())), Value(),
        whileAlive(weak,
                   [](TeamMembersViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // m_team keeps the answer's data for creatUI, which reads the avatar, game
                       // and name keys from it.
                       self.m_team = ResponseEnvelope::data(answer);
                       self.m_members.clear();
                       for (const auto& member :
                            ResponseEnvelope::arrayOf(self.m_team["members"]).items()) {
                           // Members that are not dictionaries are skipped.
                           if (member.isDictionary())
                               self.m_members.push_back(TeamDtailModel::fromDictionary(member));
                       }
                       self.creatUI();
                   }),
        whileAlive(weak, [](TeamMembersViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

void TeamMembersViewController::creatUI() {
    const Size screen = Window::screenSize();
    auto header = View::create({0, 0, screen.width, kHeaderHeight});
    header->setBackgroundColor(Color::hex(0xF8F8F8));
    OVUtils::imageView(make<ImageView>(), header->bounds(), Image::named("demobg"), 0, header);
    auto veil = View::create(header->bounds());
    veil->setBackgroundColor(Color::hex(0xEA6120, 0.2));
    header->addSubview(veil);
    // A 100-point avatar, centred across the screen at height 135 inside the 215-point header.
    auto avatar = make<ImageView>(Rect{screen.width / 2 - 50, 135 - 50, 100, 100});
    const std::string avatarUrl = m_team["teamAvatarUrl"].text();
    // With no URL the bundled "icon" is set; with a URL, "icon" is passed along as the
    // placeholder.
    if (avatarUrl.empty())
        avatar->setImage(Image::named("icon"));
    else
        ImageCache::setImage(avatar, avatarUrl, Image::named("icon"));
    header->addSubview(avatar);
    // The game badge sits at the avatar's bottom-right corner: 75 + 25 reaches the avatar's
    // 100-point edge.
    auto game = make<ImageView>(Rect{75, 75, 25, 25});
    ImageCache::setImage(game, m_team["gameThumbnailUrl"].text());
    avatar->addSubview(game);
    setTitle(m_team["teamName"].text());

    // Each load rebuilds the table with an empty footer, so the invite footer goes away once the
    // captaincy is handed over and the team reloads.
    if (m_tableView)
        m_tableView->removeFromSuperview();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setRowHeight(MyTeamMemCell::kHeight);
    m_tableView->setTableHeaderView(header);
    m_tableView->setTableFooterView(View::create());
    m_tableView->dataSource = as<TeamMembersViewController>();
    m_tableView->delegate = as<TeamMembersViewController>();
    view()->addSubview(m_tableView);
    if (viewerIsCaptain())
        creatFooter();
}

bool TeamMembersViewController::viewerIsCaptain() const {
    // A signed-out viewer is never captain. Otherwise the ids compare as integers, and isCaptain
    // must be the text "1".
    if (!AccountRecord::isSignedIn())
        return false;
    const long long viewer = Value(AccountRecord::text("memberId")).integerValue();
    for (const auto& member : m_members) {
        if (member->memberId.integerValue() == viewer && member->isCaptain.text() == "1")
            return true;
    }
    return false;
}

void TeamMembersViewController::creatFooter() {
    const double width = Window::screenSize().width;
    auto footer = View::create({0, 0, width, 40});
    // Inset 15 on each side and 10 from the footer's top.
    auto invite = make<Button>(Rect{15, 10, width - 30, 30});
    invite->setBackgroundColor(Color::hex(0xF8F8F8));
    invite->setTitle("邀请队员加入...");
    invite->setTitleColor(Color::gray());
    invite->setTitleFont(Font::system(13));
    invite->setCornerRadius(5);
    invite->setClipsToBounds(true);
    std::weak_ptr<TeamMembersViewController> weak = as<TeamMembersViewController>();
    invite->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &TeamMembersViewController::invitMembers));
    footer->addSubview(invite);
    m_tableView->setTableFooterView(footer);
}

void TeamMembersViewController::invitMembers() {
    auto picker = makeScreen<SelectMembersViewController>();
    picker->setTeamId(m_teamId.text());
    if (auto* navigation = navigationController())
        navigation->pushViewController(picker, true);
}

// The table has one section, so the row index alone picks the member.
int TeamMembersViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_members.size());
}

TableViewCellPtr TeamMembersViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = MyTeamMemCell::cellWithTableView(table);
    cell->setModel(m_members.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void TeamMembersViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // Ignores taps on rows beyond the current list.
    if (path.row < 0 || path.row >= static_cast<int>(m_members.size()))
        return;
    auto player = makeScreen<PlayerDetailViewController>();
    player->setMember(m_members[static_cast<std::size_t>(path.row)]->memberId.text());
    player->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(player, true);
}

std::vector<TableViewRowAction> TeamMembersViewController::editActionsForRow(TableView&,
                                                                             const IndexPath&) {
    // Only the captain may change the team; the service decides all the same.
    if (!viewerIsCaptain())
        return {};
    std::weak_ptr<TeamMembersViewController> weak = as<TeamMembersViewController>();
    // Wraps a member function as a swipe handler that records the swiped path first. deleteMembers
    // and becaptain take no argument and read the row through swipedMember.
    const auto action = [weak](void (TeamMembersViewController::*run)()) {
        return whileAlive(weak, [run](TeamMembersViewController& self, const IndexPath& path) {
            self.m_swiped = path;
            (self.*run)();
        });
    };
    // Delete comes first in red, then the captain transfer in light gray.
    return {{"删除", Color::red(), action(&TeamMembersViewController::deleteMembers)},
            {"设为队长", Color::lightGray(), action(&TeamMembersViewController::becaptain)}};
}

TeamDtailModelPtr TeamMembersViewController::swipedMember() const {
    // Returns null when nothing was swiped or the row is beyond the list, which may have changed
    // since the swipe.
    if (!m_swiped || m_swiped->row < 0 || m_swiped->row >= static_cast<int>(m_members.size()))
        return nullptr;
    return m_members[static_cast<std::size_t>(m_swiped->row)];
}

void TeamMembersViewController::deleteMembers() {
    const auto member = swipedMember();
    if (!member)
        return;
    // Removing oneself is refused locally: a hint is shown and the table is reloaded.
    if (member->memberId.text() == AccountRecord::text("memberId")) {
        OVUtils::showHint("不可删除自己");
        m_tableView->reloadData();
        return;
    }
    changeMember("/me/teams/deleteMember");
}

void TeamMembersViewController::becaptain() {
    // There is no self check here; the service's answer decides.
    changeMember("/me/teams/captain");
}

void TeamMembersViewController::changeMember(const std::string& path) {
    const auto member = swipedMember();
    if (!member)
        return;
    ScreenRequest::post<TeamMembersViewController>(
        *this, path,
        AccountRecord::memberParameters(
            {{"teamId", m_teamId.text()}, {"memberId", member->memberId.text()}}),
        [](TeamMembersViewController& self, const Value& answer) {
            // The table reloads on every answer, accepted or not. Only an accepted answer fetches
            // the team again, with the shown members cleared first.
            self.m_tableView->reloadData();
            if (ScreenRequest::acceptedElseShowMsg(answer))
                self.loadDataWithisRemove(true);
        });
}
