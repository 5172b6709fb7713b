/*
 * Builds the player page as a grouped table whose header, section rows and footer are fixed sample
 * content, while loadData copies the member's record into m_record when the view loads and again
 * each time it appears. m_record is read only by the self-follow check and the chat title. The
 * controller is its own table data source and delegate, and the Section constants index the
 * titles, row heights and cell kinds. Actions run through PlayerActions with *this; their
 * callbacks receive a ViewController& and cast it back with asDetails. User information for chat
 * is answered at once from ChatUserInfo.
 */
#include "social/PlayerDetailsViewController.h"

#include "Utils/Tools/ChatUserInfo.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubImgViewController.h"
#include "events/JoinedEventCell.h"
#include "platform/chatscreens/ImConversationScreen.h"
#include "platform/foundation/MainThread.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "social/PlayerActions.h"
#include "social/ReasonApplyViewController.h"
#include "teams/JoinClubcell.h"
#include "teams/JoinedTeamCell.h"

namespace {

const Color kPageGrey = Color::rgb(248, 248, 248);
const Color kHeaderOrange = Color::rgb(234, 97, 32, 0.6);
const Color kSectionText = Color::rgb(102, 102, 102);

constexpr double kSectionHeaderHeight = 40;
constexpr double kBackdropHeight = 260;
constexpr double kPhotoSize = 100;

// The enumerators double as indexes into kSectionTitles and kRowHeights, so kSectionCount sizes
// both arrays and is also the count the table is told.
enum Section { kTeamsSection, kEventsSection, kClubsSection, kSectionCount };

const char* const kSectionTitles[kSectionCount] = {"加入的战队", "参加的活动", "参加的俱乐部"};
// Row height per section, indexed by Section: teams 155, events 145, clubs use the cell's own
// height.
const double kRowHeights[kSectionCount] = {155, 145, JoinClubcell::kHeight};

// Unchecked downcast: valid only because every callback here is handed this controller as its
// screen.
PlayerDetailsViewController& asDetails(ViewController& screen) {
    return static_cast<PlayerDetailsViewController&>(screen);
}

void addImage(const ViewPtr& parent, const Rect& frame, const std::string& name,
              double cornerRadius = 0) {
    OVUtils::imageView(std::make_shared<ImageView>(), frame, Image::named(name), cornerRadius,
                       parent);
}

// The label spans the parent's full width, so centred alignment centres the text on the screen.
LabelPtr addCentredLabel(const ViewPtr& parent, double y, double height, const std::string& text,
                         double fontSize) {
    auto label = std::make_shared<Label>();
    OVUtils::labelWithLabel(label, {0, y, parent->frame().width(), height}, text, Color::white(),
                            fontSize, parent);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

}  // namespace

void PlayerDetailsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(kPageGrey);
    // The extra button for the friend and black-list sheet appears only when fromBook is exactly
    // "1".
    if (m_fromBook == "1") {
        PlayerActions::addMoreButton(
            *this, [](ViewController& screen) { asDetails(screen).deleteClick(); });
    }
    const Size screen = Window::screenSize();
    // 64 points are taken off the screen height for the bars above the table.
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 64},
                                              TableViewStyle::Grouped);
    m_tableView->setBackgroundColor(kPageGrey);
    // The same shared pointer serves as both data source and delegate, so the table calls back
    // into this controller for counts, cells and heights.
    auto self = as<PlayerDetailsViewController>();
    m_tableView->dataSource = self;
    m_tableView->delegate = self;
    m_tableView->setTableHeaderView(makeHeader());
    m_tableView->setTableFooterView(makeFooter());
    view()->addSubview(m_tableView);
    // The first load runs here after the table exists; viewWillAppear then loads again on each
    // appearance.
    loadData();
}

void PlayerDetailsViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    loadData();
}

void PlayerDetailsViewController::loadData() {
    // The callback only stores the data; nothing reloads the table because no row shows m_record.
    PlayerActions::loadMember(*this, m_member, [](ViewController& screen, const Value& data) {
        asDetails(screen).m_record = data;
    });
}

// Header: a backdrop with the sample player over it, then the photo strip.

