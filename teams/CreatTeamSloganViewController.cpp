/*
 * Builds the last team-creation step as a header and three white rows, each with an edit button
 * that pushes its own editor screen whose callback writes back into this screen. The slogan editor
 * sets the slogan label, the member picker fills m_memberList and redraws the avatar strip through
 * creatHeader, and the club chooser stores the club's image URL and name and redraws through
 * showClub. "完成" only pops to the root, while back asks for confirmation and then destroys the
 * team on the service. Every callback is bound through a weak reference to this screen.
 */
#include "teams/CreatTeamSloganViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/SelectMembersViewController.h"
#include "teams/TeamJoinClubViewController.h"
#include "teams/TeamScreenParts.h"
#include "teams/TeamSloganViewController.h"

namespace {

// Index of "确定" in the alert's button list {"取消", "确定"}; any other index leaves the team alone.
constexpr int kConfirmButton = 1;
// A 40-point avatar plus a 5-point gap before the next one.
constexpr double kAvatarStep = 45;
const Color kPageColor = Color::hex(0xF8F8F8);

// Makes a 14-point label in the hint colour and adds it to the given parent.
LabelPtr hintLabel(const Rect& frame, const std::string& text, const ViewPtr& parent) {
    auto label = make<Label>();
    OVUtils::labelWithLabel(label, frame, text, Color::hex(TeamScreenParts::kHintColor), 14,
                            parent);
    return label;
}

}  // namespace

void CreatTeamSloganViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const double width = Window::screenSize().width;
    view()->setBackgroundColor(kPageColor);
    setTitle("创建战队");
    auto weak = weakAs<CreatTeamSloganViewController>();
    navigationItem().setLeftBarButtonItem(
        TeamScreenParts::backButton(whileAlive(weak, &CreatTeamSloganViewController::backAction)));
    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle(
        "完成", whileAlive(weak, &CreatTeamSloganViewController::JumpToNext),
        BarButtonStyle::Done));

    view()->addSubview(TeamScreenParts::stepHeader(kHeaderHeight, kPageColor, "口号和队友",
                                                   "设置一个战队口号,招募更多的队友吧!"));
    // Rows stack with 20-point gaps: the slogan row starts at the 116-point header's bottom, the
    // member row at 116 + 80 + 20 = 216, and the club row at 216 + 91.5 + 20 = 327.5.
    auto sloganRow = addRow(116, 80, "team_icon1", "战队口号",
                            &CreatTeamSloganViewController::changeSlogonTitle);
    m_sloganLabel = hintLabel({10, 35, width - 20, 35}, kPlaceholderSlogan, sloganRow);
    m_sloganLabel->setNumberOfLines(2);
    m_memberRow =
        addRow(216, 91.5, "team_icon2", "战队成员", &CreatTeamSloganViewController::changeMember);
    m_clubRow =
        addRow(327.5, 80, "team_icon3", "所属俱乐部", &CreatTeamSloganViewController::changeClub);
    // Called once here so the club row shows its hint before any club is chosen.
    showClub();
}

void CreatTeamSloganViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    m_gesture.stepWillAppear(*this);
}

void CreatTeamSloganViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    m_gesture.stepDidDisappear();
}

// Adds a full-width white row at y with the icon and title on its left and a "修改" button with an
// arrow on its right. The button calls the given member function on this screen, and the row is
// returned so callers can add content to it.
ViewPtr CreatTeamSloganViewController::addRow(double y, double height, const std::string& icon,
                                              const std::string& title,
                                              void (CreatTeamSloganViewController::*edit)()) {
    const double width = Window::screenSize().width;
    auto row = View::create({0, y, width, height});
    row->setBackgroundColor(Color::white());
    view()->addSubview(row);
    OVUtils::imageView(make<ImageView>(), {10, 10, 20, 20}, Image::named(icon), 0, row);
    auto titleLabel = make<Label>();
    OVUtils::labelWithLabel(titleLabel, {40, 10, width / 2, 22.5}, title,
                            Color::hex(TeamScreenParts::kTextColor), 15, row);

    auto editButton = make<Button>(Rect{width - 53, 10, 43, 20});
    auto editLabel = make<Label>();
    OVUtils::labelWithLabel(editLabel, {0, 0, 25, 20}, "修改",
                            Color::hex(TeamScreenParts::kHintColor), 12, editButton);
    OVUtils::imageView(make<ImageView>(), {25, 2, 10, 16}, Image::named("right"), 0, editButton);
    editButton->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<CreatTeamSloganViewController>(), edit));
    row->addSubview(editButton);
    return row;
}

