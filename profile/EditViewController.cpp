/*
 * Runs the profile editing screen as its own table's data source and delegate: an avatar row, five
 * rows of record text, and a competition card row. Avatar, gender and birthday changes are sent to
 * the service from here; each accepted answer writes the value into the stored record and rebuilds
 * the table. Nickname, place and signature open editor screens, and the card row opens the profile
 * screen. The birthday is chosen on a panel laid over the bottom of the view. Callbacks reach the
 * screen through whileAlive bindings built from weakAs.
 */
#include "profile/EditViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/MyFace.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/PhotoChoice.h"
#include "Utils/Tools/PhotoUpload.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/chat/ImKit.h"
#include "platform/foundation/DateFormat.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/AddressViewController.h"
#include "profile/EditCell.h"
#include "profile/NameEditViewController.h"
#include "profile/ProfileViewController.h"
#include "profile/SignEditViewController.h"
#include "profile/SubEditCell.h"

namespace {

// A day as four-digit year, two-digit month and two-digit day separated by dashes; used for the
// picker's start, the remembered pick and the value sent.
constexpr const char* kDayPattern = "yyyy-MM-dd";
// Record keys in section 1 row order, indexed by Row; for example, row kBirthday (2) reads
// "birthday".
const char* const kRecordKeys[] = {"name", "sex", "birthday", "place", "sign"};

// Positions of section 1's rows; the order must match m_titles[1] and kRecordKeys.
enum Row { kNickname, kGender, kBirthday, kPlace, kSignature };

// The answer of "/user/update": on "1" the record takes the value (the service
// holds it now, whether or not the screen is still there) and the rows are rebuilt;
// a refusal shows the service's message and keeps the stored value.
OVUtils::Success storeOnSuccess(const std::string& key, const std::string& value,
                                std::weak_ptr<EditViewController> screen) {
    // Key and value are captured by copy, so the callback can run after this call has returned.
    return [key, value, redraw = whileAlive(std::move(screen), &EditViewController::drawTableView)](
               const Bytes& bytes) {
        const Value answer = ResponseEnvelope::parse(bytes);
        if (!ScreenRequest::acceptedElseShowMsg(answer))
            return;
        OVUtils::setPlistWithObject(Value(value), key);
        redraw();
    };
}

}  // namespace

void EditViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setUp();
}

void EditViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Each call replaces the table rather than reloading it; drawTableView removes the old one
    // first.
    setUp();
}

void EditViewController::setUp() {
    view()->setBackgroundColor(Color::white());
    // Three sections: the avatar row (its empty title is never shown), the five record rows and
    // the card row.
    m_titles = {{""}, {"昵称", "性别", "出生日期", "所在地", "个性签名"}, {"参赛卡"}};
    setTitle("信息编辑");
    drawTableView();
    // Screens pushed from here get an empty back button title.
    navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
}

void EditViewController::drawTableView() {
    const Size screen = Window::screenSize();
    // Removing the old table first leaves one table in the view after each redraw.
    if (m_tableView)
        m_tableView->removeFromSuperview();
    m_tableView =
        make<TableView>(Rect{0, 0, screen.width, screen.height - 49}, TableViewStyle::Grouped);
    m_tableView->dataSource = weakAs<EditViewController>();
    m_tableView->delegate = weakAs<EditViewController>();
    // Under the birthday panel when that shows.
    view()->insertSubview(m_tableView, 0);
}

int EditViewController::numberOfRows(TableView&, int section) {
    // Out-of-range sections report no rows instead of indexing past m_titles.
    if (section < 0 || section >= static_cast<int>(m_titles.size()))
        return 0;
    return static_cast<int>(m_titles[section].size());
}

TableViewCellPtr EditViewController::cellForRow(TableView& table, const IndexPath& path) {
    // Section 0 shows the MyFace image; section 1 shows each row's record text by kRecordKeys; any
    // other section is the card row with no value.
    if (path.section == 0)
        return SubEditCell::cellWithTableView(table, MyFace::image());
    if (path.section == 1)
        return EditCell::cellWithTableView(table, m_titles[1][path.row],
                                           AccountRecord::text(kRecordKeys[path.row]));
    return EditCell::cellWithTableView(table, m_titles[2][0], std::nullopt);
}