ViewPtr PlayerDetailsViewController::makeHeader() {
    const double width = Window::screenSize().width;
    // kHeaderHeight 386 splits into the 260 backdrop and a 126 strip for the photos.
    auto header = View::create(Rect{0, 0, width, kHeaderHeight});
    header->setBackgroundColor(Color::white());

    addImage(header, {0, 0, width, kBackdropHeight}, "demobg");
    auto shade = View::create(Rect{0, 0, width, kBackdropHeight});
    shade->setBackgroundColor(kHeaderOrange);
    header->addSubview(shade);

    addImage(shade, {width / 2 - 40, 30, 80, 80}, "icon", 40);
    addImage(shade, {width - 45, 15, 35, 35}, "lol");
    addCentredLabel(shade, 120, 25, "风行者", 18);
    addCentredLabel(shade, 148, 20, "我想,我能,我精彩!", 13);
    const char* badges[] = {"player_duizhang", "player_xuanshou1", "player_jifen1"};
    // Badges are 50 wide at 60 steps, with the points label after the third. With a 375-wide
    // screen badgeLeft is 82.5, so the badges start at 82.5, 142.5 and 202.5 and the label at
    // 262.5.
    const double badgeLeft = width / 2 - 105;
    for (int i = 0; i < 3; ++i) {
        addImage(shade, {badgeLeft + 60.0 * i, 185, 50, 22}, badges[i]);
    }
    OVUtils::labelWithLabel(std::make_shared<Label>(), {badgeLeft + 180, 185, 50, 22}, "200",
                            Color::white(), 15, shade);

    auto strip = std::make_shared<ScrollView>(
        Rect{0, kBackdropHeight, width, kHeaderHeight - kBackdropHeight});
    // Content width is 10 + 110 per button, so 8 buttons give 890 points and the strip scrolls
    // sideways. Each 100-point photo sits 13 points down in the 126-point strip.
    strip->setContentSize(
        {10 + (kPhotoSize + 10) * kPhotoButtons, kHeaderHeight - kBackdropHeight});
    // The buttons hold a weak reference through whileAlive, not the controller itself, so the
    // header does not keep the page alive.
    auto weak = weakAs<PlayerDetailsViewController>();
    for (int position = 0; position < kPhotoButtons; ++position) {
        auto photo = std::make_shared<Button>(
            Rect{10 + (kPhotoSize + 10) * position, 13, kPhotoSize, kPhotoSize});
        photo->setImage(Image::named("money"));
        photo->addTarget(ControlEvent::TouchUpInside,
                         whileAlive(weak, [position](PlayerDetailsViewController& self) {
                             self.photoClick(position);
                         }));
        strip->addSubview(photo);
    }
    header->addSubview(strip);
    return header;
}

ViewPtr PlayerDetailsViewController::makeFooter() {
    const double width = Window::screenSize().width;
    auto footer = View::create(Rect{0, 0, width, kSectionHeaderHeight});
    footer->setBackgroundColor(Color::white());
    auto title = std::make_shared<Label>();
    OVUtils::labelWithLabel(title, {10, 0, width - 40, kSectionHeaderHeight}, "关注的内容",
                            kSectionText, 15, footer);
    addImage(footer, {width - 25, 12.5, 10, 15}, "right");
    return footer;
}

// The viewer gets the tapped position and an empty Value array as its photo list.
void PlayerDetailsViewController::photoClick(int position) {
    auto viewer = makeScreen<ClubImgViewController>();
    viewer->setIndex(position);
    viewer->setPhotoArr(Value::array());
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(viewer, true);
    }
}

// Sections of sample rows

int PlayerDetailsViewController::numberOfSections(TableView& table) {
    (void)table;
    return kSectionCount;
}

int PlayerDetailsViewController::numberOfRows(TableView& table, int section) {
    (void)table;
    (void)section;
    // Each of the three sections shows kSampleRows rows, nine cells in all.
    return kSampleRows;
}

TableViewCellPtr PlayerDetailsViewController::cellForRow(TableView& table, const IndexPath& path) {
    switch (path.section) {
        case kTeamsSection:
            // Cells are reused per kind by identifier; a new one is made only when the table has
            // none to hand back. No cell is filled with data.
            if (auto cell = table.dequeueReusableCell("JoinedTeamCell"))
                return cell;
            return std::make_shared<JoinedTeamCell>(TableViewCellStyle::Default, "JoinedTeamCell");
        case kEventsSection:
            if (auto cell = table.dequeueReusableCell("JoinedEventCell"))
                return cell;
            return std::make_shared<JoinedEventCell>(TableViewCellStyle::Default,
                                                     "JoinedEventCell");
        // The clubs section and any section out of range both fall through here.
        default:
            if (auto cell = table.dequeueReusableCell(JoinClubcell::kReuseIdentifier))
                return cell;
            return std::make_shared<JoinClubcell>();
    }
}

