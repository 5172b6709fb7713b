#include "events/EventViewController.h"

#include <array>

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/NoDataImageView.h"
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
constexpr std::array<StateButton, 3> kStateButtons{{
    {"进行中", "inprogress"},
    {"未开始", "pending"},
    {"已结束", "finished"},
}};

constexpr double kTableTop = 51;
constexpr double kTableBottomSpace = 154;
constexpr double kCardGap = 10;

}  // namespace

EventViewController::~EventViewController() {
    if (m_header)
        m_header->free();
    if (m_footer)
        m_footer->free();
}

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
    const std::array<void (EventViewController::*)(), 3> actions{&EventViewController::clickBtn1,
                                                                 &EventViewController::clickBtn2,
                                                                 &EventViewController::clickBtn3};
    std::weak_ptr<EventViewController> weak = as<EventViewController>();
    m_bar.addTo(view(), {kStateButtons[0].title, kStateButtons[1].title, kStateButtons[2].title},
                [weak, actions](int index) {
                    if (auto self = weak.lock())
                        ((*self).*actions[static_cast<std::size_t>(index)])();
                });

    m_tableView = std::make_shared<TableView>(
        Rect{0, kTableTop, screen.width, screen.height - kTableBottomSpace});
    m_tableView->setBackgroundColor(Color::white());
    m_tableView->setRowHeight(screen.width / 2 + 70);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->dataSource = weak;
    m_tableView->delegate = weak;
    view()->addSubview(m_tableView);

    m_header = PullRefreshView::header(m_tableView, weak);
    m_footer = PullRefreshView::footer(m_tableView, weak);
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
    m_bar.moveMarker(index);
    m_states = kStateButtons[static_cast<std::size_t>(index)].state;
    loadDataWithisRemove(false);
}

void EventViewController::refreshViewBeginRefreshing(PullRefreshView& view) {
    (void)view;
    loadDataWithisRemove(true);
}

void EventViewController::loadDataWithisRemove(bool isRemove) {
    (void)isRemove;
    // One spinner for overlapping loads: the latest answer hides it.
    if (!m_loading)
        OVUtils::showHudWith(view());
    m_loading = true;
    const std::uint64_t serial = ++m_loadSerial;
    m_dataArr.clear();
    // The table follows the emptied list at once, so no card outlives its record.
    m_tableView->reloadData();
    removePlaceholder();

    const std::string askedState = m_states;
    std::weak_ptr<EventViewController> weak = as<EventViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/events"), Value::dictionary({{"state", askedState}}),
        [weak, serial, askedState](const Value& answer) {
            auto self = weak.lock();
            if (!self || !self->finishLoad(serial))
                return;
            self->showPlaceholder("empty_event");
            self->showEvents(answer, askedState);
        },
        [weak, serial](const HttpError&) {
            auto self = weak.lock();
            if (!self || !self->finishLoad(serial))
                return;
            self->showPlaceholder("icon_fight");
        });
}

bool EventViewController::finishLoad(std::uint64_t serial) {
    if (serial != m_loadSerial)
        return false;
    m_loading = false;
    OVUtils::hideHudWith(view());
    m_header->endRefreshing();
    m_footer->endRefreshing();
    return true;
}

void EventViewController::showEvents(const Value& answer, const std::string& askedState) {
    const Value events = ResponseEnvelope::arrayOf(ResponseEnvelope::data(answer));
    for (const Value& element : events.items()) {
        if (element.isDictionary())
            m_dataArr.push_back(EventModel::fromDictionary(element, askedState));
    }
    if (!m_dataArr.empty())
        removePlaceholder();
    m_tableView->reloadData();
}

void EventViewController::showPlaceholder(const std::string& imageName) {
    removePlaceholder();
    const Size screen = Window::screenSize();
    m_noneImgV = NoDataImageView::add(view(), imageName, {screen.width / 2, screen.height / 2},
                                      ContentMode::ScaleToFill);
}

void EventViewController::removePlaceholder() {
    if (m_noneImgV)
        m_noneImgV->removeFromSuperview();
    m_noneImgV.reset();
}

int EventViewController::numberOfSections(TableView&) {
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
    table.deselectRow(path, true);
    if (path.section < 0 || path.section >= static_cast<int>(m_dataArr.size()))
        return;
    auto detail = std::make_shared<EventDetailViewController>();
    detail->setEventId(m_dataArr[static_cast<std::size_t>(path.section)]->eventId);
    detail->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(detail, true);
}
