/*
 * Runs the 选择赛点 screen: one load of the event's arenas fills a table with one section per arena,
 * one card row each, spaced by 10-point headers. A tap either confirms and signs the chosen team
 * up at that arena, or opens the arena's detail screen, depending on the screen just below this
 * one on the navigation stack. Each arena is kept twice at the same index: raw in m_rawArenas for
 * the detail screen, and as a model in m_arenas for the cells and the sign-up.
 */
#include "events/ChoeseClubViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/ChoeseClubCell.h"
#include "events/MatchDeltailViewController.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {
const Color kPageGrey = Color::rgb(248, 248, 248);
constexpr double kNavigationBarHeight = 64;
// A 170-point row leaves 10 points under the 160-point card.
constexpr double kRowHeight = 170;
// Class name checked against the screen right below this one to choose team mode.
constexpr const char* kTeamChoiceClass = "ChoeseTeamViewController";
}  // namespace

void ChoeseClubViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(kPageGrey);
    creatUI();
    loadDataWithisRemove(false);
    setTitle("选择赛点");
}

void ChoeseClubViewController::creatUI() {
    const Size screen = Window::screenSize();
    m_tableView =
        std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - kNavigationBarHeight});
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundColor(kPageGrey);
    m_tableView->setTableFooterView(std::make_shared<View>());
    // The table holds the controller only weakly, as both data source and delegate.
    std::weak_ptr<ChoeseClubViewController> weak = as<ChoeseClubViewController>();
    m_tableView->dataSource = weak;
    m_tableView->delegate = weak;
    view()->addSubview(m_tableView);
}

void ChoeseClubViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    // Both callbacks hide this spinner, on success and on failure.
    OVUtils::showHudWith(view());
    std::weak_ptr<ChoeseClubViewController> weak = as<ChoeseClubViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/events/" + HttpRequestManager::pathSegment(m_eventId) + "/arenas"),
        Value::dictionary(),
        whileAlive(weak,
                   [](ChoeseClubViewController& self, const Value& answer) {
                       OVUtils::hideHudWith(self.view());
                       const Value arenas =
                           ResponseEnvelope::arrayOf(ResponseEnvelope::data(answer));
                       // Items that are not dictionaries are skipped for both lists together, so
                       // m_rawArenas and m_arenas keep matching indexes.
                       for (const Value& arena : arenas.items()) {
                           if (!arena.isDictionary())
                               continue;
                           self.m_rawArenas.push_back(arena);
                           self.m_arenas.push_back(ChoeseClubModel::fromDictionary(arena));
                       }
                       self.m_tableView->reloadData();
                   }),
        whileAlive(weak, [](ChoeseClubViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

// Each arena is its own section so the 10-point headers space the cards apart; the row index
// inside a section is always 0.
int ChoeseClubViewController::numberOfSections(TableView&) {
    return static_cast<int>(m_arenas.size());
}

int ChoeseClubViewController::numberOfRows(TableView&, int) {
    return 1;
}

TableViewCellPtr ChoeseClubViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ChoeseClubCell>(
        table.dequeueReusableCell(ChoeseClubCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ChoeseClubCell>();
    // The arena is picked by section, not by row.
    cell->setModel(m_arenas.at(static_cast<std::size_t>(path.section)));
    return cell;
}

double ChoeseClubViewController::heightForHeader(TableView&, int) {
    return 10;
}

bool ChoeseClubViewController::isTeamMode() const {
    // Team mode holds when the controller second from the top is the team choice. For example, a
    // stack of [home, ChoeseTeamViewController, this] gives size 3, index 1, so team mode. With no
    // navigation controller or a one-screen stack it is off.
    auto* navigation = navigationController();
    if (!navigation)
        return false;
    const auto& stack = navigation->viewControllers();
    if (stack.size() < 2)
        return false;
    return stack[stack.size() - 2]->className() == kTeamChoiceClass;
}

void ChoeseClubViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // Deselecting before the range check leaves no highlight even on an ignored tap.
    table.deselectRow(path, true);
    if (path.section < 0 || path.section >= static_cast<int>(m_arenas.size()))
        return;
    const auto index = static_cast<std::size_t>(path.section);
    // The mode is worked out at each tap, not stored.
    if (isTeamMode())
        confirmArena(index);
    else
        openArena(index);
}

void ChoeseClubViewController::confirmArena(std::size_t index) {
    auto alert = AlertView::create("选择赛点", "确定在此赛点报名赛事", {"返回", "确定"});
    // Button 0 (返回) cancels; only button 1 (确定) goes on to the sign-up.
    alert->cancelButtonIndex = 0;
    std::weak_ptr<ChoeseClubViewController> weak = as<ChoeseClubViewController>();
    alert->handler = whileAlive(weak, [index](ChoeseClubViewController& self, int button) {
        if (button == 1)
            self.signUpAtArena(index);
    });
    alert->show();
}

void ChoeseClubViewController::openArena(std::size_t index) {
    auto detail = makeScreen<MatchDeltailViewController>();
    // The detail screen gets the raw arena record, the event id and the arena id as text.
    detail->setHeaderDic(m_rawArenas[index]);
    detail->setEventId(m_eventId);
    detail->setArenaId(m_arenas[index]->arenaId.text());
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}

void ChoeseClubViewController::signUpAtArena(std::size_t index) {
    // The index reaches here from the alert later, so it is checked again against m_arenas.
    if (index >= m_arenas.size())
        return;
    OVUtils::showHudWith(view());
    // Team and arena ids are sent as text, whatever type the records held.
    const Value fields = Value::dictionary({{"teamId", m_teamId.text()},
                                            {"arenaId", m_arenas[index]->arenaId.text()},
                                            {"userId", AccountRecord::text("memberId")},
                                            {"accessToken", AccountRecord::text("token")}});
    std::weak_ptr<ChoeseClubViewController> weak = as<ChoeseClubViewController>();
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/me/participate"), fields, nullptr,
        whileAlive(weak,
                   [](ChoeseClubViewController& self, const Bytes& bytes) {
                       // On success, showSignUpAnswer hides the spinner; the failure callback
                       // hides it otherwise.
                       self.showSignUpAnswer(ResponseEnvelope::parse(bytes));
                   }),
        whileAlive(weak, [](ChoeseClubViewController& self,
                            const HttpError&) { OVUtils::hideHudWith(self.view()); }),
        this);
}

void ChoeseClubViewController::showSignUpAnswer(const Value& answer) {
    OVUtils::hideHudWith(view());
    const std::string code = ResponseEnvelope::code(answer);
    // Code 5001 gets the already-signed-up hint; any code other than 1 gets the generic error
    // hint.
    if (code == "5001") {
        OVUtils::showHint("所选战队已报名");
        return;
    }
    if (code != "1") {
        OVUtils::showHint("发生错误");
        return;
    }
    OVUtils::showHint("报名成功");
    // On success it pops back to the screen at index 1. A stack of four drops index 2 and this
    // screen; a stack shorter than two stays put.
    auto* navigation = navigationController();
    if (!navigation || navigation->viewControllers().size() < 2)
        return;
    navigation->popToViewController(navigation->viewControllers()[1].get(), true);
}
