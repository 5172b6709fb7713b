/*
 * Shows one player's page. viewDidLoad builds the layout from the still-empty record, selects the
 * games tab and requests the member. takeRecord then replaces the record and lists and rebuilds
 * the whole view, because configUI removes every subview and recreates the header, tabs and lists.
 * Setting follow and friend states comes after that rebuild. The controller is the data source and
 * delegate of both tables and the album. It tells the two tables apart by pointer. The tab buttons
 * switch which of the three overlapping content views is visible.
 */
#include "social/PlayerDetailViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/SelfActiveCell.h"
#include "profile/SelfGameCell.h"
#include "profile/SelfPhotoCell.h"
#include "social/PlayerActions.h"
#include "social/PlayerPhoteosViewController.h"

namespace {

const Color kHeaderOrange = Color::rgb(234, 97, 32);
const Color kTabGrey = Color::rgb(248, 248, 248);
const Color kMarkerRed = Color::rgb(239, 83, 68);

constexpr double kHeaderHeight = 160;
constexpr double kTabHeight = 40;
// 160 + 40 = 200, the top of every list.
constexpr double kListTop = kHeaderHeight + kTabHeight;
// Subtracted from the table height, so the bottom 64 points stay free for the chat bar.
constexpr double kBarHeight = 64;

enum Tab { kGamesTab, kActivitiesTab, kAlbumTab };

Size screenSize() {
    return Window::screenSize();
}

// A 22-point square button centred on `centre`.
ButtonPtr headerButton(Point centre, const std::string& imageName) {
    auto button = std::make_shared<Button>(Rect{0, 0, 22, 22});
    button->setCenter(centre);
    button->setImage(Image::named(imageName), ControlState::Normal);
    return button;
}

LabelPtr headerLabel(const ViewPtr& header, double centreY, double fontSize,
                     const std::string& text) {
    const double width = screenSize().width;
    auto label = std::make_shared<Label>();
    // A full-width label 20 points high, centred vertically on centreY.
    OVUtils::labelWithLabel(label, {0, centreY - 10, width, 20}, text, Color::white(), fontSize,
                            header);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

}  // namespace

void PlayerDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    // Only the exact string "1" adds the friend actions.
    if (m_fromBook == "1") {
        addMoreButton();
    }
    configUI();
    clickBtn1();
    loadDataWithisRemove(false);
    // The flag fills in asynchronously. The friend sheet reads it whenever it is opened.
    PlayerActions::fetchBlacklistStatus(m_member, m_inBlackList);
}

// Loading

void PlayerDetailViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    // `isRemove` is ignored; every call reloads the member.
    PlayerActions::loadMember(*this, m_member, [](ViewController& screen, const Value& data) {
        static_cast<PlayerDetailViewController&>(screen).takeRecord(data);
    });
}

// The page stays as it was until an answer brings a member.
void PlayerDetailViewController::takeRecord(const Value& data) {
    m_record = MemberProfileRecord(data);
    m_lists.fill(m_record);
    // The rebuild creates new buttons and resets the tab to games, so setActionStates must run
    // after it to restore the follow and friend states.
    configUI();
    clickBtn1();
    if (AccountRecord::isSignedIn()) {
        setActionStates();
    }
}

void PlayerDetailViewController::setActionStates() {
    // On the member's own page the follow button stays unselected.
    if (m_record.isFollowing() && !isOwnPage()) {
        m_followButton->setSelected(true);
    }
    const Value memberId = m_record["memberId"];
    // Without a "memberId" the friend list is not consulted.
    if (memberId.isNone()) {
        return;
    }
    for (const Value& friendEntry : ResponseEnvelope::arrayOf(FriendListFile::read()).items()) {
        const Value friendId = friendEntry["memberId"];
        // Ids are compared with integerValue, not as text. The first match marks the friend and
        // stops the loop.
        if (friendId.isNone() || friendId.integerValue() != memberId.integerValue()) {
            continue;
        }
        m_addFriendButton->setTitle("已是好友", ControlState::Normal);
        m_addFriendButton->setUserInteractionEnabled(false);
        return;
    }
}

// Building

void PlayerDetailViewController::configUI() {
    // The empty picture was among the removed subviews, so its pointer is dropped too.
    view()->removeAllSubviews();
    m_emptyImage = nullptr;
    setTitle(m_record.nickname());
    buildHeader();
    buildTabs();
    buildLists();
    if (m_fromBook == "1") {
        buildChatButton();
    }
}

