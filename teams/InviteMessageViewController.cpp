/*
 * Builds a fixed invitation page: a white box with a picture, nickname, time and text, the
 * joined-team cell, and a bar with "拒绝" and "同意" buttons. loadDataWithisRemove fetches the request
 * by requestId and fills in the picture and nickname. Each button posts its op to the handle path
 * through acceptOrRefuse.
 */
#include "teams/InviteMessageViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ScreenRequest.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/JoinedTeamCell.h"
#include "teams/TeamMessageHandle.h"
#include "teams/TeamMessagePage.h"

namespace {
const Color kAccent = Color::hex(0xEA6120);
constexpr const char* kPath = "/teamRequests";
}  // namespace

void InviteMessageViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const double width = Window::screenSize().width;
    view()->setBackgroundColor(Color::hex(0xF8F8F8));

    auto box = TeamMessagePage::addWhiteBox(view(), {0, 16, width, 115});
    m_picture = std::make_shared<ImageView>(Rect{10, 10, 50, 50});
    m_picture->setImage(Image::named("icon"));
    box->addSubview(m_picture);
    m_nickname =
        TeamMessagePage::addLabel(box, {70, 10, width - 140, 20}, "熊猫", 17, Color::black());
    TeamMessagePage::addLabel(box, {width - 60, 10, 50, 20}, "5:00", 14, Color::hex(0x666666));
    auto rule = std::make_shared<View>(Rect{0, 70, width, 0.3});
    rule->setBackgroundColor(Color::lightGray());
    box->addSubview(rule);
    auto invitation = TeamMessagePage::addLabel(box, {10, 75, width - 20, 35}, "邀请你加入>>战队",
                                                15, Color::black());
    invitation->setNumberOfLines(0);

    auto team = std::make_shared<JoinedTeamCell>();
    team->setFrame({0, 140, width, 150});
    team->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    view()->addSubview(team);

    auto bar = std::make_shared<View>(Rect{0, 315, width, 45});
    bar->setBackgroundColor(Color::clear());
    view()->addSubview(bar);
    // Two buttons centred on width/4 and 3·width/4 split the width: on a 320-point screen each is
    // 145 wide, leaving 7.5 at both edges and 15 between them.
    const double buttonWidth = (width - 30) / 2;
    auto weak = weakAs<InviteMessageViewController>();
    // The reference captures are used only while viewDidLoad runs; op is copied into the target so
    // it outlives this lambda.
    const auto addButton = [&](double centreX, const std::string& title, const std::string& op,
                               const Color& titleColor, const Color& background) {
        auto button = std::make_shared<Button>(Rect{centreX - buttonWidth / 2, 0, buttonWidth, 45});
        button->setTitle(title);
        button->setTitleColor(titleColor);
        button->setBackgroundColor(background);
        button->setCornerRadius(5);
        button->addTarget(
            ControlEvent::TouchUpInside,
            whileAlive(weak, [op](InviteMessageViewController& self) { self.acceptOrRefuse(op); }));
        bar->addSubview(button);
    };
    addButton(width / 4, "拒绝", "refuse", kAccent, Color::white());
    addButton(width * 3 / 4, "同意", "accept", Color::white(), kAccent);
}

// The flag is not used; the request is built from requestId alone.
void InviteMessageViewController::loadDataWithisRemove(bool) {
    ScreenRequest::get<InviteMessageViewController>(
        *this, TeamMessageHandle::itemPath(kPath, Value(requestId)),
        TeamMessageHandle::memberParameters(),
        [](InviteMessageViewController& self, const Value& answer) {
            // Without a loaded page there is nothing to fill.
            if (!self.m_picture)
                return;
            // The picture comes from the imgUrl set on the screen, not from the answer.
            ImageCache::setImage(self.m_picture, self.imgUrl, Image::named("icon"));
            self.m_nickname->setText(answer["data"]["memberNickname"].text());
        },
        {}, ScreenRequest::withoutSpinner());
}

void InviteMessageViewController::acceptOrRefuse(const std::string& op) {
    ScreenRequest::post<InviteMessageViewController>(
        *this, std::string(kPath) + "/handle",
        TeamMessageHandle::handleParameters("requestId", Value(requestId), op),
        [](InviteMessageViewController& self, const Value& answer) {
            ScreenRequest::closeWhenAccepted(self, answer);
        },
        {}, ScreenRequest::withoutSpinner());
}
