/*
 * Shows one team invitation and lets the member refuse or accept it. Each viewWillAppear fetches
 * the invitation by m_invitationId, stores the parsed model, and rebuilds the page in configUI.
 * The page holds, in order: the member box, a line, the invitation row with its date, the team box
 * with a scrolling member strip, and the decision buttons. Refuse and accept both post the id and
 * an op to the list path plus "/handle". TeamMessageHandle::finishHandling then reports "成功" or
 * "失败".
 */
#include "teams/TeamApplyDetailViewController.h"

#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "platform/ui/Window.h"
#include "teams/TeamMessageHandle.h"
#include "teams/TeamMessagePage.h"

namespace {
// The item fetch and the "/handle" post are both built from this one path.
constexpr const char* kPath = "/me/teamInvitations";
// The invitation row ends at 87 + 45 = 132, which leaves a 10-point gap above the team box.
constexpr double kTeamBoxTop = 142;
constexpr double kMemberSide = 45;
// Portraits are 45 wide and start 55 apart, so 10 points separate neighbours.
constexpr double kMemberPitch = 55;
constexpr double kMemberLeft = 20;
}  // namespace

void TeamApplyDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("战队邀请消息");
    view()->setBackgroundColor(Color::hex(0xF8F8F8));
}

void TeamApplyDetailViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    fetchTeamApplyInfo();
}

void TeamApplyDetailViewController::fetchTeamApplyInfo() {
    ScreenRequest::get<TeamApplyDetailViewController>(
        *this, TeamMessageHandle::itemPath(kPath, m_invitationId),
        TeamMessageHandle::memberParameters(),
        [](TeamApplyDetailViewController& self, const Value& answer) {
            // The new model replaces any earlier one, so each appearance shows fresh data.
            self.m_model = TeamApplyDetailModel::fromDictionary(answer["data"]);
            self.configUI();
        });
}

void TeamApplyDetailViewController::configUI() {
    // Nothing is drawn until a load has set the model.
    if (!m_model)
        return;
    // The old page is removed first so repeated appearances don't stack pages.
    if (m_page)
        m_page->removeFromSuperview();
    const Size screen = Window::screenSize();
    m_page = std::make_shared<View>(Rect{0, 0, screen.width, screen.height});
    view()->addSubview(m_page);
    addMemberBox(screen.width);
    // The line sits directly under the member box, at 16 + 70 = 86.
    m_page->addSubview(UIViewGeometry::createLine({0, 86, screen.width, 1}, Color::hex(0xAAAAAA)));

    auto invitation = TeamMessagePage::addWhiteBox(m_page, {0, 87, screen.width, 45});
    TeamMessagePage::addLabel(invitation, {10, 0, screen.width, 44},
                              "邀请你加入\"" + m_model->team["teamName"].text() + "\"战队", 17,
                              Color::black());
    // The date label overlaps the right 200 points of the invitation title and is centred in them.
    auto date = TeamMessagePage::addLabel(invitation, {screen.width - 200, 0, 200, 44},
                                          m_model->inviteDate.text(), 14, Color::lightGray());
    date->setTextAlignment(TextAlignment::Center);

    addTeamBox(screen.width);
    // The buttons at y 340 sit below the team box, which ends at 142 + 170 = 312.
    TeamMessagePage::addDecisionButtons(m_page, 340, as<TeamApplyDetailViewController>());
}