void PlayerDetailViewController::buildHeader() {
    const double width = screenSize().width;
    auto header = View::create(Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(kHeaderOrange);
    view()->addSubview(header);

    m_avatarView = std::make_shared<ImageView>(Rect{0, 0, 80, 80});
    // The avatar is centred at y 50. The follow and add-friend buttons sit 80 points to its left
    // and right at the same height.
    m_avatarView->setCenter({width / 2, 50});
    m_avatarView->setCornerRadius(40);
    m_avatarView->setClipsToBounds(true);
    ImageCache::setImage(m_avatarView, m_record.avatar(), Image::named("icon"));
    header->addSubview(m_avatarView);

    auto weak = weakAs<PlayerDetailViewController>();
    m_followButton = headerButton({width / 2 - 80, 50}, "cancel");
    // Normal shows "cancel" and selected shows "follow"; setActionStates and the follow flip drive
    // the selected state.
    m_followButton->setImage(Image::named("follow"), ControlState::Selected);
    m_followButton->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(weak, [](PlayerDetailViewController& self) {
                                  // The button is read from the member at tap time, not captured.
                                  self.followTaWithBtn(self.m_followButton);
                              }));
    header->addSubview(m_followButton);

    m_addFriendButton = headerButton({width / 2 + 80, 50}, "add_friend_clc");
    m_addFriendButton->addTarget(ControlEvent::TouchUpInside,
                                 whileAlive(weak, [](PlayerDetailViewController& self) {
                                     self.addFriendWithBtn(self.m_addFriendButton);
                                 }));
    header->addSubview(m_addFriendButton);

    m_nameLabel = headerLabel(header, 120, 13, m_record.nameLine());
    m_countsLabel = headerLabel(header, 135, 11, m_record.countsText());
}

void PlayerDetailViewController::buildTabs() {
    const double width = screenSize().width;
    const char* titles[] = {"游戏", "活动", "相册"};
    // Indexed by the Tab values, in the same order as the titles.
    void (PlayerDetailViewController::*actions[])() = {&PlayerDetailViewController::clickBtn1,
                                                       &PlayerDetailViewController::clickBtn2,
                                                       &PlayerDetailViewController::clickBtn3};
    auto weak = weakAs<PlayerDetailViewController>();
    for (int tab = kGamesTab; tab <= kAlbumTab; ++tab) {
        // Example: width 375 gives three 125-point tabs, with tab 1 at x 125.
        auto button =
            std::make_shared<Button>(Rect{width / 3 * tab, kHeaderHeight, width / 3, kTabHeight});
        button->setBackgroundColor(kTabGrey);
        button->setTitle(titles[tab]);
        button->setTitleColor(Color::lightGray());
        button->setTitleFont(Font::system(15));
        button->addTarget(ControlEvent::TouchUpInside, whileAlive(weak, actions[tab]));
        view()->addSubview(button);
    }
    auto line = View::create(Rect{0, kListTop, width, 0.3});
    line->setBackgroundColor(Color::lightGray());
    view()->addSubview(line);

    // The 2-point marker sits just above the dividing line, inset 10 on each side of its tab.
    m_tabMarker = View::create(Rect{10, kListTop - 2, width / 3 - 20, 2});
    m_tabMarker->setBackgroundColor(kMarkerRed);
    view()->addSubview(m_tabMarker);
}

void PlayerDetailViewController::buildLists() {
    const Size screen = screenSize();
    // Example: height 667 gives a list 667 - 200 - 64 = 403 points high.
    const Rect listFrame{0, kListTop, screen.width, screen.height - kListTop - kBarHeight};
    auto self = as<PlayerDetailViewController>();
    // Both tables share the same frame and this controller, so cellForRow and numberOfRows must
    // tell them apart.
    for (auto* table : {&m_gamesTable, &m_activitiesTable}) {
        *table = std::make_shared<TableView>(listFrame);
        (*table)->dataSource = self;
        (*table)->delegate = self;
        (*table)->setTableFooterView(View::create());
        view()->addSubview(*table);
    }

    CollectionViewFlowLayout layout;
    layout.itemSize = {100, 100};
    layout.sectionInset = {10, 10, 10, 10};
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    m_albumView = std::make_shared<CollectionView>(
        Rect{0, kListTop, screen.width, screen.height - kListTop}, layout);
    m_albumView->setBackgroundColor(Color::white());
    m_albumView->registerCellFactory("SelfPhotoCell",
                                     [] { return std::make_shared<SelfPhotoCell>(); });
    m_albumView->dataSource = self;
    m_albumView->delegate = self;
    view()->addSubview(m_albumView);
}

// Tabs

