/*
 * Lists the friend requests sent to the member and lets each be accepted. Each appearance clears
 * the rows and builds or reloads the table, whose header is the search bar. If the member is
 * signed in, it then fetches the requests and reloads. Accepting posts the row's requestId with op
 * "accept" and, on success, refetches the whole list. Tapping a row opens the requester's detail;
 * touching the bar pushes the people search instead of editing.
 */
#include "social/ApplyFriendViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/NameSearchBar.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/AddPersonViewController.h"
#include "social/PlayerDetailViewController.h"

void ApplyFriendViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    setTitle("好友申请");
    view()->setBackgroundColor(Color::rgb(248, 248, 248));
    // The rows are cleared before creatUI reloads, so a signed-out member sees an empty list
    // rather than the previous one.
    m_requests.clear();
    creatUI();
    // A stored push can open this screen signed out: nothing is asked then.
    if (!LoginGate::check(*this))
        return;
    loadData();
}

void ApplyFriendViewController::creatUI() {
    // The table and bar are built on the first appearance only; later calls just reload the table.
    if (!m_tableView) {
        const Size screen = Window::screenSize();
        m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
        m_tableView->dataSource = as<ApplyFriendViewController>();
        m_tableView->delegate = as<ApplyFriendViewController>();
        m_tableView->setRowHeight(kRowHeight);
        m_tableView->setTableFooterView(View::create());
        m_searchBar = NameSearchBar::createWide(screen.width);
        m_searchBar->delegate = weakAs<ApplyFriendViewController>();
        m_tableView->setTableHeaderView(m_searchBar);
        view()->addSubview(m_tableView);
    }
    m_tableView->reloadData();
}

void ApplyFriendViewController::loadData() {
    // The spinner stays until one of the two callbacks drops it.
    OVUtils::showHudWith(view());
    auto self = weakAs<ApplyFriendViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/friends/requests"), AccountRecord::memberParameters(),
        whileAlive(self,
                   [](ApplyFriendViewController& screen, const Value& answer) {
                       // Every returned entry is kept as it came; cells and taps read avatarUrl,
                       // nickname, msg, accept and memberId from it.
                       screen.m_requests = listRows(ResponseEnvelope::data(answer),
                                                    [](const Value& request) { return request; });
                       screen.m_tableView->reloadData();
                       OVUtils::hideHudWith(screen.view());
                   }),
        whileAlive(self, [](ApplyFriendViewController& screen, const HttpError&) {
            OVUtils::hideHudWith(screen.view());
        }));
}

void ApplyFriendViewController::searchBarTextDidBeginEditing(SearchBar&) {
    // Editing ends at once, so the bar never keeps focus; the search happens on the pushed screen.
    view()->endEditing();
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<AddPersonViewController>(), true);
}

void ApplyFriendViewController::acceptApplyWithRow(int row) {
    // The op is read from this field by handleWithIndesPath, so it must be set before that call.
    m_op = "accept";
    handleWithIndesPath(row);
}

void ApplyFriendViewController::handleWithIndesPath(int row) {
    const Value* request = rowAt(m_requests, row);
    // A row index with no request, such as one gone after a reload, sends nothing.
    if (!request)
        return;
    // On success the whole list is refetched, so the row's button reflects the server's accept
    // value. A failure does nothing and leaves the list as it was.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/friends/requests/handle"),
        AccountRecord::memberParameters({{"requestId", (*request)["requestId"]}, {"op", m_op}}), {},
        whileAlive(weakAs<ApplyFriendViewController>(),
                   [](ApplyFriendViewController& screen, const Bytes&) { screen.loadData(); }),
        [](const HttpError&) {}, this);
}

int ApplyFriendViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_requests.size());
}

double ApplyFriendViewController::heightForRow(TableView&, const IndexPath&) {
    return kRowHeight;
}

ButtonPtr ApplyFriendViewController::acceptButton(int row, bool accepted) {
    auto button = make<Button>();
    // The 70×30 button sits 10 points from the right edge, vertically centred in the 65-point row:
    // (65 − 30) / 2 = 17.5.
    OVUtils::buttonWithBtn(button, {Window::screenSize().width - 80, 17.5, 70, 30}, 3,
                           accepted ? Color::lightGray() : Color::white(), 14, nullptr,
                           accepted ? "已接受" : "接受");
    // An accepted request gets a clear, grey-titled button with no tag or action that only reads
    // "已接受".
    if (accepted) {
        button->setBackgroundColor(Color::clear());
        return button;
    }
    button->setBackgroundColor(Color::rgb(234, 97, 32));
    // The tag is the row plus kAcceptTagBase: row 2 gets 102. The action itself captures the row
    // directly.
    button->setTag(row + kAcceptTagBase);
    button->addTarget(
        ControlEvent::TouchUpInside,
        whileAlive(weakAs<ApplyFriendViewController>(),
                   [row](ApplyFriendViewController& screen) { screen.acceptApplyWithRow(row); }));
    return button;
}

TableViewCellPtr ApplyFriendViewController::cellForRow(TableView&, const IndexPath& path) {
    // A fresh cell is made on each call, so subviews never pile up from cell reuse.
    auto cell = std::make_shared<TableViewCell>();
    const Value* request = rowAt(m_requests, path.row);
    if (!request)
        return cell;
    const double width = Window::screenSize().width;
    auto avatar = make<ImageView>();
    OVUtils::imageView(avatar, {10, 12.5, 40, 40}, nullptr, 0, cell->contentView());
    ImageCache::setImage(avatar, (*request)["avatarUrl"].text(), Image::named("icon"));
    auto nickname = make<Label>();
    OVUtils::labelWithLabel(nickname, {60, 12.5, width - 140, 22.5}, (*request)["nickname"].text(),
                            Color::rgb(20, 20, 20), 18, cell->contentView());
    auto message = make<Label>();
    OVUtils::labelWithLabel(message, {60, 35, width - 140, 21}, (*request)["msg"].text(),
                            Color::rgb(88, 88, 88), 14, cell->contentView());
    cell->contentView()->addSubview(
        acceptButton(path.row, (*request)["accept"].description() == "1"));
    return cell;
}

void ApplyFriendViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    const Value* request = rowAt(m_requests, path.row);
    auto* navigation = navigationController();
    if (!request || !navigation)
        return;
    auto detail = std::make_shared<PlayerDetailViewController>();
    detail->setMember((*request)["memberId"].text());
    navigation->pushViewController(detail, true);
}
