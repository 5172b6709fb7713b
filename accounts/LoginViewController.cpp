/*
 * Drives the sign-in screen. setUp runs on load and again on every appearance: it builds the form
 * once, refills it from the member record and restarts locating. loginBtn checks the kept account
 * and password and posts them to the login endpoint. A usable member in the answer leads to its
 * avatar download, and completeSignIn writes the whole record from member and avatar. Only after a
 * successful write does the screen pop to the root, post the last position, set the push alias and
 * connect the chat kit. A self-reference then keeps the screen alive until the friend list has
 * been fetched and stored, or until either step fails.
 */
#include "accounts/LoginViewController.h"

#include <cstdio>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ChatUserInfo.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/Utf16Text.h"
#include "accounts/AccountForm.h"
#include "accounts/AccountRequest.h"
#include "accounts/ForgetViewController.h"
#include "accounts/RegisterViewController.h"
#include "platform/chat/ImKit.h"
#include "platform/clients/PushClient.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {

constexpr std::size_t kMobileLength = 11;
// A password of exactly this length raises the wrong-password alert while typing.
constexpr std::size_t kRejectedPasswordLength = 12;
// Location updates are requested only after the device has moved this many metres.
constexpr double kDistanceFilterMetres = 100;

// A member field as the record stores it: absent or null is the empty text.
std::string memberText(const Value& member, const std::string& key) {
    // For example, a missing "city" becomes "" rather than failing the whole record.
    return AccountRequest::text(member[key]).value_or("");
}

// An id or a token: a text that is not empty, or a number.
bool isIdentifier(const Value& value) {
    // For example, "" and null are rejected, while "42" and 42 both pass.
    return (value.isString() && !value.string().empty()) || value.isNumber();
}

// A session needs whom it is for and the token that proves it.
bool isUsableMember(const Value& member) {
    return member.isDictionary() && isIdentifier(member["memberId"]) &&
           isIdentifier(member["accessToken"]);
}

std::string degrees(std::optional<double> value) {
    char text[64];
    // An absent coordinate prints as "0.000000"; a present one uses six decimals, for example
    // 116.4 gives "116.400000".
    std::snprintf(text, sizeof text, "%f", value.value_or(0));
    return text;
}

void pushHidingBottomBar(ViewController& from, const ViewControllerPtr& screen) {
    auto* navigation = from.navigationController();
    // Without a navigation controller the new screen is built and then dropped.
    if (!navigation) {
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

}  // namespace

void LoginViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setUp();
}

void LoginViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Repeating setUp on each appearance refills the number after the register or forget screens
    // write the record, and it builds a fresh location manager each time.
    setUp();
}

void LoginViewController::touchesBegan() {
    view()->endEditing(true);
}

void LoginViewController::setUp() {
    view()->setBackgroundColor(AccountForm::signInPage());
    setTitle("登录");
    configUI();
    navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
    startLocating();
}

void LoginViewController::startLocating() {
    // With location services off no manager is made, so m_lastLocation stays empty and the
    // footprint reports zeros.
    if (!LocationManager::locationServicesEnabled()) {
        AccountForm::showAlert("请打开定位服务！");
        return;
    }
    m_locationManager = LocationManager::create();
    m_locationManager->requestWhenInUseAuthorization();
    m_locationManager->desiredAccuracy = LocationManager::kAccuracyBest;
    m_locationManager->distanceFilter = kDistanceFilterMetres;
    m_locationManager->delegate = as<LoginViewController>();
    m_locationManager->startUpdatingLocation();
}

void LoginViewController::configUI() {
    // The account field is null only before the first build, so the form is built once while its
    // texts are reset on every call.
    if (!m_accountField) {
        buildForm();
    }
    // The password is never kept on the device, so only the number is prefilled.
    m_accountField->setText(AccountRecord::text("cellPhone"));
    m_passwordField->setText("");
    // The kept values are synced here because the edit handlers fire only on user edits, not on
    // setText.
    m_account = m_accountField->text();
    m_password = m_passwordField->text();
}

