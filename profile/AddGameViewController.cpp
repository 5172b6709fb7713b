/*
 * A form screen with two sections: the game row, then either the server and nickname rows or the
 * nickname row alone. Values are kept in Value fields. Choosing a game, entering a nickname or
 * receiving a server-chosen notification sets those fields and calls configUI, which builds a new
 * table rather than reloading the old one. commitButn checks the game and the nickname, then posts
 * the member's parameters to "/user/account"; showAnswer pops the screen back only on success.
 * Every callback is bound through whileAlive to a weak reference.
 */
#include "profile/AddGameViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/BarTitleButton.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/EditCell.h"
#include "profile/GameNameViewController.h"
#include "profile/GameNickViewController.h"
#include "profile/GameServersViewController.h"

namespace {

// didSelectRow also uses these titles to tell which row was tapped, so they must stay distinct.
constexpr const char* kGameRow = "游戏名称";
constexpr const char* kServerRow = "服务器";
constexpr const char* kNickRow = "游戏昵称";

}  // namespace

AddGameViewController::~AddGameViewController() {
    // An id of 0 means the observer was never registered.
    if (m_serverObserver)
        NotificationCenter::defaultCenter().removeObserver(m_serverObserver);
}

void AddGameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("添加游戏");
    view()->setBackgroundColor(Color::white());
    configUI();
    m_serverObserver = NotificationCenter::defaultCenter().addObserver(
        GameServersViewController::kServerChosenNotification,
        whileAlive(weakAs<AddGameViewController>(), &AddGameViewController::changeUI));
}

void AddGameViewController::configUI() {
    const Size screen = Window::screenSize();
    // The old table is removed first, so repeated calls do not stack tables on top of each other.
    if (m_tableView)
        m_tableView->removeFromSuperview();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->setRowHeight(44);
    m_tableView->setTableFooterView(View::create());
    m_tableView->dataSource = as<AddGameViewController>();
    m_tableView->delegate = as<AddGameViewController>();
    view()->addSubview(m_tableView);
    navigationItem().setRightBarButtonItem(BarTitleButton::create(
        "提交", {50, 25},
        whileAlive(weakAs<AddGameViewController>(), &AddGameViewController::commitButn)));
}

std::vector<AddGameViewController::Row> AddGameViewController::rowsOf(int section) const {
    if (section == 0)
        return {{kGameRow, m_gameName}};
    // The server row appears only after a server notification has set m_isServers.
    if (m_isServers)
        return {{kServerRow, m_serverName}, {kNickRow, m_nickName}};
    return {{kNickRow, m_nickName}};
}

int AddGameViewController::numberOfSections(TableView&) {
    return 2;
}

int AddGameViewController::numberOfRows(TableView&, int section) {
    return static_cast<int>(rowsOf(section).size());
}

TableViewCellPtr AddGameViewController::cellForRow(TableView& table, const IndexPath& path) {
    const auto rows = rowsOf(path.section);
    const Row& row = rows.at(static_cast<std::size_t>(path.row));
    std::optional<std::string> value;
    // An unset value is passed as nullopt rather than as text.
    if (!row.value.isNone())
        value = row.value.text();
    return EditCell::cellWithTableView(table, row.title, value);
}

double AddGameViewController::heightForHeader(TableView&, int) {
    return 10;
}

void AddGameViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    const auto rows = rowsOf(path.section);
    // The rows are computed again so the index matches what is shown now, and a stale index is
    // ignored.
    if (path.row < 0 || path.row >= static_cast<int>(rows.size()))
        return;
    const std::string& title = rows[static_cast<std::size_t>(path.row)].title;
    // Rows are matched by title because the order of the second section depends on m_isServers.
    if (title == kGameRow)
        chooseGame();
    else if (title == kNickRow)
        editNickName();
    // The server changes only with the game.
}

void AddGameViewController::chooseGame() {
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto list = makeScreen<GameNameViewController>();
    list->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(list, true);
    list->setBlock(
        whileAlive(weakAs<AddGameViewController>(),
                   [](AddGameViewController& self, const Value& gameName, const Value& gameId) {
                       self.m_gameName = gameName;
                       self.m_gameId = gameId;
                       // Choosing a game hides the server row. The old m_serverId is kept but not
                       // sent, because commitButn adds it only while m_isServers is set.
                       self.m_isServers = false;
                       self.configUI();
                   }));
}

void AddGameViewController::editNickName() {
    auto* navigation = navigationController();
    if (!navigation)
        return;
    auto nick = makeScreen<GameNickViewController>();
    navigation->pushViewController(nick, true);
    nick->setNickBlock(whileAlive(weakAs<AddGameViewController>(),
                                  [](AddGameViewController& self, const std::string& nickName) {
                                      self.m_nickName = nickName;
                                      self.configUI();
                                  }));
}

// The notification also replaces the game, so the game sent along with the server wins over any
// game chosen earlier.
void AddGameViewController::changeUI(const Notification& notification) {
    const Value& info = notification.userInfo;
    m_gameId = info["gameId"];
    m_serverName = info["serverName"];
    m_gameName = info["gameName"];
    m_serverId = info["serverId"];
    m_isServers = true;
    configUI();
}

void AddGameViewController::commitButn() {
    // The game id must be set, and the nickname must be set and non-empty.
    if (m_gameId.isNone()) {
        OVUtils::showHint("游戏不能为空");
        return;
    }
    if (m_nickName.isNone() || m_nickName.text().empty()) {
        OVUtils::showHint("昵称不能为空");
        return;
    }
    Value parameters = AccountRecord::memberParameters({{"gameId", m_gameId}});
    // serverId is sent only for games with servers.
    if (m_isServers)
        parameters.set("serverId", m_serverId);
    parameters.set("accountName", m_nickName);
    ScreenRequest::post<AddGameViewController>(*this, "/user/account", parameters,
                                               &AddGameViewController::showAnswer, {},
                                               ScreenRequest::silent());
}

void AddGameViewController::showAnswer(const Value& answer) {
    // Any non-empty message is shown, whether the request succeeded or not.
    if (const std::string msg = ResponseEnvelope::msg(answer); !msg.empty())
        OVUtils::showHint(msg);
    // Only an added account goes back to my page; otherwise the values stay.
    if (!ResponseEnvelope::isSuccess(answer))
        return;
    if (auto* navigation = navigationController())
        navigation->popViewController(true);
}
