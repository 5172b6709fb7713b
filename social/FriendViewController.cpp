/*
 * Shows the member's friends in two sections: three fixed entries (applications, discussions,
 * conversations), then the friends, filtered by nickname. Each time the screen appears, the friend
 * list is fetched from the service and written to the friend file. The rows are then rebuilt from
 * that file. m_rows holds every friend parsed from the file along with its index in the file.
 * m_shown holds indices into m_rows that pass the search filter. So any change to m_rows must be
 * followed by applyFilter before the table is reloaded. Deleting a friend posts to the service and
 * then fetches again.
 */
#include "social/FriendViewController.h"

#include <algorithm>
#include <unordered_set>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/NameSearchBar.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/TextBlanks.h"
#include "platform/chat/ImClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/AddPersonViewController.h"
#include "social/ApplyFriendViewController.h"
#include "social/ChatListViewController.h"
#include "social/DiscussViewController.h"
#include "social/FriendCell.h"
#include "social/PlayerDetailViewController.h"
#include "social/SelectFriendsViewController.h"

namespace {

// Section 0 holds the fixed entries and section 1 holds the friends; the table code tells them
// apart by these numbers.
constexpr int kFixedSection = 0;
constexpr int kFriendSection = 1;
constexpr double kMenuWidth = 140;
// The menu is 140 x 100 and holds two 43-high buttons at y 10 and 53. The second one ends at 96.
constexpr double kMenuHeight = 100;

// A friend's id as its detail takes it; empty when the element has none.
std::string memberIdText(const Value& id) {
    // Callers treat an empty id as "no friend to act on" and stop there.
    return id.isNone() ? std::string() : id.text();
}

// Latin letters match whatever their case.
std::string foldCase(std::string text) {
    // Only ASCII capitals change, so "Tom" becomes "tom". Bytes of other scripts pass through
    // unchanged and match only when exactly equal.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void FriendViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The keys must be registered before any file element is turned into a FriendModel.
    FriendModel::registerKeys();
    view()->setBackgroundColor(Color::white());
    setTitle("我的好友");
    // The images and titles are in the same order: rows 0, 1 and 2 of the first section, which
    // didSelectRow maps to applications, discussions and conversations.
    m_fixedImages = {"newfriend", "group", "Conversation"};
    m_fixedTitles = {"好友申请", "讨论组", "会话"};
    configUI();
}

void FriendViewController::configUI() {
    navigationItem().setRightBarButtonItem(BarButtonItem::system(
        BarButtonSystemItem::Add,
        whileAlive(weakAs<FriendViewController>(), &FriendViewController::rightBtnTouched)));
    // The search bar is made here, but it appears only once createTableView sets it as the table
    // header.
    m_searchBar = NameSearchBar::createWide(Window::screenSize().width);
    m_searchBar->delegate = weakAs<FriendViewController>();
}

void FriendViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A stored push can open this screen signed out: nothing is asked then.
    if (!LoginGate::check(*this))
        return;
    // The list is fetched each time the screen appears, so changes made on pushed screens show up
    // on return.
    loadFriendData();
}

void FriendViewController::loadFriendData() {
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/friends"), AccountRecord::memberParameters(),
        whileAlive(weakAs<FriendViewController>(),
                   [](FriendViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // Anything but a list keeps the file, and the rows show it.
                       static_cast<void>(FriendListFile::write(ResponseEnvelope::data(answer)));
                       // The table is built on the first successful answer and only reloaded after
                       // that; a request that only ever fails leaves the screen without a table.
                       self.rowsFromFile();
                       self.createTableView();
                       // Puts the menu back on top of the table and closes it.
                       self.showThePopView();
                   }),
        [](const HttpError&) {});
}

void FriendViewController::rowsFromFile() {
    m_rows.clear();
    const std::vector<Value> items = FriendListFile::read().items();
    // Elements that don't turn into a FriendModel are skipped, so the row and file indices can
    // differ. With file items [a, bad, c] the rows are a (index 0) and c (index 2).
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (auto model = std::dynamic_pointer_cast<FriendModel>(
                AssignToObject::customModel_fromDictionary(FriendModel::kClassName, items[index])))
            m_rows.push_back({std::move(model), index});
    }
    applyFilter();
}

void FriendViewController::applyFilter() {
    // The filter is trimmed and case-folded, so " Li " matches the nickname "Lily". An empty
    // filter shows every row.
    const std::string wanted = foldCase(TextBlanks::trim(m_filter));
    m_shown.clear();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (wanted.empty() ||
            foldCase(m_rows[row].model->nickname.text()).find(wanted) != std::string::npos)
            m_shown.push_back(row);
    }
}

