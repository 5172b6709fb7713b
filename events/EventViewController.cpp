/*
 * Lists the events of one state under a three-tab bar, one section with one card per event. The
 * first load, a tab choice and a pull all go through loadDataWithisRemove. It empties the list,
 * clears the table and asks the server for the state in m_states. An answer is applied only when
 * finishLoad accepts the load token taken for that request. A tapped card opens its event detail.
 */
#include "events/EventViewController.h"

#include <array>

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "events/EventCell.h"
#include "events/EventDetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

struct StateButton {
    const char* title;
    const char* state;
};
// The order here is the index choose receives: 0 is "inprogress", 1 "pending" and 2 "finished".
constexpr std::array<StateButton, 3> kStateButtons{{
    {"进行中", "inprogress"},
    {"未开始", "pending"},
    {"已结束", "finished"},
}};

constexpr double kTableTop = 51;
// The table starts 51 down and is the screen height less 154 high, so 513 on a 667-point screen.
constexpr double kTableBottomSpace = 154;
constexpr double kCardGap = 10;

}  // namespace

void EventViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    EventModel::registerKeys();
    view()->setBackgroundColor(Color::white());
    m_states = "inprogress";
    configUI();
    setTitle("赛事");
    loadDataWithisRemove(false);
}

void EventViewController::configUI() {
    const Size screen = Window::screenSize();
    m_list.build(*this, {kStateButtons[0].title, kStateButtons[1].title, kStateButtons[2].title},
                 Rect{0, kTableTop, screen.width, screen.height - kTableBottomSpace},
                 screen.width / 2 + 70, &EventViewController::choose);
    m_list.table()->setBackgroundColor(Color::white());
}

void EventViewController::clickBtn1() {
    choose(0);
}

void EventViewController::clickBtn2() {
    choose(1);
}

void EventViewController::clickBtn3() {
    choose(2);
}

void EventViewController::choose(int index) {
    m_list.bar().moveMarker(index);
    // index must be 0 to 2, because std::array's [] does no bounds check.
    m_states = kStateButtons[static_cast<std::size_t>(index)].state;
    loadDataWithisRemove(false);
}

void EventViewController::refreshViewBeginRefreshing(PullRefreshView& view) {
    (void)view;
    loadDataWithisRemove(true);
}

void EventViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    // The token taken here marks this load, and finishLoad checks it when the answer or the
    // failure comes back.
    const PagedListLoad::Load load = m_list.beginLoad(true);
    m_dataArr.clear();
    // The table follows the emptied list at once, so no card outlives its record.
    m_list.table()->reloadData();
    m_list.removePlaceholder();

    // Copied so the request and its handler keep the state that was asked for, even if a tab
    // change rewrites m_states before the answer.
    const std::string askedState = m_states;
    auto weak = weakAs<EventViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/events"), Value::dictionary({{"state", askedState}}),
        whileAlive(weak,
                   [load, askedState](EventViewController& self, const Value& answer) {
                       // When finishLoad turns down the token, the answer is dropped and neither
                       // the placeholder nor the list changes.
                       if (!self.m_list.finishLoad(load, true))
                           return;
                       // The empty placeholder goes up first, and showEvents takes it down again
                       // if any event arrived.
                       self.m_list.showPlaceholder("empty_event");
                       self.showEvents(answer, askedState);
                   }),
        whileAlive(weak, [load](EventViewController& self, const HttpError&) {
            if (!self.m_list.finishLoad(load, false))
                return;
            self.m_list.showPlaceholder("icon_fight");
        }));
}

void EventViewController::showEvents(const Value& answer, const std::string& askedState) {
    const Value events = ResponseEnvelope::arrayOf(ResponseEnvelope::data(answer));
    // Elements that are not dictionaries are skipped. Each card starts with the state of the tab
    // that asked for it.
    for (const Value& element : events.items()) {
        if (element.isDictionary())
            m_dataArr.push_back(EventModel::fromDictionary(element, askedState));
    }
    if (!m_dataArr.empty())
        m_list.removePlaceholder();
    m_list.table()->reloadData();
}

int EventViewController::numberOfSections(TableView&) {
    // Each event is its own single-row section, so the footer height becomes the gap between
    // cards.
    return static_cast<int>(m_dataArr.size());
}

int EventViewController::numberOfRows(TableView&, int) {
    return 1;
}

TableViewCellPtr EventViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = EventCell::cellWithTableView(table);
    if (path.section >= 0 && path.section < static_cast<int>(m_dataArr.size()))
        cell->setModel(m_dataArr[static_cast<std::size_t>(path.section)]);
    return cell;
}

double EventViewController::heightForFooter(TableView&, int) {
    return kCardGap;
}

void EventViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // Deselected before the bounds check, so the highlight clears even when the tap opens nothing.
    table.deselectRow(path, true);
    if (path.section < 0 || path.section >= static_cast<int>(m_dataArr.size()))
        return;
    auto detail = std::make_shared<EventDetailViewController>();
    // The id is passed on as the answer gave it, whether text or number.
    detail->setEventId(m_dataArr[static_cast<std::size_t>(path.section)]->eventId);
    detail->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
