/*
 * Shows the message centre menu. A static table of five rows pairs each icon and title with a
 * factory for the screen that row opens. cellForRow fills a reused NewsCell from that table.
 * didSelectRow calls the row's factory and pushes the result, so each tap opens a new screen.
 * rowAt guards both methods against indexes outside the table.
 */
#include "social/NewsViewController.h"

#include <functional>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "social/EventMessageViewController.h"
#include "social/NewsCell.h"
#include "social/PopularizeViewController.h"
#include "social/SystemMessageViewController.h"
#include "teams/ApplyJoinTeamVIewController.h"
#include "teams/TeamApplyViewController.h"

namespace {
struct MenuRow {
    const char* icon;
    const char* title;
    std::function<ViewControllerPtr()> open;
};

// Gives every menu row a factory of the same type, so a screen is only built when its row is
// tapped.
template <typename Screen>
ViewControllerPtr make() {
    return std::make_shared<Screen>();
}

// Entry order is display order: for example, row 2 opens the system messages.
const MenuRow kMenu[NewsViewController::kRowCount] = {
    {"yellow", "战队申请", make<ApplyJoinTeamVIewController>},
    {"pink", "战队邀请", make<TeamApplyViewController>},
    {"system", "系统消息", make<SystemMessageViewController>},
    {"blue", "推广消息", make<PopularizeViewController>},
    {"orange", "赛事消息", make<EventMessageViewController>},
};

const MenuRow* rowAt(int row) {
    // Any row outside 0 to 4 yields null, and the callers then skip filling or opening.
    return row >= 0 && row < NewsViewController::kRowCount ? &kMenu[row] : nullptr;
}
}  // namespace

void NewsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(248, 248, 248));
    setTitle("消息中心");
    creatUI();
}

void NewsViewController::creatUI() {
    const Size screen = Window::screenSize();
    // The table is 64 points shorter than the screen; on a 667 point high screen it is 603 high.
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->dataSource = as<NewsViewController>();
    m_tableView->delegate = as<NewsViewController>();
    m_tableView->setRowHeight(70);
    m_tableView->setTableFooterView(std::make_shared<View>());
    view()->addSubview(m_tableView);
}

int NewsViewController::numberOfRows(TableView&, int) {
    return kRowCount;
}

TableViewCellPtr NewsViewController::cellForRow(TableView& table, const IndexPath& path) {
    static constexpr const char* kIdentifier = "MessageApplyCell";
    // Rows are reused under the identifier "MessageApplyCell". A dequeued row that is not a
    // NewsCell fails the cast, and a new NewsCell is made in its place.
    auto cell = std::dynamic_pointer_cast<NewsCell>(table.dequeueReusableCell(kIdentifier));
    if (!cell)
        cell = std::make_shared<NewsCell>(kIdentifier);
    cell->setSelectionStyleNone(true);
    if (const MenuRow* row = rowAt(path.row)) {
        cell->iv()->setImage(Image::named(row->icon));
        cell->title()->setText(row->title);
    }
    return cell;
}

void NewsViewController::didSelectRow(TableView&, const IndexPath& path) {
    const MenuRow* row = rowAt(path.row);
    // Without a navigation controller, a tap does nothing.
    auto* navigation = navigationController();
    if (!row || !navigation)
        return;
    navigation->pushViewController(row->open(), true);
}
