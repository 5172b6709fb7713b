/*
 * Shows one club as a table. viewDidLoad builds the table and a dark bottom bar, then loadData
 * requests /clubs/<id>, and showClub turns the answer into m_sections, a list of sections of Row
 * variants. The data source methods read only m_sections, and cellForRow picks a cell first by the
 * variant's type, then by section and row for rows without a model. Taps in the club section open
 * the address, description, teams or QR-code screens, and the member row opens the member list.
 * The bar buttons follow the club or open a share sheet.
 */
#include "clubs/ClubDetailViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ShareCard.h"
#include "clubs/ClubCodeViewController.h"
#include "clubs/ClubContentViewController.h"
#include "clubs/ClubDetailCell.h"
#include "clubs/ClubFollow.h"
#include "clubs/ClubIntroCell.h"
#include "clubs/ClubMemberCell.h"
#include "clubs/ClubMembersViewController.h"
#include "clubs/ClubScoreCell.h"
#include "clubs/ClubScoreContentCell.h"
#include "clubs/ClubTeamViewController.h"
#include "clubs/LocationCell.h"
#include "clubs/PlaceViewController.h"
#include "platform/clients/ShareClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

// Section and row numbers match the order in which showClub fills m_sections; change one order and
// the other must change with it.
enum Section { kClubSection, kMemberSection, kRecordSection };
// Rows of section 0. linkTitles and linkIcons are indexed by the same numbers, so kContentRow (2)
// reads "俱乐部详情" and "club_introduce".
enum ClubRow { kHeadRow, kAddressRow, kContentRow, kTeamRow, kCodeRow };

constexpr double kFooterHeight = 80;
constexpr double kSectionGap = 30;
constexpr double kBarButtonWidth = 75;
constexpr double kBarButtonHeight = 25;
const Color kBottomBarColor = Color::hex(0x1E1E1E);
// Moves back titles off the bar: later back buttons show their arrow alone.
constexpr Point kHiddenBackTitleOffset{0, -60};

// Gives 0 when "members" is absent or not an array, so callers can test the count before using the
// array.
std::size_t memberCount(const Value& record) {
    const Value members = record["members"];
    return members.isArray() ? members.size() : 0;
}

}  // namespace

const std::vector<std::string>& ClubDetailViewController::linkTitles() {
    // Entries 0 and 1 stay empty because those rows are built from models. Both lists must keep
    // five entries so that .at(index) in cellForRow covers every section 0 row.
    static const std::vector<std::string> titles{"", "", "俱乐部详情", "俱乐部战队", "二维码"};
    return titles;
}

const std::vector<std::string>& ClubDetailViewController::linkIcons() {
    static const std::vector<std::string> icons{"", "", "club_introduce", "club_team.png", "ewm"};
    return icons;
}

void ClubDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("俱乐部详情");
    view()->setBackgroundColor(Color::white());
    buildTable();
    buildBottomBar();
    loadData();
    // This is set on the global bar-button appearance, so it moves the back titles of every later
    // screen, not only this one.
    BarButtonItemAppearance::global().backButtonTitlePositionAdjustment = kHiddenBackTitleOffset;
}

void ClubDetailViewController::buildTable() {
    const Size screen = Window::screenSize();
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 130});
    auto footer = View::create(Rect{0, 0, screen.width, kFooterHeight});
    footer->setBackgroundColor(Color::white());
    auto noRecord = make<ImageView>(Rect{10, 10, 80, 60});
    noRecord->setImage(Image::named("no_record"));
    footer->addSubview(noRecord);
    m_tableView->setTableFooterView(footer);
    // Both are weak references, so the table does not keep this controller alive.
    m_tableView->dataSource = weakAs<ClubDetailViewController>();
    m_tableView->delegate = weakAs<ClubDetailViewController>();
    view()->addSubview(m_tableView);
}

