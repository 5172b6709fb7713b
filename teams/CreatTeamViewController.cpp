/*
 * Drives one form that both creates and edits a team; a set team id switches it to edit mode,
 * which changes the request path, loads the team and retitles the page. buildForm lays out the
 * badge button, three labelled inputs and a bottom button. The badge comes from PhotoChoice and
 * the game from a pushed game list, and commit posts every field with the badge as a multipart
 * file. showAnswer then signs out, opens the members screen or just shows the message, depending
 * on the answer's code.
 */
#include "teams/CreatTeamViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/PhotoChoice.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/SignOut.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamAddGameViewController.h"
#include "teams/TeamMembersViewController.h"

namespace {

constexpr double kBadgeSide = 100;
constexpr double kRowHeight = 20;
constexpr double kFieldX = 75;
constexpr double kBottomHeight = 50;
const Color kBottomColor = Color::hex(0x1E1E1E);
const Color kLineColor = Color::rgb(230, 230, 230);

}  // namespace

void CreatTeamViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white());
    setTitle("创建战队");
    navigationItem().setLeftBarButtonItem(BarButtonItem::withImage(
        "back",
        whileAlive(weakAs<CreatTeamViewController>(), &CreatTeamViewController::popToRoot)));
    // The request is sent before buildForm runs; showTeam applies its answer to the fields that
    // buildForm creates.
    if (isEditing()) {
        m_path = "/teams/update";
        loadTeam();
        setTitle("修改战队信息");
    }
    buildForm();
}

void CreatTeamViewController::buildForm() {
    const Size screen = Window::screenSize();
    auto self = weakAs<CreatTeamViewController>();

    m_badgeButton = make<Button>(Rect{0, 0, kBadgeSide, kBadgeSide});
    m_badgeButton->setCenter({screen.width / 2, 80});
    m_badgeButton->setImage(Image::named("addTeamIcon"));
    m_badgeButton->setCornerRadius(5);
    m_badgeButton->setClipsToBounds(true);
    m_badgeButton->addTarget(ControlEvent::TouchUpInside,
                             whileAlive(self, &CreatTeamViewController::choeseBadge));
    view()->addSubview(m_badgeButton);

    // Labels sit 50 points apart at y 200, 250 and 300, and the two rules at 235 and 285 fall
    // between them.
    const char* titles[] = {"战队名称:", "游戏名称:", "战队口号:"};
    for (int row = 0; row < 3; ++row) {
        auto label = make<Label>(Rect{15, 200.0 + 50 * row, 60, kRowHeight});
        label->setText(titles[row]);
        label->setFont(Font::system(13));
        view()->addSubview(label);
    }
    for (const double y : {235.0, 285.0}) {
        auto line = View::create({15, y, screen.width - 30, 0.5});
        line->setBackgroundColor(kLineColor);
        view()->addSubview(line);
    }

    // Fields start at x 75 and leave a 15-point right margin: 75 + (width − 90) = width − 15.
    const double fieldWidth = screen.width - 90;
    m_nameField = make<TextField>(Rect{kFieldX, 200, fieldWidth, kRowHeight});
    m_nameField->setPlaceholder(kNamePlaceholder);
    m_nameField->setFont(Font::system(13));
    m_nameField->clearButtonMode = ClearButtonMode::WhileEditing;
    view()->addSubview(m_nameField);

    m_gameField = make<TextField>(Rect{kFieldX, 250, fieldWidth, kRowHeight});
    m_gameField->setPlaceholder(kGamePlaceholder);
    m_gameField->setFont(Font::system(13));
    // As delegate this screen refuses keyboard focus for the game field, so a tap on it only
    // reaches gameFieldTouched.
    m_gameField->delegate = weakAs<CreatTeamViewController>();
    m_gameField->addTapHandler(whileAlive(self, &CreatTeamViewController::gameFieldTouched));
    view()->addSubview(m_gameField);

    m_sloganView = make<TextView>(Rect{kFieldX, 295, fieldWidth, 50});
    m_sloganView->setFont(Font::system(13));
    view()->addSubview(m_sloganView);

    m_commitButton =
        make<Button>(Rect{0, screen.height - 64 - kBottomHeight, screen.width, kBottomHeight});
    m_commitButton->setBackgroundColor(kBottomColor);
    m_commitButton->setTitle(isEditing() ? "完成" : "创建");
    m_commitButton->setTitleColor(Color::white());
    m_commitButton->setTitleFont(Font::system(15));
    m_commitButton->addTarget(ControlEvent::TouchUpInside,
                              whileAlive(self, &CreatTeamViewController::commit));
    view()->addSubview(m_commitButton);
}