void FriendViewController::searchBarTextDidChange(SearchBar&, const std::string& text) {
    m_filter = text;
    applyFilter();
    // Before the first load there is no table; the filter is still stored, and it applies when the
    // rows are built.
    if (m_tableView)
        m_tableView->reloadData();
}

void FriendViewController::searchBarSearchButtonClicked(SearchBar& bar) {
    bar.resignFirstResponder();
}

void FriendViewController::createTableView() {
    // The table is made only once; later calls only reload it.
    if (!m_tableView) {
        const Size screen = Window::screenSize();
        m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
        m_tableView->dataSource = as<FriendViewController>();
        m_tableView->delegate = as<FriendViewController>();
        m_tableView->setRowHeight(kRowHeight);
        m_tableView->setSectionFooterHeight(kFooterHeight);
        m_tableView->setTableFooterView(View::create());
        m_tableView->setTableHeaderView(m_searchBar);
        view()->addSubview(m_tableView);
    }
    m_tableView->reloadData();
}

void FriendViewController::showThePopView() {
    // The menu is built once; later calls reuse it.
    if (!m_popMenu) {
        const double width = Window::screenSize().width;
        m_popMenu = View::create({width - kMenuWidth, 0, kMenuWidth, kMenuHeight});
        auto frameArt = make<ImageView>(Rect{0, 0, kMenuWidth, kMenuHeight});
        frameArt->setImage(Image::named("kuang"));
        // The buttons are children of this image, so it must accept touches for them to be tapped.
        frameArt->setUserInteractionEnabled(true);
        m_popMenu->addSubview(frameArt);
        auto chat = createBtnWithFrame({0, 10, kMenuWidth, 43}, "talk", "发起聊天");
        chat->addTarget(ControlEvent::TouchUpInside, whileAlive(weakAs<FriendViewController>(),
                                                                &FriendViewController::pushChat));
        frameArt->addSubview(chat);
        auto add = createBtnWithFrame({0, 53, kMenuWidth, 43}, "add_friend", "添加好友");
        add->addTarget(
            ControlEvent::TouchUpInside,
            whileAlive(weakAs<FriendViewController>(), &FriendViewController::pushAddFriend));
        frameArt->addSubview(add);
    }
    view()->addSubview(m_popMenu);  // above the table
    setPopMenuShown(false);
}

ButtonPtr FriendViewController::createBtnWithFrame(const Rect& frame, const std::string& image,
                                                   const std::string& title) {
    auto button = make<Button>(frame);
    auto icon = make<ImageView>(Rect{10, 10, 20, 20});
    icon->setImage(Image::named(image));
    icon->setContentMode(ContentMode::ScaleAspectFit);
    button->addSubview(icon);
    auto label = make<Label>();
    OVUtils::labelWithLabel(label, {40, 10, 75, 20}, title, Color::black(), 17, button);
    return button;
}

void FriendViewController::setPopMenuShown(bool shown) {
    // The flag is kept even before the menu exists, so the toggle state stays consistent.
    m_popShown = shown;
    if (m_popMenu)
        m_popMenu->setHidden(!shown);
}

void FriendViewController::rightBtnTouched() {
    setPopMenuShown(!m_popShown);
}

void FriendViewController::scrollViewDidScroll(TableView&) {
    setPopMenuShown(false);
}

