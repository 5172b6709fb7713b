/*
 * Shows one team request and sends the member's decision on it. viewDidLoad builds a fixed layout,
 * then fetches the request by its id under kPath and fills the labels from the answer's "data".
 * Each of the two buttons stores "accept" or "refuse" in m_handle and posts it to the handle path.
 * The requester's picture comes from the URL set before the push, not from the answer.
 */
#include "social/AppMessDetailViewController.h"

#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/TeamMessageHandle.h"

namespace {
// The accent colour fills the accept button and colours the value labels and the refuse button's
// title.
const Color kAccent = Color::rgb(234, 97, 32);
const Color kText = Color::rgb(32, 32, 32);
constexpr const char* kPath = "/teamRequests";

// Returns the new view so labels and rows can be nested inside it.
ViewPtr addBox(const ViewPtr& parent, const Rect& frame, const Color& colour) {
    auto box = std::make_shared<View>(frame);
    box->setBackgroundColor(colour);
    parent->addSubview(box);
    return box;
}

LabelPtr addLabel(const ViewPtr& parent, const Rect& frame, const std::string& text,
                  const Color& colour, double fontSize) {
    auto label = std::make_shared<Label>();
    OVUtils::labelWithLabel(label, frame, text, colour, fontSize, parent);
    return label;
}

// A white row with its caption and an accent-coloured value label.
LabelPtr addValueRow(const ViewPtr& parent, double y, const std::string& caption) {
    const double width = Window::screenSize().width;
    auto row = addBox(parent, {0, y, width, 45}, Color::white());
    addLabel(row, {10, 0, 30, 45}, caption, kText, 15);
    // The caption spans x 10–40 and the value spans x 60 to 10 points short of the right edge.
    // Both take the row's full 45-point height.
    return addLabel(row, {60, 0, width - 70, 45}, "", kAccent, 14);
}
}  // namespace

void AppMessDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(248, 248, 248));
    creatUI();
    loadDataWithisRemove(false);
}

void AppMessDetailViewController::creatUI() {
    const double width = Window::screenSize().width;
    const ViewPtr page = view();

    // The layout is absolute. The header spans 16–156, the value rows start at 175 and 230, the
    // body at 285 and the buttons at 355, each 45 tall, with the grey page background showing in
    // the gaps.
    auto header = addBox(page, {0, 16, width, 140}, Color::white());
    imgV = std::make_shared<ImageView>();
    OVUtils::imageView(imgV, {10, 10, 50, 50}, Image::named("icon"), 0, header);
    nickname = addLabel(header, {70, 10, width - 80, 25}, "昵称", kText, 17);
    // The date under the name, as wide as the name: read at its own size.
    timeLabel = addLabel(header, {70, 38, width - 80, 20}, "", Color::rgb(102, 102, 102), 14);
    // A 0.3-point divider at y 70 sits at the top of the title area that starts at the same y.
    header->addSubview(UIViewGeometry::createLine({10, 70, width - 20, 0.3}, Color::lightGray()));
    titleLabel = addLabel(header, {10, 70, width - 20, 70}, "", kText, 15);
    // Zero lines lets the title wrap over its 70-point area; the body below is capped at two
    // lines.
    titleLabel->setNumberOfLines(0);

    // The answer carries no points: the row keeps its caption only.
    addValueRow(page, 175, "积分");
    goodLabel = addValueRow(page, 230, "位置");
    auto body = addBox(page, {0, 285, width, 45}, Color::white());
    contentLabel = addLabel(body, {10, 0, width - 20, 45}, "", kText, 14);
    contentLabel->setNumberOfLines(2);

    auto buttons = addBox(page, {0, 355, width, 45}, Color::clear());
    // On a 375-wide screen, each button is (375 − 30) / 2 = 172.5 wide. Centred at 93.75 and
    // 281.25, they span 7.5–180 and 195–367.5, leaving a 15-point gap between them.
    const double buttonWidth = (width - 30) / 2;
    struct Choice {
        const char* title;
        double centreX;
        bool filled;
        // A member-function pointer lets one loop wire both buttons; whileAlive calls it on this
        // screen through a weak reference.
        void (AppMessDetailViewController::*action)();
    };
    for (const Choice& choice :
         {Choice{"拒绝", width / 4, false, &AppMessDetailViewController::refuseBtn},
          Choice{"同意", width * 3 / 4, true, &AppMessDetailViewController::acceptBtn}}) {
        auto button =
            std::make_shared<Button>(Rect{choice.centreX - buttonWidth / 2, 0, buttonWidth, 45});
        button->setCornerRadius(5);
        button->setClipsToBounds(true);
        button->setTitle(choice.title);
        button->setBackgroundColor(choice.filled ? kAccent : Color::white());
        button->setTitleColor(choice.filled ? Color::white() : kAccent);
        button->addTarget(ControlEvent::TouchUpInside,
                          whileAlive(weakAs<AppMessDetailViewController>(), choice.action));
        buttons->addSubview(button);
    }
}

void AppMessDetailViewController::loadDataWithisRemove(bool) {
    ScreenRequest::get<AppMessDetailViewController>(
        *this, TeamMessageHandle::itemPath(kPath, m_requestId),
        TeamMessageHandle::memberParameters(),
        [](AppMessDetailViewController& self, const Value& answer) { self.show(answer["data"]); });
}

void AppMessDetailViewController::show(const Value& data) {
    // The picture uses imgUrl set before the push; every text comes from the request's data.
    ImageCache::setImage(imgV, m_imgUrl);
    nickname->setText(data["memberNickname"].text());
    goodLabel->setText(data["requestOption"].text());
    timeLabel->setText(data["requestDate"].text());
    contentLabel->setText(data["requestBody"].text());
    titleLabel->setText(data["requestTitle"].text());
}

void AppMessDetailViewController::acceptBtn() {
    m_handle = "accept";
    acceptOrRefuse();
}

void AppMessDetailViewController::refuseBtn() {
    m_handle = "refuse";
    acceptOrRefuse();
}

void AppMessDetailViewController::acceptOrRefuse() {
    // The request id is sent under "requestId" together with the stored decision. The answer is
    // passed to closeWhenAccepted, which decides whether this screen closes.
    ScreenRequest::post<AppMessDetailViewController>(
        *this, std::string(kPath) + "/handle",
        TeamMessageHandle::handleParameters("requestId", m_requestId, m_handle),
        [](AppMessDetailViewController& self, const Value& answer) {
            ScreenRequest::closeWhenAccepted(self, answer);
        });
}