void ClubDetailViewController::buildBottomBar() {
    const Size screen = Window::screenSize();
    auto bar = View::create(
        Rect{0, screen.height - 64 - kBottomBarHeight, screen.width, kBottomBarHeight});
    bar->setBackgroundColor(kBottomBarColor);
    view()->addSubview(bar);
    // The buttons and the separator are centred vertically in the bar, and horizontally at a
    // quarter, three quarters and half of the width.
    const double middle = kBottomBarHeight / 2;
    auto self = weakAs<ClubDetailViewController>();

    m_followButton = make<Button>(Rect{0, 0, kBarButtonWidth, kBarButtonHeight});
    m_followButton->setCenter({screen.width * 0.25, middle});
    m_followButton->setImage(Image::named("star-white"), ControlState::Normal);
    m_followButton->setImage(Image::named("star-red"), ControlState::Selected);
    m_followButton->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(self, &ClubDetailViewController::collectionClick));
    bar->addSubview(m_followButton);

    m_shareButton = make<Button>(Rect{0, 0, kBarButtonWidth, kBarButtonHeight});
    m_shareButton->setCenter({screen.width * 0.75, middle});
    m_shareButton->setImage(Image::named("share1"), ControlState::Normal);
    m_shareButton->setImage(Image::named("share1"), ControlState::Selected);
    m_shareButton->addTarget(ControlEvent::TouchUpInside,
                             whileAlive(self, &ClubDetailViewController::shareClick));
    bar->addSubview(m_shareButton);

    auto separator = View::create(Rect{0, 0, 1, 30});
    separator->setCenter({screen.width * 0.5, middle});
    separator->setBackgroundColor(Color::lightGray());
    bar->addSubview(separator);
}

void ClubDetailViewController::loadData() {
    // Clearing first leaves the table with no sections until showClub refills them; if that never
    // happens, it stays empty.
    m_sections.clear();
    OVUtils::sendNetWorkWithUrl(
        OVUtils::RequestOptions::quiet(),
        AppConfig::apiURL("/clubs/" + HttpRequestManager::pathSegment(m_clubId)), Value(),
        whileAlive(weakAs<ClubDetailViewController>(), &ClubDetailViewController::showClub),
        nullptr);
}

void ClubDetailViewController::showClub(const Value& answer) {
    // The club is the answer's "data" object when it has one, else the answer itself.
    const Value record = answer["data"].isDictionary() ? answer["data"] : answer;
    // A non-dictionary answer returns before m_club, m_sections or the table change.
    if (!record.isDictionary())
        return;
    m_club = record;
    auto members = std::make_shared<ClubMemberModel>();
    // listRows maps each member dictionary through ClubMemberSubModel::fromDictionary, and the
    // whole list becomes one row.
    members->arr = listRows(m_club["members"], ClubMemberSubModel::fromDictionary);
    // Section 0 has five rows: the head, the address and three link rows. Section 1 has the single
    // members row, and section 2 the single record title row.
    m_sections = {
        {FistModel::fromDictionary(m_club), AddressModel::fromDictionary(m_club),
         std::monostate{}, std::monostate{}, std::monostate{}},
        {members},
        {std::monostate{}},
    };
    m_tableView->reloadData();
}

int ClubDetailViewController::numberOfSections(TableView&) {
    return static_cast<int>(m_sections.size());
}

// Bounds-checked so that a query outside m_sections, for example before showClub has filled it,
// gets 0 rows.
int ClubDetailViewController::numberOfRows(TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(m_sections.size()))
        return 0;
    return static_cast<int>(m_sections[static_cast<std::size_t>(section)].size());
}

TableViewCellPtr ClubDetailViewController::cellForRow(TableView& table, const IndexPath& path) {
    // .at throws for an index outside m_sections, so only rows that numberOfRows reported may be
    // asked for.
    const Row& row =
        m_sections.at(static_cast<std::size_t>(path.section)).at(static_cast<std::size_t>(path.row));
    if (const auto* head = std::get_if<FistModelPtr>(&row)) {
        auto cell = ClubDetailCell::cellWithTableView(table);
        cell->setModel(*head);
        return cell;
    }
    if (const auto* address = std::get_if<AddressModelPtr>(&row)) {
        auto cell = LocationCell::cellWithTableView(table);
        cell->setModel(*address);
        return cell;
    }
    if (const auto* members = std::get_if<ClubMemberModelPtr>(&row)) {
        auto cell = ClubMemberCell::cellWithTableView(table);
        cell->setModel(*members);
        return cell;
    }
    // The remaining monostate rows of section 0 are the link rows, drawn from the static lists by
    // row number.
    if (path.section == kClubSection) {
        const auto index = static_cast<std::size_t>(path.row);
        return ClubIntroCell::cellWithTableView(table, linkIcons().at(index),
                                                linkTitles().at(index));
    }
    // Other monostate rows belong to the record section: row 0 is the score title, and any later
    // row would get a content cell, though showClub adds only one row there.
    if (path.row == 0)
        return ClubScoreCell::cellWithTableView(table);
    return ClubScoreContentCell::cellWithTableView(table);
}

