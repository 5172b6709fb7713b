/*
 * Shows three message tabs, team requests, promotions and system messages, each with its own table
 * in the same frame. select hides all tables but one and moves the red underline, and each tab
 * button refetches its list through loadTab. viewWillAppear picks the tab from a pending push
 * kind, taken from the app state or from m_pushKind. One data source serves all three tables,
 * telling them apart by address.
 */
#include "social/SystemViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppState.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ScreenRequest.h"
#include "Utils/Tools/UITabBarBadge.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/ActiveMessCell.h"
#include "social/ActiveMessDetailViewController.h"
#include "social/AppMessDetailViewController.h"
#include "social/MessageCell.h"

namespace {
// Index of the tab bar item whose badge is hidden each time the screen appears.
constexpr int kMeTab = 4;
// Height of the tab button row; the tables start right under it.
constexpr double kTabHeight = 50;
constexpr const char* kRequestCell = "message";
constexpr const char* kPromotionCell = "ActiveMessCell";
constexpr const char* kSystemCell = "MessageApplyCell";

// The push kinds this screen shows, with their tab.
std::optional<SystemViewController::Tab> tabOfKind(const std::optional<std::string>& kind) {
    if (kind == "sysmsg")
        return SystemViewController::Tab::SystemMessages;
    if (kind == "promo")
        return SystemViewController::Tab::Promotions;
    if (kind == "teamJoinReqest")
        return SystemViewController::Tab::Requests;
    // Any other kind, or none, gives no tab; viewWillAppear then opens requests and leaves the
    // stored push as it is.
    return std::nullopt;
}

template <typename Model>
const std::shared_ptr<Model>* itemAt(const std::vector<std::shared_ptr<Model>>& list, int row) {
    // A row out of range gives null, so a cell or tap for it touches no model.
    if (row < 0 || row >= static_cast<int>(list.size()))
        return nullptr;
    return &list[static_cast<std::size_t>(row)];
}
}  // namespace

void SystemViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    SysApplyModel::registerKeys();
    ActiveMessModel::registerKeys();
    SysMessModel::registerKeys();
    // Page 1 is the only page asked for.
    m_page = 1;
    m_dataArr.clear();
    m_dataArr1.clear();
    m_dataArr2.clear();
    view()->setBackgroundColor(Color::white());
    configUI();
    setTitle("系统消息");
}

void SystemViewController::configUI() {
    const Size screen = Window::screenSize();
    const double third = screen.width / 3;
    const char* titles[] = {"申请消息", "活动消息", "系统消息"};
    // Button i gets title i and action i, so these arrays must stay in the same order.
    void (SystemViewController::*actions[])() = {&SystemViewController::clickBtn1,
                                                 &SystemViewController::clickBtn2,
                                                 &SystemViewController::clickBtn3};
    for (int i = 0; i < 3; ++i) {
        auto button = std::make_shared<Button>(Rect{i * third, 0, third, kTabHeight});
        button->setTitle(titles[i]);
        button->setTitleFont(Font::system(15));
        button->setTitleColor(Color::black());
        button->setBackgroundColor(Color::white());
        button->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<SystemViewController>(), actions[i]));
        view()->addSubview(button);
    }
    // Example: on a 320-point screen the promotion card row is (320-20)*2/3+45 = 245 points.
    const double rowHeights[] = {80, (screen.width - 20) * 2 / 3 + 45, 50};
    std::shared_ptr<TableView>* tables[] = {&m_tableView, &m_tableView1, &m_tableView2};
    for (int i = 0; i < 3; ++i) {
        // Height minus 114 leaves room for the 50-point button row and 64 points more.
        auto table =
            std::make_shared<TableView>(Rect{0, kTabHeight, screen.width, screen.height - 114});
        table->dataSource = as<SystemViewController>();
        table->delegate = as<SystemViewController>();
        table->setRowHeight(rowHeights[i]);
        table->setTableFooterView(std::make_shared<View>());
        view()->addSubview(table);
        *tables[i] = table;
    }
    auto line = std::make_shared<View>(Rect{0, kTabHeight, screen.width, 0.3});
    line->setBackgroundColor(Color::lightGray());
    view()->addSubview(line);
    // Sits at y 48, the last 2 points of the button row, inset 10 on each side of a third.
    m_view1 = std::make_shared<View>(Rect{10, 48, third - 20, 2});
    m_view1->setBackgroundColor(Color::red());
    view()->addSubview(m_view1);
}

void SystemViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (auto* tabs = tabBarController())
        UITabBarBadge::hideBadgeOnItemIndex(*tabs->tabBar(), kMeTab);
    OVUtils::setObject("", "isNotice");
    // A stored push can open this screen signed out: nothing is asked then.
    if (!LoginGate::check(*this))
        return;
    // The app state's kind wins; m_pushKind is used only when that kind is absent or empty, and it
    // is dropped either way, so it applies to one appearance only.
    auto state = AppState::current();
    std::optional<std::string> kind = state ? state->pushKind.kind : std::nullopt;
    if (m_pushKind && kind.value_or("").empty())
        kind = m_pushKind;
    m_pushKind.reset();
    const auto tab = tabOfKind(kind);
    // Without a known kind the requests tab opens, so every appearance reloads one tab.
    switch (tab.value_or(Tab::Requests)) {
        case Tab::Requests:
            clickBtn1();
            break;
        case Tab::Promotions:
            clickBtn2();
            break;
        case Tab::SystemMessages:
            clickBtn3();
            break;
    }
    // Only a recognised push is consumed; clearing its kind and the cell notice keeps the next
    // appearance from jumping to it again.
    if (!tab)
        return;
    if (state) {
        state->pushKind.kind = "";
        state->cellNotice = "";
    }
}

// SystemMessages falls out of the switch to the third table.
const std::shared_ptr<TableView>& SystemViewController::tableOf(Tab tab) const {
    switch (tab) {
        case Tab::Requests:
            return m_tableView;
        case Tab::Promotions:
            return m_tableView1;
        case Tab::SystemMessages:
            break;
    }
    return m_tableView2;
}

void SystemViewController::select(Tab tab) {
    m_selected = tab;
    for (Tab each : {Tab::Requests, Tab::Promotions, Tab::SystemMessages}) {
        // A table not made yet is skipped; each other one is hidden unless it belongs to the
        // chosen tab.
        if (const auto& table = tableOf(each))
            table->setHidden(each != tab);
    }
    const double third = Window::screenSize().width / 3;
    // x is 10 plus the tab's enum value times a third, so Tab's values must follow button order;
    // for value 1 on a 375-point screen x is 135 and the width 105.
    if (m_view1)
        m_view1->setFrame({10 + static_cast<int>(tab) * third, 48, third - 20, 2});
}

void SystemViewController::clickBtn1() {
    select(Tab::Requests);
    loadDataWithisRemove(false);
}

void SystemViewController::clickBtn2() {
    select(Tab::Promotions);
    loadActiveMessage();
}

void SystemViewController::clickBtn3() {
    select(Tab::SystemMessages);
    loadSysMessage();
}

template <typename Model>
void SystemViewController::loadTab(const std::string& path,
                                   std::vector<std::shared_ptr<Model>>& list,
                                   const std::shared_ptr<TableView>& table) {
    // Emptying and redrawing first clears stale rows while the answer is awaited.
    list.clear();
    if (table)
        table->reloadData();
    // The answer replaces the list passed in, through this pointer, and redraws the same table.
    std::vector<std::shared_ptr<Model>>* target = &list;
    // "%ld" of the page.
    ScreenRequest::get<SystemViewController>(
        *this, path, AccountRecord::memberParameters({{"page", std::to_string(m_page)}}),
        [target, table](SystemViewController&, const Value& answer) {
            *target = AssignToObject::customModelsOf<Model>(Model::kClassName, answer["data"]);
            if (table)
                table->reloadData();
        });
}

// The flag is unused; each call refetches the requests from scratch.
void SystemViewController::loadDataWithisRemove(bool) {
    loadTab("/teamRequests", m_dataArr, m_tableView);
}