void LoginViewController::buildForm() {
    View& page = *view();
    const double width = Window::screenSize().width;
    // Handlers hold the screen weakly, so controls owned by its view do not keep it alive.
    std::weak_ptr<LoginViewController> weakSelf = as<LoginViewController>();

    auto logo = make<ImageView>(Rect{0, 0, 80, 80});
    logo->setCenter({width / 2, 50});
    logo->setImage(Image::named("icon"));
    logo->setCornerRadius(40);
    logo->setClipsToBounds(true);
    page.addSubview(logo);

    ViewPtr card = AccountForm::addCard(page, {10, 110, width - 20, 80});
    card->addSubview(make<ImageView>(Image::named("count")));
    // back() is the icon added on the line before, so the frame applies to it.
    card->subviews().back()->setFrame({10, 10, 20, 20});
    m_accountField =
        AccountForm::addCardField(*card, {40, 10, width - 60, 20}, "请输入账号(手机号码)");
    m_accountField->keyboardType = KeyboardType::NumberPad;
    m_accountField->addTarget(ControlEvent::EditingChanged,
                              whileAlive(weakSelf, [](LoginViewController& self) {
                                  self.countFieldChange(*self.m_accountField);
                              }));
    AccountForm::addSeparator(*card, {10, 40, width - 40, 0.3});
    card->addSubview(make<ImageView>(Image::named("lock")));
    card->subviews().back()->setFrame({10, 50, 20, 20});
    m_passwordField = AccountForm::addCardField(*card, {40, 50, width - 60, 20},
                                                "请输入密码(6-11位的字母和数字)");
    m_passwordField->setSecureTextEntry(true);
    m_passwordField->addTarget(ControlEvent::EditingChanged,
                               whileAlive(weakSelf, [](LoginViewController& self) {
                                   self.pswFieldChange(*self.m_passwordField);
                               }));

    auto forget = make<Button>(Rect{10, 200, 60, 10});
    forget->setTitle("忘记密码?");
    forget->setTitleColor(AccountForm::accent());
    forget->setBackgroundColor(Color::clear());
    forget->setTitleFont(Font::system(13));
    forget->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weakSelf, &LoginViewController::forgetPsw));
    page.addSubview(forget);

    ButtonPtr signIn = AccountForm::addWideButton(page, {10, 230, width - 20, 40}, "登录", 18,
                                                  AccountForm::accent(), 5);
    signIn->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weakSelf, &LoginViewController::loginBtn));

    auto signUp = make<Button>(Rect{0, 0, 30, 20});
    signUp->setTitle("注册");
    signUp->setTitleFont(Font::system(15));
    signUp->setCornerRadius(3);
    signUp->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weakSelf, &LoginViewController::register_));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(signUp));
}

void LoginViewController::countFieldChange(TextField& field) {
    const std::string& text = field.text();
    // Clearing the account also clears the password, both in the field and in the kept value.
    if (text.empty()) {
        m_passwordField->setText("");
        m_password.clear();
        return;
    }
    // A partial number leaves m_account at its last complete value, so loginBtn checks that value.
    if (Utf16Text::length(text) != kMobileLength) {
        return;
    }
    if (!Helper::justMobile(text)) {
        AccountForm::showAlert("请输入正确的手机号码");
    }
    m_account = text;
}

void LoginViewController::pswFieldChange(TextField& field) {
    // The typed text is kept whatever the alert says; loginBtn's password check decides whether it
    // is sent.
    m_password = field.text();
    if (Utf16Text::length(m_password) == kRejectedPasswordLength) {
        AccountForm::showAlert("请输入正确的密码!");
    }
}

void LoginViewController::register_() {
    pushHidingBottomBar(*this, makeScreen<RegisterViewController>());
}

void LoginViewController::forgetPsw() {
    pushHidingBottomBar(*this, makeScreen<ForgetViewController>());
}