void TeamApplyDetailViewController::addMemberBox(double width) {
    const Value member = m_model->member;
    auto box = TeamMessagePage::addWhiteBox(m_page, {0, 16, width, 70});
    TeamMessagePage::addImage(box, {10, 10, 50, 50}, member["avatarUrl"].text());
    auto nickname = MyUtil::createLabelByString_andByFont_andByHeight(
        member["nickname"].text(), Font::system(18), 16, {70, 16}, TextAlignment::Left);
    nickname->setTextColor(Color::black());
    box->addSubview(nickname);
    // Each item becomes a 20-point image, with images 25 apart starting at x 70. Three items span
    // 70 to 140.
    const Value items = ResponseEnvelope::arrayOf(member["items"]);
    // The items row starts 5 points under the nickname label's bottom edge.
    const double itemsTop = nickname->frame().maxY() + 5;
    for (std::size_t i = 0; i < items.size(); ++i) {
        TeamMessagePage::addImage(box, {70 + 25.0 * static_cast<double>(i), itemsTop, 20, 20},
                                  items[i].text());
    }
    TeamMessagePage::addRightArrow(box, {width - 20, 35});
}

void TeamApplyDetailViewController::addTeamBox(double width) {
    const Value team = m_model->team;
    const Color grey = Color::lightGray();
    auto box = TeamMessagePage::addWhiteBox(m_page, {0, kTeamBoxTop, width, 170});
    TeamMessagePage::addImage(box, {10, 10, 80, 80}, team["avatarUrl"].text());
    auto name = MyUtil::createLabelByString_andByFont_andByHeight(
        team["teamName"].text(), Font::system(20), 35, {100, 10}, TextAlignment::Left);
    name->setTextColor(Color::black());
    box->addSubview(name);
    TeamMessagePage::addLabel(box, {100, 45, width - 100, 25}, "我能,我想,我精彩!", 17, grey);

    auto winRateIcon = std::make_shared<ImageView>(Rect{100, 70, 45, 20});
    winRateIcon->setImage(Image::named("player_shenglv"));
    box->addSubview(winRateIcon);
    TeamMessagePage::addLabel(box, {150, 70, 45, 20}, team["winRate"].text(), 16, grey);
    auto pointsIcon = std::make_shared<ImageView>(Rect{205, 70, 45, 20});
    pointsIcon->setImage(Image::named("player_jifen(1)"));
    box->addSubview(pointsIcon);
    TeamMessagePage::addLabel(box, {255, 70, 45, 20}, team["points"].text(), 16, grey);

    // The strip fills the box below its 100-point header area, 170 − 100 = 70 high.
    m_strip = std::make_shared<ScrollView>(Rect{0, 100, width, 70});
    m_strip->setBackgroundColor(Color::white());
    const Value members = ResponseEnvelope::arrayOf(team["members"]);
    for (std::size_t i = 0; i < members.size(); ++i) {
        auto portrait = TeamMessagePage::addImage(
            m_strip,
            {kMemberLeft + kMemberPitch * static_cast<double>(i), 10, kMemberSide, kMemberSide},
            members[i].text());
        portrait->setCornerRadius(22);
        portrait->setClipsToBounds(true);
    }
    // Up to the last portrait in full.
    const double stripWidth =
        members.empty()
            ? 0
            : kMemberLeft + kMemberPitch * static_cast<double>(members.size() - 1) + kMemberSide;
    // With three members the content is 20 + 55 × 2 + 45 = 175 wide. The strip scrolls only when
    // this exceeds the screen width, and with no members the width is 0.
    m_strip->setContentSize({stripWidth, 70});
    box->addSubview(m_strip);
    TeamMessagePage::addRightArrow(box, {width - 20, 85 - 20});
}

void TeamApplyDetailViewController::refuseToApply() {
    handle("refuse");
}

void TeamApplyDetailViewController::acceptToApply() {
    handle("accept");
}

// Both buttons end here. op is "refuse" or "accept" and is sent with the invitation id.
void TeamApplyDetailViewController::handle(const std::string& op) {
    ScreenRequest::post<TeamApplyDetailViewController>(
        *this, kPath + std::string("/handle"),
        TeamMessageHandle::handleParameters("invitationId", m_invitationId, op),
        [](TeamApplyDetailViewController& self, const Value& answer) {
            TeamMessageHandle::finishHandling(self, ResponseEnvelope::isSuccess(answer), "成功",
                                              "失败");
        });
}
