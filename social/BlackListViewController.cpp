/*
 * Shows the blacklisted members who are also in the stored friend list. viewDidLoad builds the
 * table, shows the spinner and asks the chat client for the blocked ids. Both client callbacks
 * move to the main thread through dispatchMain. On success, the ids are matched against the
 * friend-list file before reloading. Selecting a row pushes that member's detail with
 * setFromBook("1").
 */
#include "social/BlackListViewController.h"

#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/chat/ImClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/PersonRowCell.h"
#include "social/PlayerDetailViewController.h"

void BlackListViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("黑名单");
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->dataSource = as<BlackListViewController>();
    m_tableView->delegate = as<BlackListViewController>();
    m_tableView->setRowHeight(PersonRowCell::kHeight);
    m_tableView->setTableFooterView(View::create());
    view()->addSubview(m_tableView);

    OVUtils::showHudWith(view());
    auto self = weakAs<BlackListViewController>();
    // The client answers on its own thread.
    ImClient::shared().fetchBlacklist(
        [self](const std::vector<std::string>& ids) {
            dispatchMain(whileAlive(
                self, [ids](BlackListViewController& screen) { screen.showBlocked(ids); }));
        },
        [self](ImError) {
            dispatchMain(whileAlive(self, [](BlackListViewController& screen) {
                OVUtils::hideHudWith(screen.view());
            }));
        });
}

void BlackListViewController::showBlocked(const std::vector<std::string>& ids) {
    // Rows follow the client's id order. Every match is added, so a repeated id or a friend listed
    // twice gives repeated rows, and a blocked id missing from the friend list gives no row.
    m_blocked.clear();
    const std::vector<Value> friends = FriendListFile::read().items();
    for (const std::string& id : ids) {
        for (const Value& buddy : friends) {
            // Entries that are not dictionaries are skipped. Ids are compared with the text of
            // memberId's description, so a numeric memberId matches its decimal string.
            if (buddy.isDictionary() && buddy["memberId"].description() == id)
                m_blocked.push_back(buddy);
        }
    }
    OVUtils::hideHudWith(view());
    m_tableView->reloadData();
}

int BlackListViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_blocked.size());
}

double BlackListViewController::heightForRow(TableView&, const IndexPath&) {
    return PersonRowCell::kHeight;
}

TableViewCellPtr BlackListViewController::cellForRow(TableView&, const IndexPath& path) {
    auto cell = std::make_shared<PersonRowCell>();
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    if (const Value* buddy = rowAt(m_blocked, path.row))
        cell->setPerson((*buddy)["avatarUrl"].text(), (*buddy)["nickname"].text());
    return cell;
}

void BlackListViewController::didSelectRow(TableView&, const IndexPath& path) {
    const Value* buddy = rowAt(m_blocked, path.row);
    auto* navigation = navigationController();
    // A row with no entry, or a screen outside a navigation stack, opens nothing.
    if (!buddy || !navigation)
        return;
    auto detail = std::make_shared<PlayerDetailViewController>();
    detail->setMember((*buddy)["memberId"].text());
    detail->setFromBook("1");
    navigation->pushViewController(detail, true);
}