// The chosen slogan only reaches the label; no member keeps it.
void CreatTeamSloganViewController::changeSlogonTitle() {
    auto editor = makeScreen<TeamSloganViewController>();
    editor->setTeamId(m_teamId);
    editor->setPlaceText(kPlaceholderSlogan);
    editor->setSloganBlock(
        whileAlive(weakAs<CreatTeamSloganViewController>(),
                   [](CreatTeamSloganViewController& self, const std::string& slogan) {
                       self.m_sloganLabel->setText(slogan);
                   }));
    if (auto* navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void CreatTeamSloganViewController::changeMember() {
    // The list is emptied before the picker opens, and the callback appends the friends array as a
    // single element, so creatHeader reads the friends from index 0.
    m_memberList = Value::array();
    auto picker = makeScreen<SelectMembersViewController>();
    picker->setTeamId(m_teamId);
    picker->setGroupBlock(
        whileAlive(weakAs<CreatTeamSloganViewController>(),
                   [](CreatTeamSloganViewController& self, const Value& friends, const Value&) {
                       self.m_memberList.append(friends);
                       self.creatHeader();
                   }));
    if (auto* navigation = navigationController())
        navigation->pushViewController(picker, true);
}

void CreatTeamSloganViewController::creatHeader() {
    const double width = Window::screenSize().width;
    // The old strip is dropped and a fresh one is built, so avatars from an earlier pick never
    // linger.
    if (m_avatarStrip)
        m_avatarStrip->removeFromSuperview();
    m_avatarStrip = make<ScrollView>(Rect{0, 40, width, 40});
    m_avatarStrip->setBackgroundColor(Color::white());
    m_avatarStrip->setAlwaysBounceHorizontal(true);
    const Value friends = m_memberList.empty() ? Value::array() : m_memberList[0];
    const auto items = friends.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Avatar i starts at 10 + 45·i: with three friends they sit at 10, 55 and 100.
        auto avatar = make<ImageView>(Rect{10 + kAvatarStep * static_cast<double>(i), 0, 40, 40});
        avatar->setCornerRadius(20);
        avatar->setClipsToBounds(true);
        ImageCache::setImage(avatar, items[i]["avatarUrl"].text(), Image::named("icon"));
        m_avatarStrip->addSubview(avatar);
    }
    // Room for the last avatar and the margin before the first.
    m_avatarStrip->setContentSize({10 + kAvatarStep * static_cast<double>(items.size()), 40});
    m_memberRow->addSubview(m_avatarStrip);
}

void CreatTeamSloganViewController::changeClub() {
    auto chooser = makeScreen<TeamJoinClubViewController>();
    chooser->setTeamId(Value(m_teamId));
    chooser->setClubBlock(whileAlive(weakAs<CreatTeamSloganViewController>(),
                                     [](CreatTeamSloganViewController& self,
                                        const std::string& imageUrl, const std::string& name) {
                                         self.m_clubAvatar = imageUrl;
                                         self.m_clubName = name;
                                         self.showClub();
                                     }));
    if (auto* navigation = navigationController())
        navigation->pushViewController(chooser, true);
}

void CreatTeamSloganViewController::showClub() {
    const double width = Window::screenSize().width;
    if (m_clubContent)
        m_clubContent->removeFromSuperview();
    m_clubContent = View::create({0, 0, width, 80});
    // The content takes no touches, and because it is inserted at index 0 it sits under the row's
    // icon, title and edit button, which stay tappable.
    m_clubContent->setUserInteractionEnabled(false);
    m_clubRow->insertSubview(m_clubContent, 0);
    // Without a club name only the invitation hint is shown; an avatar URL on its own shows
    // nothing.
    if (m_clubName.empty()) {
        hintLabel({10, 51, width - 20, 19}, "带着您的战队加入俱乐部吧!", m_clubContent);
        return;
    }
    auto avatar = make<ImageView>(Rect{10, 35, 40, 40});
    ImageCache::setImage(avatar, m_clubAvatar, Image::named("icon"));
    m_clubContent->addSubview(avatar);
    hintLabel({60, 45, width - 70, 19}, m_clubName, m_clubContent);
}

void CreatTeamSloganViewController::JumpToNext() {
    // Pops without animation and sends no request, so the team stays as it is on the service.
    if (auto* navigation = navigationController())
        navigation->popToRootViewController(false);
    OVUtils::showHint("创建成功!");
}

void CreatTeamSloganViewController::backAction() {
    auto alert = AlertView::create("提示", "放弃创建战队", {"取消", "确定"});
    alert->handler = whileAlive(weakAs<CreatTeamSloganViewController>(),
                                [](CreatTeamSloganViewController& self, int index) {
                                    // Cancelling closes the alert and keeps both the screen and
                                    // the team.
                                    if (index != kConfirmButton)
                                        return;
                                    if (auto* navigation = self.navigationController())
                                        navigation->popToRootViewController(true);
                                    // Runs after the pop; destroyTeam needs nothing but m_teamId.
                                    self.destroyTeam();
                                });
    alert->show();
}

void CreatTeamSloganViewController::destroyTeam() {
    // The step has left the stack: the answer is shown whatever screen is on top.
    const Value parameters = AccountRecord::memberParameters({{"teamId", m_teamId}});
    // Success shows the answer's "msg", and a failed request is dropped silently; neither callback
    // touches the screen.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/teams/destroy"), parameters, {},
        [](const Bytes& bytes) {
            OVUtils::showHint(ResponseEnvelope::msg(ResponseEnvelope::parse(bytes)));
        },
        [](const HttpError&) {});
}