bool CreatTeamViewController::textFieldShouldBeginEditing(TextField& field) {
    return &field != m_gameField.get();
}

void CreatTeamViewController::gameFieldTouched() {
    // The game is fixed once a team exists; in that mode commit sends teamId instead of game_id.
    if (isEditing()) {
        OVUtils::showHint("游戏不可修改!");
        return;
    }
    auto games = makeScreen<TeamAddGameViewController>();
    games->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(games, true);
}

void CreatTeamViewController::choeseBadge() {
    auto self = weakAs<CreatTeamViewController>();
    // Each tap makes a new PhotoChoice; keeping it in m_photoRoad holds it alive while the photo
    // is picked and replaces any earlier one.
    m_photoRoad =
        PhotoChoice::create(*this, whileAlive(self, [](CreatTeamViewController& screen,
                                                       const ImagePtr& image, const Bytes& jpeg) {
            screen.m_badge = jpeg;
            screen.m_badgeButton->setImage(image);
        }));
    m_photoRoad->choesePhoto();
}

void CreatTeamViewController::loadTeam() {
    // The id is escaped as one path segment, and no failure handler is given.
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/teams/" + HttpRequestManager::pathSegment(m_teamId.text())), Value(),
        whileAlive(
            weakAs<CreatTeamViewController>(),
            [](CreatTeamViewController& self, const Value& answer) { self.showTeam(answer); }),
        nullptr);
}

void CreatTeamViewController::showTeam(const Value& answer) {
    // A failed answer leaves the form as built, with its placeholders.
    if (!ResponseEnvelope::isSuccess(answer))
        return;
    const Value team = ResponseEnvelope::data(answer);
    m_nameField->setText(team["teamName"].text());
    m_gameField->setText(team["teamGameName"].text());
    m_sloganView->setText(team["teamSlogan"].text());
    ImageCache::setButtonImage(m_badgeButton, team["teamAvatar"].text(), ControlState::Normal,
                               Image::named("no-picture"));
}

void CreatTeamViewController::commit() {
    OVUtils::showHudWith(view());
    Value fields = Value::dictionary({{"name", m_nameField->text()}});
    // Editing identifies the team by teamId; creating names its game by game_id instead.
    if (isEditing())
        fields.set("teamId", m_teamId.text());
    else
        fields.set("game_id", m_gameId);
    fields.set("slogan", m_sloganView->text());
    fields.set("userId", AccountRecord::text("memberId"));
    fields.set("accessToken", AccountRecord::text("token"));

    auto self = weakAs<CreatTeamViewController>();
    // The badge is captured by copy, so the request carries the bytes as they are at this moment.
    OVUtils::postDataWithUrl(
        OVUtils::RequestOptions::quiet().withFileParts([badge = m_badge](MultipartFormData& form) {
            // Without a chosen badge the team keeps the one it has.
            if (!badge.empty())
                form.appendFile(badge, "avatar", "team.jpg", "image/jpeg");
        }),
        AppConfig::apiURL(m_path), fields,
        whileAlive(self,
                   [](CreatTeamViewController& screen, const Bytes& answer) {
                       OVUtils::hideHudWith(screen.view());
                       screen.showAnswer(ResponseEnvelope::parse(answer));
                   }),
        whileAlive(self, [](CreatTeamViewController& screen, const HttpError&) {
            OVUtils::hideHudWith(screen.view());
            // After a failed request an edit returns to the root, while a new team's form stays
            // open for another try.
            if (screen.isEditing())
                screen.popToRoot();
        }));
}

void CreatTeamViewController::showAnswer(const Value& answer) {
    const std::string code = ResponseEnvelope::code(answer);
    // Code "-2" signs out through SignOut::otherDevice and shows no message.
    if (code == "-2") {
        SignOut::otherDevice();
        return;
    }
    // Code "1" opens the members of the team whose teamId is in the answer's data; the message
    // below is still shown.
    if (code == "1") {
        auto members = makeScreen<TeamMembersViewController>();
        members->setTeamId(Value(ResponseEnvelope::data(answer)["teamId"].text()));
        members->setHidesBottomBarWhenPushed(true);
        if (auto* navigation = navigationController())
            navigation->pushViewController(members, true);
    }
    // Any non-empty "msg" is shown, whatever the code, unless it is "-2".
    if (const std::string message = ResponseEnvelope::msg(answer); !message.empty())
        OVUtils::showHint(message);
}

void CreatTeamViewController::popToRoot() {
    if (auto* navigation = navigationController())
        navigation->popToRootViewController(true);
}