void SystemViewController::loadActiveMessage() {
    loadTab("/promos", m_dataArr1, m_tableView1);
}

void SystemViewController::loadSysMessage() {
    loadTab("/my/messages", m_dataArr2, m_tableView2);
}

int SystemViewController::numberOfRows(TableView& table, int) {
    // Any table that is neither of the first two counts as the system-message table.
    if (&table == m_tableView.get())
        return static_cast<int>(m_dataArr.size());
    if (&table == m_tableView1.get())
        return static_cast<int>(m_dataArr1.size());
    return static_cast<int>(m_dataArr2.size());
}

TableViewCellPtr SystemViewController::cellForRow(TableView& table, const IndexPath& path) {
    if (&table == m_tableView.get()) {
        auto cell = std::dynamic_pointer_cast<MessageCell>(table.dequeueReusableCell(kRequestCell));
        if (!cell)
            cell = std::make_shared<MessageCell>(kRequestCell);
        if (const auto* request = itemAt(m_dataArr, path.row))
            cell->setModel(*request);
        // The handler is set on every dequeue and reads the cell's own model, so a reused cell
        // opens the request it now shows.
        cell->onAgree = whileAlive(
            weakAs<SystemViewController>(),
            [](SystemViewController& self, MessageCell& row) { self.openRequest(row.model()); });
        return cell;
    }
    if (&table == m_tableView1.get()) {
        auto cell =
            std::dynamic_pointer_cast<ActiveMessCell>(table.dequeueReusableCell(kPromotionCell));
        if (!cell)
            cell = std::make_shared<ActiveMessCell>(kPromotionCell);
        if (const auto* promotion = itemAt(m_dataArr1, path.row))
            cell->setModel(*promotion);
        return cell;
    }
    // An out-of-range row passes null and gets an emptied cell.
    const auto* message = itemAt(m_dataArr2, path.row);
    return systemMessageCell(table, message ? *message : nullptr);
}

TableViewCellPtr SystemViewController::systemMessageCell(TableView& table,
                                                         const SysMessModelPtr& message) {
    auto cell = table.dequeueReusableCell(kSystemCell);
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, kSystemCell);
    const auto content = cell->contentView();
    // A reused row shows only the current message.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();
    // A null message gets the cleared cell with no labels.
    if (!message)
        return cell;
    const double width = Window::screenSize().width;
    // The title is grey 15-point text at y 8 and the body light grey 13-point text at y 30, both
    // inset 10 and inside the 50-point row.
    OVUtils::labelWithLabel(std::make_shared<Label>(), {10, 8, width - 20, 15},
                            message->msgTitle.text(), Color::gray(), 15, content);
    OVUtils::labelWithLabel(std::make_shared<Label>(), {10, 30, width - 20, 15},
                            message->msgBody.text(), Color::lightGray(), 13, content);
    return cell;
}

void SystemViewController::didSelectRow(TableView& table, const IndexPath& path) {
    if (&table == m_tableView.get()) {
        if (const auto* request = itemAt(m_dataArr, path.row))
            openRequest(*request);
        return;
    }
    if (&table != m_tableView1.get())
        return;
    const auto* promotion = itemAt(m_dataArr1, path.row);
    auto* navigation = navigationController();
    if (!promotion || !navigation)
        return;
    auto page = std::make_shared<ActiveMessDetailViewController>();
    page->setHidesBottomBarWhenPushed(true);
    // The promotion page is opened without the tab bar.
    page->setUrlStr((*promotion)->promoSlug.text());
    navigation->pushViewController(page, true);
}

void SystemViewController::openRequest(const SysApplyModelPtr& request) {
    auto* navigation = navigationController();
    // Both the agree button and a row tap end here; a null request or a missing navigation stack
    // does nothing.
    if (!request || !navigation)
        return;
    auto detail = std::make_shared<AppMessDetailViewController>();
    // The request id is passed as its Value, and the thumbnail as text.
    detail->setRequestId(request->requestId);
    detail->setImgUrl(request->thumbnailUrl.text());
    navigation->pushViewController(detail, true);
}
