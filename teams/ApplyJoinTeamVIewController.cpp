/*
 * Lists the join requests to the member's teams and lets the member accept them. Each appearance
 * passes LoginGate, then fetchApplyInfo asks for page m_page, replaces m_applyJoinArray from
 * "data"/"requests", and createTableView builds a new table. Every request is its own section with
 * a single row, and requestAt guards the section index for cell building, selection and "同意". A
 * tap on a card opens JoinDetailViewController for its requestId, and agree finds the tapped
 * button's row before calling TeamMessageHandle::acceptFromList.
 */
#include "teams/ApplyJoinTeamVIewController.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AssignToObject.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/JoinDetailViewController.h"
#include "teams/TeamMessageHandle.h"
#include "teams/TeamMessagePage.h"

namespace {
const Color kText = Color::rgb(32, 32, 32);
constexpr const char* kHandlePath = "/me/teamRequests/handle";
}  // namespace

void ApplyJoinTeamVIewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Registers the model keys before any answer arrives, since the loader converts "requests" to
    // ApplyJoinModel by class name.
    ApplyJoinModel::registerKeys();
    setTitle("战队申请");
    view()->setBackgroundColor(Color::white());
    m_page = 1;
}

void ApplyJoinTeamVIewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // A notification may open the list at any time: nothing is asked signed out.
    if (!LoginGate::check(*this))
        return;
    fetchApplyInfo();
}

void ApplyJoinTeamVIewController::fetchApplyInfo() {
    OVUtils::showHudWith(view());
    Value parameters = TeamMessageHandle::memberParameters();
    parameters.set("page", m_page);
    std::weak_ptr<ApplyJoinTeamVIewController> weak = as<ApplyJoinTeamVIewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/me/teamRequests"), parameters,
        whileAlive(weak,
                   [](ApplyJoinTeamVIewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       // The list is replaced, not appended to; a missing "requests" value is
                       // handed on as is.
                       self.m_applyJoinArray = AssignToObject::customModelsOf<ApplyJoinModel>(
                           ApplyJoinModel::kClassName, answer["data"]["requests"]);
                       // The table is rebuilt after every successful load, including one with no
                       // requests, which shows zero sections.
                       self.createTableView();
                   }),
        whileAlive(weak, [](ApplyJoinTeamVIewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

void ApplyJoinTeamVIewController::createTableView() {
    // Without this, each appearance would stack a new table over the old one.
    if (m_tableView)
        m_tableView->removeFromSuperview();
    const Size screen = Window::screenSize();
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height},
                                              TableViewStyle::Grouped);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->dataSource = as<ApplyJoinTeamVIewController>();
    m_tableView->delegate = as<ApplyJoinTeamVIewController>();
    view()->addSubview(m_tableView);
}

// Returns nullptr for a section outside the list, e.g. section 3 when there are 3 requests; the
// pointer is only good until the next load replaces the vector.
const ApplyJoinModelPtr* ApplyJoinTeamVIewController::requestAt(int section) const {
    if (section < 0 || section >= static_cast<int>(m_applyJoinArray.size()))
        return nullptr;
    return &m_applyJoinArray[static_cast<std::size_t>(section)];
}

int ApplyJoinTeamVIewController::numberOfSections(TableView&) {
    return static_cast<int>(m_applyJoinArray.size());
}

int ApplyJoinTeamVIewController::numberOfRows(TableView&, int) {
    return 1;
}

double ApplyJoinTeamVIewController::heightForHeader(TableView&, int) {
    // A near-zero header, so the cards are set apart mainly by the 10-point footer.
    return 0.03;
}

double ApplyJoinTeamVIewController::heightForFooter(TableView&, int) {
    return 10;
}

TableViewCellPtr ApplyJoinTeamVIewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = table.dequeueReusableCell(kReuseIdentifier);
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, kReuseIdentifier);
    cell->setSelectionStyleNone(true);
    creatCell(cell, path);
    return cell;
}

void ApplyJoinTeamVIewController::creatCell(const TableViewCellPtr& cell, const IndexPath& index) {
    const ApplyJoinModelPtr* request = requestAt(index.section);
    if (!request)
        return;
    auto content = cell->contentView();
    // A reused card shows only its own request.
    while (!content->subviews().empty())
        content->subviews().back()->removeFromSuperview();
    const double width = Window::screenSize().width;
    TeamMessagePage::addImage(content, {10, 10, 70, 70}, (*request)->thumbnailUrl.text());
    TeamMessagePage::addLabel(content, {90, 20, width - 100, 20}, (*request)->requestTitle.text(),
                              17, kText);
    // Ends 54 points earlier than the title, leaving space for the 55-wide button that starts at
    // width - 60.
    TeamMessagePage::addLabel(content, {90, 50, width - 144, 20},
                              "申请加入 " + (*request)->teamName.text() + " 战队", 14, kText);
    std::weak_ptr<ApplyJoinTeamVIewController> weak = as<ApplyJoinTeamVIewController>();
    // The callback receives the button, not a captured row: cells are reused, so the row is found
    // when the button is tapped.
    TeamMessageHandle::addAgreeButton(
        content, {width - 60, 30, 55, 30},
        whileAlive(weak, [](ApplyJoinTeamVIewController& self, const ButtonPtr& button) {
            self.agree(button);
        }));
}

void ApplyJoinTeamVIewController::didSelectRow(TableView&, const IndexPath& path) {
    const ApplyJoinModelPtr* request = requestAt(path.section);
    if (!request)
        return;
    auto detail = std::make_shared<JoinDetailViewController>();
    detail->setRequestId((*request)->requestId);
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}

void ApplyJoinTeamVIewController::agree(const ButtonPtr& button) {
    if (!m_tableView || !button)
        return;
    // Maps the button back to its row; no row means the tap is dropped.
    const auto path = TeamMessageHandle::rowOfView(*m_tableView, *button);
    const ApplyJoinModelPtr* request = path ? requestAt(path->section) : nullptr;
    if (!request)
        return;
    TeamMessageHandle::acceptFromList(as<ApplyJoinTeamVIewController>(), kHandlePath, "requestId",
                                      (*request)->requestId);
}