double EditViewController::heightForRow(TableView&, const IndexPath& path) {
    // The avatar row is 60 points tall; all others are 44.
    return path.section == 0 ? 60 : 44;
}

void EditViewController::push(const ViewControllerPtr& screen) {
    // Without a navigation stack the push is dropped.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void EditViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    if (path.section == 0) {
        choosePhoto();
        return;
    }
    if (path.section == 2) {
        // The card row opens the profile screen.
        push(makeScreen<ProfileViewController>());
        return;
    }
    switch (path.row) {
        case kNickname: {
            auto editor = makeScreen<NameEditViewController>();
            // The editor starts from the last name it handed back, or empty before any; m_name is
            // never read from the record.
            editor->setNameText(m_name.value_or(""));
            push(editor);
            // Set after the push; the block only remembers the edited text for the next time the
            // editor opens.
            editor->setBlock(whileAlive(
                weakAs<EditViewController>(),
                [](EditViewController& self, const std::string& text) { self.m_name = text; }));
            break;
        }
        case kGender:
            chooseSex();
            break;
        case kBirthday:
            showDatePanel();
            break;
        case kPlace: {
            auto address = makeScreen<AddressViewController>();
            // The address screen gets a handle to this screen from weakAs instead of a block.
            address->setEditVC(weakAs<EditViewController>());
            push(address);
            break;
        }
        case kSignature: {
            auto editor = makeScreen<SignEditViewController>();
            // Like the nickname: starts from the last signature handed back, or empty.
            editor->setSignText(m_sign.value_or(""));
            push(editor);
            editor->setSignBlock(whileAlive(
                weakAs<EditViewController>(),
                [](EditViewController& self, const std::string& text) { self.m_sign = text; }));
            break;
        }
        default:
            break;
    }
}

// Avatar

std::shared_ptr<AlertView> EditViewController::photoAlert() const {
    // Null until choosePhoto has made a PhotoChoice.
    return m_photoRoad ? m_photoRoad->photoAlert() : nullptr;
}

void EditViewController::choosePhoto() {
    // Each tap replaces the previous PhotoChoice; holding it here keeps it alive while the choice
    // runs. Only the JPEG bytes are used, not the image.
    m_photoRoad =
        PhotoChoice::create(*this, whileAlive(weakAs<EditViewController>(),
                                              [](EditViewController& self, const ImagePtr&,
                                                 const Bytes& jpeg) { self.uploadAvatar(jpeg); }));
    m_photoRoad->choesePhoto();
}

void EditViewController::uploadAvatar(const Bytes& jpeg) {
    auto rebuild =
        whileAlive(weakAs<EditViewController>(), [](EditViewController& self) { self.setUp(); });
    // The JPEG goes up as avatar.jpg with the member parameters; the answer Value is not examined,
    // so any call of this handler is treated as success.
    PhotoUpload::send("/user/uploadAvatar", AccountRecord::memberParameters(), "avatar.jpg", jpeg,
                      [jpeg, rebuild](const Value&) {
                          // The service holds the new avatar: keep it even when the
                          // screen is gone by now.
                          OVUtils::setPlistWithObject(Value::data(jpeg), "my_face");
                          rebuild();
                          // The chat kit gets the member's id, name and avatar as the record holds
                          // them, so its current user and cached profile follow the change.
                          const ImUserInfo user{AccountRecord::text("memberId"),
                                                AccountRecord::text("name"),
                                                AccountRecord::text("avatar")};
                          ImKit::shared().setCurrentUser(user);
                          ImKit::shared().refreshUserInfoCache(user, user.userId);
                      });
}

// Gender

