/*
 * First step of creating a team: the badge and the name. viewDidLoad builds the step header, a
 * round badge button that opens a PhotoChoice, and a name field; the chosen JPEG bytes go to
 * m_badge and each edit of the field is copied to m_typedName. "下一步" runs JumpToNext, which
 * requires both before commitTeam posts a multipart form to "/teams/store". showAnswer pushes
 * CreatTeamSloganViewController with the new teamId on code "1", signs out on "-2" and shows a
 * notice on "2002". m_gesture is told when the step appears and when it disappears.
 */
#include "teams/CreatTeamIconViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/PhotoChoice.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/CreatTeamSloganViewController.h"
#include "teams/TeamScreenParts.h"

namespace {

constexpr double kBadgeSide = 125;

// A modal alert with a single "确定" button, unlike the passing hint that OVUtils::showHint gives.
void showNotice(const std::string& message) {
    AlertView::create("提示", message, {"确定"})->show();
}

}  // namespace

void CreatTeamIconViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Size screen = Window::screenSize();
    view()->setBackgroundColor(Color::white());
    setTitle("创建战队");
    // An empty title, so the next screen's back button shows no text.
    navigationItem().setBackBarButtonItem(BarButtonItem::withTitle("", {}));
    std::weak_ptr<CreatTeamIconViewController> weak = as<CreatTeamIconViewController>();
    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle(
        "下一步", whileAlive(weak, &CreatTeamIconViewController::JumpToNext),
        BarButtonStyle::Done));

    view()->addSubview(TeamScreenParts::stepHeader(kHeaderHeight, Color::white(), "队标和队名",
                                                   "队标和队名对您的战队相当重要呢"));
    auto band = View::create({0, kHeaderHeight, screen.width, kBadgeSide});
    band->setBackgroundColor(Color::white());
    view()->addSubview(band);
    // Centred across the band; y = 62 - 62.5 puts the middle of the 125-point button at 62, and a
    // corner radius of 62 makes it round.
    m_badgeButton = make<Button>(
        Rect{(screen.width - kBadgeSide) / 2, 62 - kBadgeSide / 2, kBadgeSide, kBadgeSide});
    m_badgeButton->setImage(Image::named("camera"));
    m_badgeButton->setCornerRadius(62);
    m_badgeButton->setClipsToBounds(true);
    m_badgeButton->addTarget(ControlEvent::TouchUpInside,
                             whileAlive(weak, &CreatTeamIconViewController::choeseCamera));
    band->addSubview(m_badgeButton);
    m_badgeLabel = make<Label>();
    // The frame is in the button's own coordinates: x = -0.5 with width 125 spans the button, and
    // y 75.5 with height 15 centres the text on y 83.
    OVUtils::labelWithLabel(m_badgeLabel, {62 - kBadgeSide / 2, 83 - 7.5, kBadgeSide, 15},
                            "上传队标", Color::hex(TeamScreenParts::kHintColor), 15, m_badgeButton);
    m_badgeLabel->setTextAlignment(TextAlignment::Center);

    m_nameField = make<TextField>(Rect{10, 291, screen.width - 20, 40});
    m_nameField->setPlaceholder("战队名称");
    m_nameField->setTextColor(Color::hex(TeamScreenParts::kHintColor));
    m_nameField->setFont(Font::system(15));
    m_nameField->setTextAlignment(TextAlignment::Center);
    m_nameField->borderStyle = TextBorderStyle::RoundedRect;
    // m_typedName stays empty-optional until the first edit, and JumpToNext rejects that like an
    // empty name.
    m_nameField->addTarget(ControlEvent::EditingChanged,
                           whileAlive(weak, [](CreatTeamIconViewController& self) {
                               self.m_typedName = self.m_nameField->text();
                           }));
    view()->addSubview(m_nameField);
}

void CreatTeamIconViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    m_gesture.stepWillAppear(*this);
}

void CreatTeamIconViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    m_gesture.stepDidDisappear();
}

void CreatTeamIconViewController::touchesBegan() {
    view()->endEditing(true);
}

void CreatTeamIconViewController::choeseCamera() {
    std::weak_ptr<CreatTeamIconViewController> weak = as<CreatTeamIconViewController>();
    // Every tap replaces the chooser kept in m_photoRoad.
    m_photoRoad =
        PhotoChoice::create(*this, whileAlive(weak, [](CreatTeamIconViewController& self,
                                                       const ImagePtr& image, const Bytes& jpeg) {
            // The bytes are kept for the upload, the picture is shown on the button, and "上传队标" is
            // cleared off it.
            self.m_badge = jpeg;
            self.m_badgeButton->setImage(image);
            self.m_badgeLabel->setText("");
        }));
    m_photoRoad->choesePhoto();
}

void CreatTeamIconViewController::JumpToNext() {
    // The badge is checked before the name, so with both missing only "请选择战队头像" shows.
    if (m_badge.empty()) {
        showNotice("请选择战队头像");
        return;
    }
    if (!m_typedName || m_typedName->empty()) {
        showNotice("请选择战队名");
        return;
    }
    commitTeam();
}

void CreatTeamIconViewController::commitTeam() {
    OVUtils::showHudWith(view());
    // The slogan sent here is the fixed kSlogan; the next step receives the teamId this request
    // returns.
    const Value parameters = Value::dictionary({{"name", *m_typedName},
                                                {"game_id", m_gameId},
                                                {"slogan", kSlogan},
                                                {"userId", AccountRecord::text("memberId")},
                                                {"accessToken", AccountRecord::text("token")}});
    auto weak = weakAs<CreatTeamIconViewController>();
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions::quiet().withFileParts([badge = m_badge](MultipartFormData& form) {
            form.appendFile(badge, "avatar", "team.jpg", "image/jpeg");
        }),
        AppConfig::apiURL("/teams/store"), parameters,
        whileAlive(weak,
                   [](CreatTeamIconViewController& self, const Bytes& answer) {
                       OVUtils::hideHudWith(self.view());
                       self.showAnswer(ResponseEnvelope::parse(answer));
                   }),
        whileAlive(weak, [](CreatTeamIconViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

void CreatTeamIconViewController::showAnswer(const Value& answer) {
    const std::string code = ResponseEnvelope::code(answer);
    if (code == "1") {
        auto slogan = makeScreen<CreatTeamSloganViewController>();
        // The team id comes from the answer's data as text.
        slogan->setTeamId(ResponseEnvelope::data(answer)["teamId"].text());
        if (auto* navigation = navigationController())
            navigation->pushViewController(slogan, true);
    } else if (code == "-2") {
        SignOut::otherDevice();
    } else if (code == "2002") {
        showNotice("创建失败，您已创建该游戏战队");
    } else {
        OVUtils::showHint("创建失败");
    }
}
