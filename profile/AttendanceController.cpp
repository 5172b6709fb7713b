/*
 * Daily check-in screen: a header picture with the check-in button and the member's avatar, above
 * a table of check-ins loaded from "/attendences". The button's state comes from comparing the
 * stored "lastAttenDate" with today; a successful post to "/attends" locks the button, stores
 * today and loads the list again. An empty list shows a no-data picture, added once and removed
 * when rows arrive, and tapping a row opens that member's player detail.
 */
#include "profile/AttendanceController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/NoDataImageView.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/foundation/DateFormat.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/AttendanceCell.h"
#include "profile/ProfileColors.h"
#include "social/PlayerDetailViewController.h"

namespace {

// The button's background once the day is checked in.
Color doneColor() {
    return Color::rgb(255, 143, 19);
}

}  // namespace

void AttendanceController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("我要签到");
    view()->setBackgroundColor(Color::white());
    configUI();
    loadDataWithisRemove(false);
}

// The same "yyyy-MM-dd" form that a successful check-in stores, so isToday matches it.
std::string AttendanceController::today() {
    return DateFormat::format(DateFormat::now(), "yyyy-MM-dd");
}

// Keeps what comes before the first space: "2015-01-01 08:00:00" becomes "2015-01-01", a text
// without a space is kept whole, and an empty text never counts as today.
bool AttendanceController::isToday(const std::string& lastAttenDate) {
    // A day with a time counts by its day.
    const std::string day = lastAttenDate.substr(0, lastAttenDate.find(' '));
    return !day.empty() && day == today();
}

void AttendanceController::configUI() {
    const Size screen = Window::screenSize();
    const double width = screen.width;
    // The header is half as tall as it is wide; for a width of 375 it is 187.5 high, the button is
    // centered at y 125 and the avatar at y 187.5, on the header's bottom edge.
    m_header = make<ImageView>(Rect{0, 0, width, width / 2});
    m_header->setImage(Image::named("background"));
    view()->addSubview(m_header);

    m_button = make<Button>(Rect{0, 0, 100, 40});
    m_button->setCenter({width / 2, width / 3});
    m_button->setCornerRadius(5);
    m_button->setClipsToBounds(true);
    m_button->addTarget(ControlEvent::TouchUpInside,
                        whileAlive(weakAs<AttendanceController>(), [](AttendanceController& self) {
                            self.clickAttendanceWithButton(*self.m_button);
                        }));
    m_header->addSubview(m_button);
    // Needs m_button and m_header, so it runs after both are created.
    isAttendance();

    auto avatar = make<ImageView>(Rect{0, 0, 60, 60});
    avatar->setCenter({width / 2, width / 2});
    avatar->setCornerRadius(30);
    avatar->setClipsToBounds(true);
    avatar->setImage(Image::fromBytes(AccountRecord::value("my_face").bytes()));
    m_header->addSubview(avatar);

    // The table starts 30 points below the header; on a 375 by 667 screen it starts at y 217.5 and
    // is 667 − 187.5 − 74 = 405.5 high.
    m_tableView = make<TableView>(Rect{0, width / 2 + 30, width, screen.height - width / 2 - 74});
    m_tableView->setRowHeight(120);
    m_tableView->setTableFooterView(View::create());
    auto heading = make<Label>(Rect{0, 0, width, 30});
    heading->setText("     签到列表:");
    heading->setFont(Font::system(15));
    m_tableView->setTableHeaderView(heading);
    m_tableView->dataSource = as<AttendanceController>();
    m_tableView->delegate = as<AttendanceController>();
    view()->addSubview(m_tableView);
}

// Turning off the header's interaction also blocks the button, which is its subview; that is what
// stops taps once the day is checked in.
void AttendanceController::isAttendance() {
    if (isToday(AccountRecord::text("lastAttenDate"))) {
        showDone();
        return;
    }
    m_button->setTitle("我要签到");
    m_button->setBackgroundColor(ProfileColors::accent());
    m_header->setUserInteractionEnabled(true);
}