double ClubDetailViewController::heightForRow(TableView&, const IndexPath& path) {
    const double width = Window::screenSize().width;
    // Matches ClubDetailCell's layout: the avatar side (w - 40) / 3 plus 10 points above and
    // below. On 375 points that is 111.67 + 20 = 131.67.
    if (path.section == kClubSection && path.row == kHeadRow)
        return (width - 40) / 3 + 20;
    if (path.section == kMemberSection)
        return (width - 60) / 5 + 50;
    return kOtherRowHeight;
}

double ClubDetailViewController::heightForFooter(TableView&, int section) {
    // Leaves a 30-point gap under the club and member sections and none under the last section.
    return section == kRecordSection ? 0 : kSectionGap;
}

void ClubDetailViewController::didSelectRow(TableView& table, const IndexPath& path) {
    if (path.section == kClubSection) {
        switch (path.row) {
        case kAddressRow:
            openAddress();
            break;
        case kContentRow: {
            auto content = makeScreen<ClubContentViewController>();
            content->setContent(recordText("content"));
            push(content);
            break;
        }
        case kTeamRow: {
            auto teams = makeScreen<ClubTeamViewController>();
            teams->setClubId(Value(m_clubId));
            push(teams);
            break;
        }
        case kCodeRow:
            openCode();
            break;
        default:
            break;
        }
    } else if (path.section == kMemberSection && memberCount(m_club) > 0) {
        // The members screen opens only when the record holds at least one member.
        auto members = makeScreen<ClubMembersViewController>();
        members->setDataArr(m_club["members"]);
        push(members);
    }
    // Reloads after every tap in the table, including taps that open nothing.
    table.reloadData();
}

void ClubDetailViewController::openAddress() {
    // A record without "lon" has no map position, so an alert shows instead of the place screen.
    if (m_club["lon"].isMissing()) {
        AlertView::create("提示", "未获得俱乐部地址", {"确定"})->show();
        return;
    }
    auto place = makeScreen<PlaceViewController>();
    place->showClub(m_club);
    push(place);
}

void ClubDetailViewController::openCode() {
    auto code = makeScreen<ClubCodeViewController>();
    code->setCodeUrl(recordText("qrcode"));
    // Uses the members array length, which is 0 when the array is absent.
    code->setCount(static_cast<int>(memberCount(m_club)));
    code->setName(recordText("name"));
    code->setAvatar(recordText("avatar"));
    push(code);
}

void ClubDetailViewController::push(const ViewControllerPtr& screen) {
    auto* navigation = navigationController();
    // Every screen opened from here hides the bottom bar; without a navigation controller, nothing
    // is pushed.
    if (!navigation)
        return;
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void ClubDetailViewController::collectionClick() {
    if (!LoginGate::check(*this))
        return;
    ClubFollow::toggle(*this, m_clubId, m_followButton);
}

void ClubDetailViewController::shareClick() {
    auto sheet = ShareCard::makeSheet();
    sheet->delegate = weakAs<ClubDetailViewController>();
    sheet->showInView(view());
}

void ClubDetailViewController::onShareButton(int index) {
    // The shared content is the record's "shareObj", and the tapped sheet button picks the scene.
    ShareCard::send(m_club["shareObj"], ShareCard::sceneForButton(index));
}

void ClubDetailViewController::sharedByWeChatWithText(const std::string& text, int sceneType) {
    WebPageShareRequest request;
    request.description = text;
    request.scene = sceneType;
    request.isText = true;
    ShareClient::shared().sendRequest(request);
}
