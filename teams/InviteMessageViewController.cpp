#include "teams/InviteMessageViewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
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
    const double buttonWidth = (width - 30) / 2;
    std::weak_ptr<InviteMessageViewController> weak = as<InviteMessageViewController>();
    const auto addButton = [&](double centreX, const std::string& title, const std::string& op,
                               const Color& titleColor, const Color& background) {
        auto button = std::make_shared<Button>(Rect{centreX - buttonWidth / 2, 0, buttonWidth, 45});
        button->setTitle(title);
        button->setTitleColor(titleColor);
        button->setBackgroundColor(background);
        button->setCornerRadius(5);
        button->addTarget(ControlEvent::TouchUpInside, [weak, op] {
            if (auto self = weak.lock())
                self->acceptOrRefuse(op);
        });
        bar->addSubview(button);
    };
    addButton(width / 4, "拒绝", "refuse", kAccent, Color::white());
    addButton(width * 3 / 4, "同意", "accept", Color::white(), kAccent);
}

void InviteMessageViewController::loadDataWithisRemove(bool) {
    std::weak_ptr<InviteMessageViewController> weak = as<InviteMessageViewController>();
    OVUtils::sendNetWorkWithUrl(
        TeamMessageHandle::itemURL(kPath, Value(requestId)), TeamMessageHandle::memberParameters(),
        [weak](const Value& answer) {
            auto self = weak.lock();
            if (!self || !self->m_picture)
                return;
            ImageCache::setImage(self->m_picture, self->imgUrl, Image::named("icon"));
            self->m_nickname->setText(answer["data"]["memberNickname"].text());
        },
        [](const HttpError&) {});
}

void InviteMessageViewController::acceptOrRefuse(const std::string& op) {
    Value parameters = TeamMessageHandle::memberParameters();
    parameters.set("requestId", requestId);
    parameters.set("op", op);
    std::weak_ptr<InviteMessageViewController> weak = as<InviteMessageViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL(std::string(kPath) + "/handle"), parameters, nullptr,
        [weak](const Bytes& bytes) {
            auto self = weak.lock();
            if (!self)
                return;
            const Value answer = ResponseEnvelope::parse(bytes);
            if (ResponseEnvelope::isSuccess(answer)) {
                if (auto* navigation = self->navigationController())
                    navigation->popViewController(true);
            }
            OVUtils::showHint(ResponseEnvelope::msg(answer));
        },
        [](const HttpError&) {});
}
