/*
 * Lists a game's servers and passes on the one tapped. setServersArr keeps only the dictionary
 * elements, and the table shows each one's "serverName". didSelectRow builds one dictionary from
 * the game's name and id and the server's id and name. It posts that dictionary as
 * kServerChosenNotification, writes it to the game server file under the home directory, and then
 * leaves the screen.
 */
#include "profile/GameServersViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kCellIdentifier = "cell";
// The form sits third on the stack: me tab, my page, form, game list, servers.
constexpr std::size_t kFormIndex = 2;

// A none value becomes the empty text; any other value, of whatever kind, passes unchanged.
Value orEmptyText(const Value& value) {
    return value.isNone() ? Value("") : value;
}

// A value of the answer as it came (a number stays a number); the empty text for
// none and for anything but a text or a number.
Value asAnswered(const Value& value) {
    return value.isString() || value.isNumber() ? value : Value("");
}

}  // namespace

void GameServersViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("选择服务器");
    view()->setBackgroundColor(Color::white());
    const Size screen = Window::screenSize();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setRowHeight(44);
    m_tableView->setTableFooterView(View::create());
    m_tableView->dataSource = as<GameServersViewController>();
    m_tableView->delegate = as<GameServersViewController>();
    view()->addSubview(m_tableView);
}

void GameServersViewController::setServersArr(const Value& servers) {
    // Cleared first, so a second call replaces the rows rather than adding to them.
    m_servers.clear();
    for (const auto& server : servers.items()) {
        if (server.isDictionary())
            m_servers.push_back(server);
    }
}

int GameServersViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_servers.size());
}

TableViewCellPtr GameServersViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell)
        cell = make<TableViewCell>(TableViewCellStyle::Default, kCellIdentifier);
    // at() throws for a row past m_servers; numberOfRows bounds the rows to its size.
    cell->textLabel()->setText(
        m_servers.at(static_cast<std::size_t>(path.row))["serverName"].text());
    cell->textLabel()->setTextColor(Color::gray());
    cell->textLabel()->setFont(Font::system(13));
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

void GameServersViewController::didSelectRow(TableView&, const IndexPath& path) {
    // A row outside m_servers does nothing: nothing is posted, written or popped.
    if (path.row < 0 || path.row >= static_cast<int>(m_servers.size()))
        return;
    const Value& server = m_servers[static_cast<std::size_t>(path.row)];
    // A server without an id or a name gives the empty text.
    const Value info = Value::dictionary({{"gameName", orEmptyText(m_gameName)},
                                          {"gameId", orEmptyText(m_gameId)},
                                          {"serverId", asAnswered(server["serverId"])},
                                          {"serverName", asAnswered(server["serverName"])}});
    NotificationCenter::defaultCenter().post(kServerChosenNotification, info);
    (void)PropertyList::write(Paths::inHome(kGameServerFile), PropertyList::storable(info));

    auto* navigation = navigationController();
    if (!navigation)
        return;
    const auto& stack = navigation->viewControllers();
    // Example: with five screens on the stack (5 > 3), it pops straight to stack[2], the form,
    // dropping this list and the game list. With three or fewer, it pops one step only.
    if (stack.size() > kFormIndex + 1) {
        navigation->popToViewController(stack[kFormIndex].get(), true);
        return;
    }
    navigation->popViewController(true);
}