void EditViewController::chooseSex() {
    // Index 0 cancels; 1 and 2 carry the gender to send.
    m_sexAlert = AlertView::create("性别选择", "", {"取消", "男生", "女生"});
    m_sexAlert->cancelButtonIndex = 0;
    m_sexAlert->handler =
        whileAlive(weakAs<EditViewController>(), [](EditViewController& self, int index) {
            if (index == 1)
                self.sendSex("男生");
            else if (index == 2)
                self.sendSex("女生");
        });
    m_sexAlert->show();
}

void EditViewController::sendSex(const std::string& sex) {
    // m_sex is set before the request, whatever the answer.
    m_sex = sex;
    // The service gets "m" for 男生 and "f" otherwise, while the record keeps the Chinese word under
    // "sex".
    OVUtils::postDataWithUrl(AppConfig::apiURL("/user/update"),
                             AccountRecord::memberParameters(
                                 {{"field", "gender"}, {"value", sex == "男生" ? "m" : "f"}}),
                             {}, storeOnSuccess("sex", sex, weakAs<EditViewController>()), {});
}

// Birthday

void EditViewController::showDatePanel() {
    // Opening again replaces the panel instead of stacking a second one.
    if (m_dateView)
        m_dateView->removeFromSuperview();
    const double width = Window::screenSize().width;
    // At the bottom of the screen's own view, which begins under the bar.
    m_dateView =
        View::create({0, view()->bounds().size.height - kDatePanelHeight, width, kDatePanelHeight});
    m_dateView->setBackgroundColor(Color::white());

    auto weak = weakAs<EditViewController>();
    auto cancel = make<Button>();
    OVUtils::buttonWithBtn(cancel, {10, 5, 40, 20}, 0, Color::lightGray(), 13, m_dateView, "取消");
    cancel->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &EditViewController::cancelTouch));
    auto done = make<Button>();
    OVUtils::buttonWithBtn(done, {width - 50, 5, 40, 20}, 0, Color::lightGray(), 13, m_dateView,
                           "完成");
    done->addTarget(ControlEvent::TouchUpInside,
                    whileAlive(weak, &EditViewController::compteleTouch));

    // One time zone, the device's, for the wheel and the day sent, so the day sent
    // is the day shown. The wheel starts at the day picked before, else today.
    m_datePicker = make<DatePicker>(Rect{0, 30, width, 200});
    m_datePicker->setDatePickerMode(DatePickerMode::Date);
    m_datePicker->setBackgroundColor(Color::white());
    // Days after now cannot be picked.
    m_datePicker->setMaximumDate(DateFormat::now());
    if (const auto picked = DateFormat::parse(m_selectDate, kDayPattern))
        m_datePicker->setDate(*picked);
    m_datePicker->addTarget(ControlEvent::ValueChanged,
                            whileAlive(weak, &EditViewController::datePickerValueChanged));
    m_dateView->addSubview(m_datePicker);
    view()->addSubview(m_dateView);
}

void EditViewController::datePickerValueChanged() {
    // Every turn of the wheel updates m_selectDate, so even a cancelled panel reopens at the last
    // day turned to.
    if (m_datePicker)
        m_selectDate = DateFormat::format(m_datePicker->date(), kDayPattern);
}

void EditViewController::cancelTouch() {
    if (m_dateView)
        m_dateView->removeFromSuperview();
    // Clearing both makes compteleTouch after a cancel do nothing.
    m_dateView = nullptr;
    m_datePicker = nullptr;
}

void EditViewController::compteleTouch() {
    if (!m_datePicker)
        return;
    // The day is read before cancelTouch releases the picker.
    const std::string day = DateFormat::format(m_datePicker->date(), kDayPattern);
    m_selectDate = day;
    cancelTouch();
    sendBirthday(day);
}

void EditViewController::sendBirthday(const std::string& day) {
    // On acceptance, storeOnSuccess writes the day under "birthday".
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/user/update"),
        AccountRecord::memberParameters({{"field", "birthday"}, {"value", day}}), {},
        storeOnSuccess("birthday", day, weakAs<EditViewController>()), {});
}