void LoginViewController::loginBtn() {
    // Validates the kept values, not the current field texts.
    if (!Helper::justUserName(m_account)) {
        AccountForm::showAlert("请输入正确的账号!");
        return;
    }
    if (!Helper::justPassword(m_password)) {
        AccountForm::showAlert("请输入正确的密码!");
        return;
    }
    // The HUD is hidden either in didAnswerSignIn or in the failure handler.
    OVUtils::showHudWith(view());
    std::weak_ptr<LoginViewController> weakSelf = as<LoginViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/login"),
        Value::dictionary({{"cellphone", m_account}, {"passphrase", m_password}}), {},
        whileAlive(weakSelf, [](LoginViewController& self,
                                const Bytes& answer) { self.didAnswerSignIn(answer); }),
        whileAlive(weakSelf, [](LoginViewController& self,
                                const HttpError&) { OVUtils::hideHudWith(self.view()); }),
        as<LoginViewController>());
}

void LoginViewController::didAnswerSignIn(const Bytes& bytes) {
    OVUtils::hideHudWith(view());
    const Value answer = ResponseEnvelope::parse(bytes);
    // A refusal shows the service's own message, which closes itself after kFailureAlertSeconds.
    if (!ResponseEnvelope::isSuccess(answer)) {
        showFailure(ResponseEnvelope::msg(answer));
        return;
    }
    const Value member = answer["member"];
    // A member without an id or access token cannot start a session, so it is treated as a failed
    // sign-in.
    if (!isUsableMember(member)) {
        showFailure("登录失败");
        return;
    }
    // The screen stays alive until the record is written, even when popped meanwhile.
    auto self = as<LoginViewController>();
    ImageCache::download(
        memberText(member, "avatar"),
        [self, member](ImagePtr, const Bytes& avatar) { self->completeSignIn(member, avatar); });
}

void LoginViewController::showFailure(const std::string& message) {
    AlertViewPtr alert = AccountForm::showAlert(message);
    // The alert pointer is captured, so it stays valid for the delayed dismiss even if nothing
    // else holds it.
    dispatchAfter(kFailureAlertSeconds, [alert] { dismissAlertView(*alert); });
}

void LoginViewController::dismissAlertView(AlertView& alert) {
    // An alert the user already closed is not dismissed a second time.
    if (alert.isShowing()) {
        alert.dismissWithClickedButtonIndex(0);
    }
}

void LoginViewController::completeSignIn(const Value& member, const Bytes& avatar) {
    const Value authState = member["authState"];
    // For example, a province "A" with no city or district gives "A--".
    const std::string place = memberText(member, "province") + "-" + memberText(member, "city") +
                              "-" + memberText(member, "district");
    const bool stored = AccountRecord::writeWhole(AccountRecord::Entries{
        {"avatar", memberText(member, "avatar")},
        {"my_face", Value::data(avatar)},
        {"cellPhone", memberText(member, "cellphone")},
        {"token", memberText(member, "accessToken")},
        {"passWord", ""},
        {"memberId", memberText(member, "memberId")},
        {"isON", "ON"},
        {"name", memberText(member, "nickname")},
        {"sex", memberText(member, "gender") == "m" ? "男生" : "女生"},
        {"place", place},
        {"sign", memberText(member, "description")},
        {"realName", memberText(member, "fullname")},
        {"cardId", memberText(member, "cert_no")},
        {"qq", memberText(member, "qq")},
        {"rcToken", memberText(member, "rcToken")},
        {"ease", ""},
        {"lastAttenDate", memberText(member, "lastAttenDate")},
        {"lon", ""},
        {"lat", ""},
        {"description", memberText(member, "description")},
        {"birthday", memberText(member, "birthday")},
        {"authState", authState.isNone() ? Value("") : authState},
    });
    if (!stored) {
        // Without a record nobody is signed in: nothing may go out in the member's name.
        AccountForm::showAlert("登录失败");
        return;
    }
    // The follow-up calls read the member id and tokens from the record, so they must run after
    // the write.
    if (auto* navigation = navigationController()) {
        navigation->popToRootViewController(true);
    }
    postFootprint();
    setPushAlias();
    // loginIm takes the hold, so the popped screen lives on until the friend load finishes.
    loginIm();
}