void AttendanceController::showDone() {
    m_button->setTitle("已签到");
    m_button->setBackgroundColor(doneColor());
    m_header->setUserInteractionEnabled(false);
}

void AttendanceController::removeEmptyPicture() {
    if (!m_empty)
        return;
    m_empty->removeFromSuperview();
    m_empty.reset();
}

// Records are cleared before the request, so the table has no rows until the answer; a transport
// error reloads that empty table with no message.
void AttendanceController::loadDataWithisRemove(bool) {
    OVUtils::showHudWith(m_tableView);
    m_records.clear();
    auto weak = weakAs<AttendanceController>();
    OVUtils::sendNetWorkWithUrl(AppConfig::apiURL("/attendences"),
                                AccountRecord::memberParameters(),
                                whileAlive(weak,
                                           [](AttendanceController& self, const Value& answer) {
                                               OVUtils::hideHudWith(self.m_tableView);
                                               self.showList(answer);
                                           }),
                                whileAlive(weak, [](AttendanceController& self, const HttpError&) {
                                    OVUtils::hideHudWith(self.m_tableView);
                                    self.m_tableView->reloadData();
                                }));
}

void AttendanceController::showList(const Value& answer) {
    // Keys are registered before every mapping, not just the first.
    AttendanceModel::registerKeys();
    m_records = AssignToObject::customModelsOf<AttendanceModel>(
        AttendanceModel::kClassName, ResponseEnvelope::arrayOf(answer["data"]));
    m_tableView->reloadData();
    if (!m_records.empty()) {
        removeEmptyPicture();
        return;
    }
    // The no-data picture is added only when none is showing, so repeated empty loads don't stack
    // it; it is centered at half the width and at a height equal to the width.
    if (!m_empty) {
        const double width = Window::screenSize().width;
        m_empty =
            NoDataImageView::add(view(), "icon_club", {width / 2, width}, ContentMode::ScaleToFill);
    }
}

void AttendanceController::clickAttendanceWithButton(Button&) {
    auto weak = weakAs<AttendanceController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/attends"), AccountRecord::memberParameters(), {},
        whileAlive(weak,
                   [](AttendanceController& self, const Bytes& bytes) {
                       // On a rejected check-in the server's message is shown if there is one, and
                       // the button stays as it was; transport errors are ignored.
                       const Value answer = ResponseEnvelope::parse(bytes);
                       // Only an accepted check-in closes the day.
                       if (!ResponseEnvelope::isSuccess(answer)) {
                           if (const std::string msg = ResponseEnvelope::msg(answer); !msg.empty())
                               OVUtils::showHint(msg);
                           return;
                       }
                       // Today is stored so isAttendance keeps the button locked on later visits,
                       // then the list is fetched again.
                       self.removeEmptyPicture();
                       self.showDone();
                       OVUtils::setPlistWithObject(Value(today()), "lastAttenDate");
                       self.loadDataWithisRemove(false);
                   }),
        [](const HttpError&) {});
}

int AttendanceController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_records.size());
}

TableViewCellPtr AttendanceController::cellForRow(TableView& table, const IndexPath& path) {
    // A dequeued cell of another type is replaced by a new AttendanceCell; at throws when the row
    // is outside m_records.
    auto cell = std::dynamic_pointer_cast<AttendanceCell>(
        table.dequeueReusableCell(AttendanceCell::kReuseIdentifier));
    if (!cell)
        cell = make<AttendanceCell>();
    cell->setSelectionStyleNone(true);
    cell->setModel(m_records.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void AttendanceController::didSelectRow(TableView& table, const IndexPath& path) {
    // Rows outside m_records are ignored; the member id is read first, then the table is reloaded
    // and the member's detail screen pushed.
    if (path.row < 0 || path.row >= static_cast<int>(m_records.size()))
        return;
    const std::string memberId = m_records[static_cast<std::size_t>(path.row)]->memberId.text();
    table.reloadData();
    auto player = makeScreen<PlayerDetailViewController>();
    player->setMember(memberId);
    if (auto* navigation = navigationController())
        navigation->pushViewController(player, true);
}