void FriendViewController::push(const ViewControllerPtr& screen) {
    // Without a navigation controller, the push is silently skipped.
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void FriendViewController::pushChat() {
    push(std::make_shared<SelectFriendsViewController>());
}

void FriendViewController::pushAddFriend() {
    push(std::make_shared<AddPersonViewController>());
}

void FriendViewController::addPerson() {
    push(std::make_shared<AddPersonViewController>());
}

void FriendViewController::getBlackList() {
    ImClient::shared().fetchBlacklist(
        [weak = weakAs<FriendViewController>()](const std::vector<std::string>& blocked) {
            dispatchMain(whileAlive(weak, [blocked](FriendViewController& self) {
                const std::unordered_set<std::string> ids(blocked.begin(), blocked.end());
                // Blocked friends are matched by the description of their memberId and dropped
                // from m_rows. Erasing shifts the row indices, so applyFilter must rebuild m_shown
                // before the reload.
                std::erase_if(self.m_rows, [&ids](const FriendRow& row) {
                    return ids.contains(row.model->memberId.description());
                });
                self.applyFilter();
                if (self.m_tableView)
                    self.m_tableView->reloadData();
            }));
        },
        [](ImError) {});
}

std::vector<FriendModelPtr> FriendViewController::shownFriends() const {
    std::vector<FriendModelPtr> friends;
    // Returns the models in the order shown on screen.
    for (std::size_t row : m_shown)
        friends.push_back(m_rows[row].model);
    return friends;
}

const FriendViewController::FriendRow* FriendViewController::friendAt(int row) const {
    // Maps a table row to its m_shown index. It returns null when rowAt finds no index for that
    // row.
    const std::size_t* index = rowAt(m_shown, row);
    return index ? &m_rows[*index] : nullptr;
}

int FriendViewController::numberOfSections(TableView&) {
    return 2;
}

int FriendViewController::numberOfRows(TableView&, int section) {
    // The first section has one row per fixed title, which is three.
    return section == kFixedSection ? static_cast<int>(m_fixedTitles.size())
                                    : static_cast<int>(m_shown.size());
}

double FriendViewController::heightForRow(TableView&, const IndexPath&) {
    return kRowHeight;
}

double FriendViewController::heightForFooter(TableView&, int) {
    return kFooterHeight;
}

TableViewCellPtr FriendViewController::fixedCell(int row) const {
    // The cell is built anew on every call, with no reuse.
    auto cell = std::make_shared<TableViewCell>();
    auto image = make<ImageView>();
    OVUtils::imageView(image, {10, 10, 40, 40},
                       Image::named(m_fixedImages[static_cast<std::size_t>(row)]), 0,
                       cell->contentView());
    auto title = make<Label>();
    OVUtils::labelWithLabel(title, {60, 10, Window::screenSize().width - 60, 40},
                            m_fixedTitles[static_cast<std::size_t>(row)], Color::rgb(32, 32, 32),
                            18, cell->contentView());
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

TableViewCellPtr FriendViewController::cellForRow(TableView&, const IndexPath& path) {
    if (path.section == kFixedSection)
        return fixedCell(path.row);
    auto cell = std::make_shared<FriendCell>();
    // A row that maps to no friend gets an empty friend cell.
    if (const FriendRow* row = friendAt(path.row))
        cell->setModel(row->model);
    return cell;
}

void FriendViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    if (path.section == kFixedSection) {
        switch (path.row) {
            case 0:
                push(std::make_shared<ApplyFriendViewController>());
                return;
            case 1: {
                auto discussions = std::make_shared<DiscussViewController>();
                discussions->setDisplayConversationTypes({ImConversationType::Discussion});
                push(discussions);
                return;
            }
            // Any row past the discussions row opens the conversation list.
            default:
                push(std::make_shared<ChatListViewController>());
                return;
        }
    }
    const FriendRow* row = friendAt(path.row);
    if (!row)
        return;
    const std::string memberId = memberIdText(row->model->memberId);
    // A friend with no id opens nothing.
    if (memberId.empty())
        return;
    auto detail = std::make_shared<PlayerDetailViewController>();
    detail->setMember(memberId);
    detail->setFromBook("1");
    push(detail);
}

bool FriendViewController::canEditRow(TableView&, const IndexPath& path) {
    // Only friend rows can be swiped to delete; the fixed entries cannot.
    return path.section == kFriendSection;
}

std::string FriendViewController::titleForDeleteConfirmationButton(TableView&, const IndexPath&) {
    return "删除好友";
}

void FriendViewController::commitDelete(TableView&, const IndexPath& path) {
    const FriendRow* row = friendAt(path.row);
    if (path.section != kFriendSection || !row)
        return;
    // The id comes from the file element the row was made from.
    const std::string friendId = memberIdText(FriendListFile::read()[row->fileIndex]["memberId"]);
    // Reloading with no id takes the row out of its delete state without asking the service.
    if (friendId.empty()) {
        m_tableView->reloadData();
        return;
    }
    auto self = weakAs<FriendViewController>();
    OVUtils::postDataWithUrl(AppConfig::apiURL("/me/friends/destroy"),
                             AccountRecord::memberParameters({{"friendId", friendId}}), {},
                             whileAlive(self, [](FriendViewController& screen,
                                                 const Bytes&) { screen.loadFriendData(); }),
                             whileAlive(self,
                                        [](FriendViewController& screen, const HttpError&) {
                                            // On failure only the table reloads, so the friend
                                            // stays listed.
                                            if (screen.m_tableView)
                                                screen.m_tableView->reloadData();
                                        }),
                             this);
}
