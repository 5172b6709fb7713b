/*
 * Shows one join request and lets the team side refuse or accept it. When the view loads it
 * fetches the request by its id under the team-requests path, builds a model from the answer's
 * "data", and lays out fixed boxes: the applicant, the request text and date, the points, the
 * requested position, then the decision buttons. refuseToApply and acceptToApply both go through
 * handle, which posts to the same path's "/handle" item and differs only by the operation word and
 * the two hint texts. TeamMessageHandle::finishHandling turns the outcome into what the screen
 * does next.
 */
#include "teams/JoinDetailViewController.h"

#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "Utils/Tools/UIViewGeometry.h"
#include "platform/ui/Window.h"
#include "teams/TeamMessageHandle.h"
#include "teams/TeamMessagePage.h"

namespace {
const Color kText = Color::rgb(32, 32, 32);
const Color kFigure = Color::hex(0xFF6600);
// Shared by the fetch, which appends the request id as an item, and by handle, which appends
// "/handle".
constexpr const char* kPath = "/me/teamRequests";
}  // namespace

void JoinDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("申请信息");
    view()->setBackgroundColor(Color::hex(0xF8F8F8));
    // The only load: the layout is built once, from the answer's callback, so the page stays empty
    // until the request returns.
    fetchApplyInfo();
}

void JoinDetailViewController::fetchApplyInfo() {
    ScreenRequest::get<JoinDetailViewController>(
        *this, TeamMessageHandle::itemPath(kPath, m_requestId),
        TeamMessageHandle::memberParameters(),
        [](JoinDetailViewController& self, const Value& answer) {
            // Any earlier model is replaced before configUI runs, and configUI returns at once
            // while m_model is null.
            self.m_model = ApplyDetailIInfoModel::fromDictionary(answer["data"]);
            self.configUI();
        });
}

std::string JoinDetailViewController::memberLine(const Value& member) {
    // Any gender text but exactly "f", an empty or missing one included, gives "男". Example:
    // gender "f", age 23, province "四川" gives "女 23岁 四川".
    const std::string gender = member["gender"].text() == "f" ? "女" : "男";
    return gender + " " + member["age"].text() + "岁 " + member["province"].text();
}

void JoinDetailViewController::configUI() {
    if (!m_model)
        return;
    // Boxes sit at fixed y offsets from the top of the view; the width comes from the screen, not
    // from the view.
    const double width = Window::screenSize().width;
    const ViewPtr page = view();
    const Value member = m_model->member;

    // Applicant box from y 16 to 86; the nickname and the member line start at x 70, right of the
    // 50-wide avatar at x 10.
    auto applicant = TeamMessagePage::addWhiteBox(page, {0, 16, width, 70});
    TeamMessagePage::addImage(applicant, {10, 10, 50, 50}, member["avatarUrl"].text());
    auto nickname = MyUtil::createLabelByString_andByFont_andByHeight(
        member["nickname"].text(), Font::system(20), 22, {70, 11}, TextAlignment::Left);
    nickname->setTextColor(Color::black());
    applicant->addSubview(nickname);
    // Its y is the nickname label's bottom plus 5, so it moves if the nickname's height changes.
    auto line = MyUtil::createLabelByString_andByFont_andByHeight(
        memberLine(member), Font::system(16), 16, {70, nickname->frame().maxY() + 5},
        TextAlignment::Left);
    line->setTextColor(Color::hex(0x555555));
    applicant->addSubview(line);
    TeamMessagePage::addRightArrow(applicant, {width - 20, 35});
    // One-point separator at y 86, right under the 70-high applicant box; the request box then
    // starts at 87.
    page->addSubview(UIViewGeometry::createLine({0, 86, width, 1}, Color::hex(0xAAAAAA)));

    auto request = TeamMessagePage::addWhiteBox(page, {0, 87, width, 70});
    // The team name is shown in quotes, on the left half of the box.
    TeamMessagePage::addLabel(request, {10, 5, width / 2, 35},
                              "申请加入\"" + m_model->team["teamName"].text() + "\"", 17, kText);
    // The right half, less a 20 margin, holds the date, right-aligned so it ends near the screen
    // edge.
    auto date = TeamMessagePage::addLabel(request, {10 + width / 2, 5, width / 2 - 20, 35},
                                          m_model->requestDate.text(), 14, Color::black());
    date->setTextAlignment(TextAlignment::Right);
    TeamMessagePage::addLabel(request, {10, 35, width, 35}, m_model->requestBody.text(), 16, kText);
    page->addSubview(UIViewGeometry::createLine({0, 156, width, 1}, Color::hex(0xDDDDDD)));

    // After a 10-point gap below the separator at 156, two 45-high rows at 167 and 222 show a
    // caption in a 50-wide label and the value beside it in kFigure.
    auto points = TeamMessagePage::addWhiteBox(page, {0, 167, width, 45});
    TeamMessagePage::addLabel(points, {10, 0, 50, 45}, "积分", 17, Color::black());
    TeamMessagePage::addLabel(points, {60, 0, width - 100, 45}, member["points"].text() + "分", 17,
                              kFigure);
    auto option = TeamMessagePage::addWhiteBox(page, {0, 222, width, 45});
    TeamMessagePage::addLabel(option, {10, 0, 50, 45}, "位置", 17, Color::black());
    TeamMessagePage::addLabel(option, {60, 0, width - 100, 45}, m_model->requestOption.text(), 17,
                              kFigure);

    // The buttons start at y 287, 20 below the position row that ends at 267.
    TeamMessagePage::addDecisionButtons(page, 287, as<JoinDetailViewController>());
}

void JoinDetailViewController::refuseToApply() {
    // Refusing and accepting share handle; only the operation word and hint texts differ.
    handle("refuse", "已拒绝", "失败");
}

void JoinDetailViewController::acceptToApply() {
    handle("accept", "已同意", "同意加入战队失败");
}

void JoinDetailViewController::handle(const std::string& op, const std::string& doneText,
                                      const std::string& failedText) {
    // The texts are captured by value because the callback runs after handle has returned.
    ScreenRequest::post<JoinDetailViewController>(
        *this, kPath + std::string("/handle"),
        TeamMessageHandle::handleParameters("requestId", m_requestId, op),
        [doneText, failedText](JoinDetailViewController& self, const Value& answer) {
            // Success is judged from the answer's envelope alone; finishHandling gets the text for
            // either outcome.
            TeamMessageHandle::finishHandling(self, ResponseEnvelope::isSuccess(answer), doneText,
                                              failedText);
        });
}
