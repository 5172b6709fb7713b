/*
 * Drives the "我的" tab's root table. Section 0 is the sign-in row or the member's row, and later
 * sections come from m_menu. Each viewWillAppear re-reads the app notice and the unread chat
 * count, rebuilds the table and the chat button from them, and re-registers for the offline
 * notice, which reloads the table after a delay. A tap on a menu row or the chat button must pass
 * LoginGate before its screen is pushed, while the section 0 row opens the login or own-profile
 * screen directly. push hides the tab bar on every screen it pushes.
 */
#include "profile/MineViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppState.h"
#include "Utils/Tools/LoginGate.h"
#include "accounts/LoginViewController.h"
#include "accounts/SecurityCenterViewController.h"
#include "clubs/MyClubViewController.h"
#include "events/MyEventViewController.h"
#include "platform/chat/ImClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/FirstCell.h"
#include "profile/FirstLoginCell.h"
#include "profile/MineView.h"
#include "profile/MyScoreViewController.h"
#include "profile/MySelfViewController.h"
#include "profile/SysEditController.h"
#include "social/ChatListViewController.h"
#include "social/FriendViewController.h"
#include "social/NewsViewController.h"
#include "teams/MyTeamViewController.h"

namespace {
constexpr const char* kUserOfflineNotification = "kUserOfflineNoti";
constexpr double kReloadDelaySeconds = 1.0;
// Above the tab bar and the bar's own 30 points.
constexpr double kTableHeightLoss = 94;
constexpr double kProfileRowHeight = 80;
constexpr double kMenuRowHeight = 45;
}  // namespace

MineViewController::~MineViewController() {
    // Only a registered id is removed; 0 means observeOffline never ran.
    if (m_offlineObserver != 0) {
        NotificationCenter::defaultCenter().removeObserver(m_offlineObserver);
    }
}

void MineViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
    view()->setBackgroundColor(Color::rgb(230, 236, 239));
    setTitle("我的");
    // The empty first group stands in for section 0, so m_menu's indexes match the table's
    // sections and numberOfSections counts it too.
    m_menu = {
        {},
        {{"我的好友", "my_friend@2x"},
         {"我的积分", "my_score@2x"},
         {"我的战队", "my_team@2x"},
         {"我的赛事", "my_event@2x"},
         {"我的俱乐部", "my_club@2x"}},
        {{"系统消息", "my_news@2x"}},
        {{"安全中心", "my_password@2x"}, {"系统设置", "my_setting@2x"}},
    };
}

void MineViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) {
        navigation->navigationBar()->setTranslucent(false);
    }
    observeOffline();
    // Read on every appearance, so a notice that came after the first visit shows.
    auto state = AppState::current();
    // With no app state or no cell notice, the system-message dot stays hidden, since MineView
    // shows it only for "red".
    m_notice = state ? state->cellNotice.value_or("") : "";
    const int unread = ImClient::shared().totalUnreadCount();
    // A count of zero or below shows "0" and hides the friend dot; for example, 3 unread gives "3"
    // and "red".
    m_unread = unread < 1 ? "0" : std::to_string(unread);
    m_friendDot = unread < 1 ? "" : "red";
    // Both are rebuilt after the values are read, so the dots and the button's count match this
    // appearance.
    drawTableView();
    drawChatButton();
}

// Observed anew each time the tab shows; the previous registration is dropped so
// that one notice reloads the table once.
void MineViewController::observeOffline() {
    auto& center = NotificationCenter::defaultCenter();
    if (m_offlineObserver != 0) {
        center.removeObserver(m_offlineObserver);
    }
    auto weakSelf = weakAs<MineViewController>();
    m_offlineObserver =
        center.addObserver(kUserOfflineNotification, [weakSelf](const Notification&) {
            // The reload is bound through the weak reference, so the observer keeps no strong hold
            // on the controller.
            dispatchAfter(kReloadDelaySeconds,
                          whileAlive(weakSelf, &MineViewController::reloadTable));
        });
}

void MineViewController::reloadTable() {
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void MineViewController::drawTableView() {
    if (m_tableView) {
        // The old table is taken out before the new one is added, so repeated appearances never
        // stack tables.
        m_tableView->removeFromSuperview();
    }
    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - kTableHeightLoss},
                                  TableViewStyle::Grouped);
    auto self = as<MineViewController>();
    // The controller's shared pointer is cast to each protocol base for the table's two links.
    m_tableView->dataSource = std::static_pointer_cast<TableViewDataSource>(self);
    m_tableView->delegate = std::static_pointer_cast<TableViewDelegate>(self);
    m_tableView->setBackgroundColor(Color::rgb(248, 248, 248));
    view()->addSubview(m_tableView);
}