double PlayerDetailsViewController::heightForRow(TableView& table, const IndexPath& path) {
    (void)table;
    // A section out of range gets height 0 rather than reading past kRowHeights.
    return path.section >= 0 && path.section < kSectionCount ? kRowHeights[path.section] : 0;
}

double PlayerDetailsViewController::heightForHeader(TableView& table, int section) {
    (void)table;
    (void)section;
    return kSectionHeaderHeight;
}

ViewPtr PlayerDetailsViewController::viewForHeader(TableView& table, int section) {
    (void)table;
    // An out-of-range section gets no header view instead of an out-of-bounds title.
    if (section < 0 || section >= kSectionCount) {
        return nullptr;
    }
    const double width = Window::screenSize().width;
    auto header = View::create(Rect{0, 0, width, kSectionHeaderHeight});
    header->setBackgroundColor(Color::white());
    OVUtils::labelWithLabel(std::make_shared<Label>(), {10, 0, width - 20, kSectionHeaderHeight},
                            kSectionTitles[section], kSectionText, 15, header);
    return header;
}

// Actions without a control: their answers only flip the button.

void PlayerDetailsViewController::followTaWithBtn(const ButtonPtr& button) {
    if (!LoginGate::check(*this)) {
        return;
    }
    // m_record starts as an empty dictionary, so before the first load arrives memberId is missing
    // from it.
    if (PlayerActions::isOwnMember(m_record["memberId"])) {
        OVUtils::showHint("不能关注自己!");
        return;
    }
    // The flip toggles the button's own selected state rather than setting a fixed value, so it
    // serves both following and unfollowing.
    auto flip =
        whileAlive(button, [](Button& pressed) { pressed.setSelected(!pressed.isSelected()); });
    // The button's current state is passed as whether the member is already followed; the button
    // flips only when the answer is accepted.
    PlayerActions::follow(*this, m_member, button->isSelected(),
                          [flip](ViewController&, bool accepted) {
                              if (accepted)
                                  flip();
                          });
}

void PlayerDetailsViewController::addFriendWithBtn(const ButtonPtr& button) {
    if (!LoginGate::check(*this)) {
        return;
    }
    auto reason = makeScreen<ReasonApplyViewController>();
    reason->setMemberId(m_member);
    auto select = whileAlive(button, [](Button& pressed) { pressed.setSelected(true); });
    // The reason screen reports what it sent; only "YES" marks the button selected, and any other
    // value leaves it unchanged.
    reason->setIsSelectBlock([select](const std::string& sent) {
        if (sent == "YES")
            select();
    });
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(reason, true);
    }
}

void PlayerDetailsViewController::deleteClick() {
    // The sheet is given the current black-list state plus one callback for unfriending and one
    // for the black list.
    PlayerActions::showFriendSheet(
        *this, inBlackList(), [](ViewController& screen) { asDetails(screen).deleteFriend(); },
        [](ViewController& screen) { asDetails(screen).addBlackList(); });
}

void PlayerDetailsViewController::deleteFriend() {
    PlayerActions::unfriend(*this, m_member);
}

void PlayerDetailsViewController::addBlackList() {
    // The shared flag itself is passed, not its current value.
    PlayerActions::toggleBlacklist(*this, m_member, m_inBlackList);
}

void PlayerDetailsViewController::jumpChatView() {
    // The looked-up user information is ignored; the chat opens with the member id and the
    // nickname taken from m_record.
    getUserInfoWithUserId(
        m_member, whileAlive(weakAs<PlayerDetailsViewController>(),
                             [](PlayerDetailsViewController& self, std::optional<ImUserInfo>) {
                                 auto chat = makeScreen<ImConversationScreen>(
                                     ImConversationType::Private, self.m_member,
                                     self.m_record["nickname"].text());
                                 if (auto* navigation = self.navigationController())
                                     navigation->pushViewController(chat, true);
                             }));
}

void PlayerDetailsViewController::getUserInfoWithUserId(
    const std::string& userId, std::function<void(std::optional<ImUserInfo>)> completion) {
    if (completion) {
        // The completion runs at once on the calling thread with whatever ChatUserInfo returns,
        // and nothing happens when it is empty.
        completion(ChatUserInfo::forUserId(userId));
    }
}