void PlayerDetailViewController::showTab(int tab, const ViewPtr& content, bool hasRows) {
    for (const ViewPtr& each :
         {ViewPtr(m_gamesTable), ViewPtr(m_activitiesTable), ViewPtr(m_albumView)}) {
        // Every view other than `content` is hidden, so only one list shows at a time.
        each->setHidden(each != content);
    }
    if (m_emptyImage) {
        m_emptyImage->setHidden(true);
    }
    const double width = screenSize().width;
    Rect marker = m_tabMarker->frame();
    // Example: width 375 and tab 2 give x 260.
    marker.origin.x = width / 3 * tab + 10;
    m_tabMarker->setFrame(marker);
    if (hasRows) {
        return;
    }
    // Each empty tab puts a new picture on top; only the latest one can show.
    m_emptyImage = std::make_shared<ImageView>(Rect{0, 0, width / 2, width / 2});
    // Centred horizontally, at y width / 4 + 300.
    m_emptyImage->setCenter({width / 2, width / 4 + 300});
    m_emptyImage->setImage(Image::named("empty_remind"));
    view()->addSubview(m_emptyImage);
}

void PlayerDetailViewController::clickBtn1() {
    // The games table reloads only when it has rows.
    showTab(kGamesTab, m_gamesTable, !m_lists.games.empty());
    if (!m_lists.games.empty()) {
        m_gamesTable->reloadData();
    }
}

void PlayerDetailViewController::clickBtn2() {
    // This tab reloads nothing; it only switches the visibility.
    showTab(kActivitiesTab, m_activitiesTable, !m_activities.empty());
}

void PlayerDetailViewController::clickBtn3() {
    showTab(kAlbumTab, m_albumView, !m_lists.album.empty());
    if (!m_lists.album.empty()) {
        m_albumView->reloadData();
    }
}

// Lists

int PlayerDetailViewController::numberOfRows(TableView& table, int section) {
    (void)section;
    // Tables are told apart by pointer. Any table other than the games table is answered from
    // m_activities.
    if (&table == m_gamesTable.get()) {
        return static_cast<int>(m_lists.games.size());
    }
    return static_cast<int>(m_activities.size());
}

TableViewCellPtr PlayerDetailViewController::cellForRow(TableView& table, const IndexPath& path) {
    if (&table == m_gamesTable.get()) {
        auto cell =
            std::dynamic_pointer_cast<SelfGameCell>(table.dequeueReusableCell("SelfGameCell"));
        if (!cell) {
            cell = std::make_shared<SelfGameCell>(TableViewCellStyle::Default, "SelfGameCell");
        }
        // A row past the list keeps whatever the reused cell showed.
        if (static_cast<std::size_t>(path.row) < m_lists.games.size()) {
            cell->setModel(m_lists.games[path.row]);
        }
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<SelfActiveCell>(table.dequeueReusableCell("SelfActiveCell"));
    if (!cell) {
        cell = std::make_shared<SelfActiveCell>(TableViewCellStyle::Default, "SelfActiveCell");
    }
    if (static_cast<std::size_t>(path.row) < m_activities.size()) {
        cell->setModel(m_activities[path.row]);
    }
    return cell;
}

double PlayerDetailViewController::heightForRow(TableView& table, const IndexPath& path) {
    (void)path;
    // The games table uses SelfGameCell's height; every other table uses SelfActiveCell's.
    return &table == m_gamesTable.get() ? SelfGameCell::rowHeight() : SelfActiveCell::kRowHeight;
}

int PlayerDetailViewController::numberOfItems(CollectionView& album, int section) {
    (void)album;
    (void)section;
    return static_cast<int>(m_lists.album.size());
}

CollectionViewCellPtr PlayerDetailViewController::cellForItem(CollectionView& album,
                                                              const IndexPath& path) {
    auto cell =
        std::dynamic_pointer_cast<SelfPhotoCell>(album.dequeueReusableCell("SelfPhotoCell", path));
    // The cast can give null, in which case the cell is returned without a model.
    if (cell && static_cast<std::size_t>(path.row) < m_lists.album.size()) {
        cell->setModel(m_lists.album[path.row]);
    }
    return cell;
}

void PlayerDetailViewController::didSelectItem(CollectionView& album, const IndexPath& path) {
    (void)album;
    // The bound comes from photoUrls, not from the album list, and negative rows are rejected.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= m_lists.photoUrls->size()) {
        return;
    }
    auto viewer = makeScreen<PlayerPhoteosViewController>();
    viewer->setHidesBottomBarWhenPushed(true);
    viewer->setIndex(path.row);
    // The viewer gets the list's photoUrls and photoIds, with the tapped row as its starting
    // index.
    viewer->setPhotoArr(m_lists.photoUrls);
    viewer->setImgId(m_lists.photoIds);
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(viewer, true);
    }
}