void MineViewController::drawChatButton() {
    // A new button is made on each appearance and replaces the bar item, carrying the latest
    // m_unread.
    m_chatButton = NumBtn::initWithFrame(Rect{0, 3, 21, 19});
    m_chatButton->setNum(m_unread);
    m_chatButton->setImage(Image::named("chat@2x"), ControlState::Normal);
    m_chatButton->setImageEdgeInsets({2, 5, -3, -5});
    m_chatButton->addTarget(ControlEvent::TouchUpInside, whileAlive(weakAs<MineViewController>(),
                                                                    &MineViewController::openChat));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(m_chatButton));
}

void MineViewController::openChat() {
    if (LoginGate::check(*this)) {
        push(makeScreen<ChatListViewController>());
    }
}

int MineViewController::numberOfSections(TableView&) {
    return static_cast<int>(m_menu.size());
}

int MineViewController::numberOfRows(TableView&, int section) {
    if (section == 0) {
        return 1;
    }
    // A section outside m_menu has no rows, which keeps the lookup below in range.
    if (section < 0 || section >= static_cast<int>(m_menu.size())) {
        return 0;
    }
    return static_cast<int>(m_menu[static_cast<std::size_t>(section)].size());
}

const MineViewController::MenuRow* MineViewController::menuRow(const IndexPath& path) const {
    // Section 0 has no menu entry, so it and any out-of-range path give null.
    if (path.section < 1 || path.section >= static_cast<int>(m_menu.size())) {
        return nullptr;
    }
    const auto& rows = m_menu[static_cast<std::size_t>(path.section)];
    if (path.row < 0 || path.row >= static_cast<int>(rows.size())) {
        return nullptr;
    }
    return &rows[static_cast<std::size_t>(path.row)];
}

std::string MineViewController::dotFor(const IndexPath& path) const {
    // Only two rows carry a dot: 我的好友 at (1,0) shows the unread-chat dot, and 系统消息 at (2,0) shows
    // the app notice.
    if (path.section == 1 && path.row == 0) {
        return m_friendDot;
    }
    if (path.section == 2 && path.row == 0) {
        return m_notice;
    }
    return "";
}

TableViewCellPtr MineViewController::cellForRow(TableView& table, const IndexPath& path) {
    if (path.section == 0) {
        if (!AccountRecord::isSignedIn()) {
            return FirstLoginCell::cellWithTableView(table);
        }
        // Made anew each time, so it shows the record as it is now.
        auto cell = make<FirstCell>();
        // The cell gets a weak link back to this screen, not a strong one.
        cell->delegate = weakAs<ViewController>();
        cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
        return cell;
    }
    const MenuRow* row = menuRow(path);
    if (!row) {
        // An unknown path still gets a plain empty cell, so the table always receives a cell.
        return make<TableViewCell>(TableViewCellStyle::Default, "");
    }
    return MineView::cellWithTableView(table, row->icon, row->title, dotFor(path));
}

double MineViewController::heightForRow(TableView&, const IndexPath& path) {
    return path.section == 0 ? kProfileRowHeight : kMenuRowHeight;
}

double MineViewController::heightForHeader(TableView&, int) {
    return 0.1;
}

double MineViewController::heightForFooter(TableView&, int) {
    return 15;
}

ViewControllerPtr MineViewController::menuScreen(const IndexPath& path) const {
    // The key is section*10+row; for example, (3,1) gives 31, 系统设置. This stays unambiguous only
    // while no menu section has more than ten rows. Section 0 never reaches here, because
    // didSelectRow handles it first.
    switch (path.section * 10 + path.row) {
        case 10:
            return makeScreen<FriendViewController>();
        case 11:
            return makeScreen<MyScoreViewController>();
        case 12:
            return makeScreen<MyTeamViewController>();
        case 13:
            return makeScreen<MyEventViewController>();
        case 14:
            return makeScreen<MyClubViewController>();
        case 20:
            return makeScreen<NewsViewController>();
        case 30:
            return makeScreen<SecurityCenterViewController>();
        case 31:
            return makeScreen<SysEditController>();
        default:
            return nullptr;
    }
}

void MineViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // The highlight is cleared first, whatever the tap leads to.
    table.deselectRow(path, true);
    if (path.section == 0) {
        if (AccountRecord::isSignedIn()) {
            push(makeScreen<MySelfViewController>());
        } else {
            push(makeScreen<LoginViewController>());
        }
        return;
    }
    auto screen = menuScreen(path);
    // Taps outside the menu do nothing and skip the login check.
    if (!screen) {
        return;
    }
    // The screen is built before the check; if the check fails, it is dropped unshown.
    if (LoginGate::check(*this)) {
        push(screen);
    }
}

void MineViewController::push(const ViewControllerPtr& screen) {
    // Set before the push, so the tab bar is hidden on arrival. Without a navigation controller,
    // nothing is shown.
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}