void LoginViewController::postFootprint() {
    std::optional<double> lon;
    std::optional<double> lat;
    // Without a fix yet, both coordinates are posted as zero.
    if (m_lastLocation) {
        lon = m_lastLocation->longitude;
        lat = m_lastLocation->latitude;
    }
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions::quiet().withFormEncoding(), AppConfig::apiURL("/footprints/store"),
        Value::dictionary({{"userId", AccountRecord::text("memberId")},
                           {"lon", degrees(lon)},
                           {"lat", degrees(lat)},
                           {"accessToken", AccountRecord::text("token")}}),
        [](const Bytes&) {}, [](const HttpError&) {});
}

void LoginViewController::setPushAlias() {
    std::weak_ptr<LoginViewController> weakSelf = as<LoginViewController>();
    PushClient::shared().setAlias(
        AccountRecord::text("memberId"),
        whileAlive(weakSelf, [](LoginViewController& self, int code, const std::string& alias) {
            // No tags are passed, and the callback does nothing with its arguments.
            self.tagsAliasCallback(code, {}, alias);
        }));
}

void LoginViewController::tagsAliasCallback(int, const std::vector<std::string>&,
                                            const std::string&) {}

void LoginViewController::loginIm() {
    ImKit& kit = ImKit::shared();
    // The kit is started with the app key before connecting with the member's chat token.
    kit.start(AppConfig::imAppKey());
    // The hold is taken before connecting, so the answer still finds the screen after the pop to
    // root has released it.
    holdUntilFriendsLoaded();
    std::weak_ptr<LoginViewController> weakSelf = as<LoginViewController>();
    // The kit answers on its own thread; everything else happens on the main one.
    kit.connect(
        AccountRecord::text("rcToken"),
        [weakSelf](const std::string&) {
            dispatchMain(whileAlive(weakSelf, [](LoginViewController& self) {
                // The screen goes once the friends are stored: the source that
                // names the member and his friends outlives it.
                ImKit::shared().setUserInfoSource(ChatUserInfo::shared());
                self.loadFriendData();
            }));
        },
        [weakSelf](ImConnectError) {
            // A failed connection only releases the hold; no friend list is fetched.
            dispatchMain(whileAlive(weakSelf, &LoginViewController::releaseHold));
        });
}

void LoginViewController::loadFriendData() {
    std::weak_ptr<LoginViewController> weakSelf = as<LoginViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/friends"),
        Value::dictionary({{"userId", AccountRecord::text("memberId")},
                           {"accessToken", AccountRecord::text("token")}}),
        whileAlive(weakSelf,
                   [](LoginViewController& self, const Value& answer) {
                       // Hides any HUD still on this screen before the list is written.
                       OVUtils::hideHudWith(self.view());
                       // A list that cannot be written leaves the
                       // previous file; nobody is told.
                       static_cast<void>(FriendListFile::write(ResponseEnvelope::data(answer)));
                       self.releaseHold();
                   }),
        whileAlive(weakSelf,
                   [](LoginViewController& self, const HttpError&) { self.releaseHold(); }));
}

void LoginViewController::holdUntilFriendsLoaded() {
    // This deliberate cycle can be broken only by releaseHold.
    m_hold = as<LoginViewController>();
}

void LoginViewController::releaseHold() {
    // Moved out first: the screen may go with its last reference.
    auto hold = std::move(m_hold);
}

void LoginViewController::didUpdateLocations(LocationManager& manager,
                                             const std::vector<Location>& locations) {
    if (locations.empty()) {
        return;
    }
    // The first reported location is kept, and updating stops after one fix, so later moves are
    // not recorded.
    m_lastLocation = locations.front();
    manager.stopUpdatingLocation();
}

void LoginViewController::didChangeAuthorizationStatus(LocationManager&, AuthorizationStatus) {}
