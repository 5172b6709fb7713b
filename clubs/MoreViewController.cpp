/*
 * Shows the paged clubs of one province in an order picked from the filter bar. viewDidLoad reads
 * the province names, builds the table and menu, and loads the first page; later loads come from a
 * menu choice or a pull. m_pages decides each load's page, drops answers overtaken by a newer load
 * and ends the refresh controls and spinner. Tapping a row opens the club details screen.
 */
#include "clubs/MoreViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/MoreCell.h"
#include "clubs/PlaceChooserCloud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {
constexpr const char* kLocatedCityTitle = "定位城市";
constexpr int kProvinceColumn = 0;
constexpr int kOrderColumn = 1;
}  // namespace

// Titles and values match by index: "按热度" at row 1 sends "popular".
const std::vector<std::string>& MoreViewController::orderTitles() {
    static const std::vector<std::string> titles{"按距离", "按热度", "按推荐"};
    return titles;
}

const std::vector<std::string>& MoreViewController::orderValues() {
    static const std::vector<std::string> values{"distance", "popular", "recommended"};
    return values;
}

void MoreViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // The order starts at "distance"; the province stays as the pusher set it, possibly empty.
    m_distance = kDefaultOrder;
    // The names are read before buildMenu, which hands them to the province column.
    readProvinceNames();
    view()->setBackgroundColor(Color::lightGray());
    buildTable();
    setTitle("俱乐部");
    buildMenu();
    OVUtils::showHudWith(view());
    loadDataWithisRemove(false, m_province, m_distance, m_pages.pageNumber());
}

void MoreViewController::readProvinceNames() {
    const Value places = PlaceChooserCloud::readPlaceList();
    if (!places.isArray())
        return;
    for (const auto& place : places.items()) {
        const Value name = place["name"];
        // Names that are not strings are skipped, so a menu row indexes m_provinceNames directly.
        if (name.isString())
            m_provinceNames.push_back(name.string());
    }
}

void MoreViewController::buildTable() {
    const Size screen = Window::screenSize();
    m_tableView =
        std::make_shared<TableView>(Rect{0, kTableTop, screen.width, screen.height - 100});
    m_tableView->setRowHeight(MoreCell::kHeight);
    m_tableView->dataSource = weakAs<MoreViewController>();
    m_tableView->delegate = weakAs<MoreViewController>();
    view()->addSubview(m_tableView);
    m_header = PullRefreshView::header(m_tableView, weakAs<MoreViewController>());
    m_footer = PullRefreshView::footer(m_tableView, weakAs<MoreViewController>());
}

void MoreViewController::buildMenu() {
    m_menu = std::make_shared<FilterMenu>(Rect{0, 0, Window::screenSize().width, kMenuHeight});
    m_menu->setColumns({{m_provinceNames, std::string(kLocatedCityTitle)}, {orderTitles(), {}}});
    m_menu->setSelectedColor(Color::red());
    m_menu->delegate = weakAs<MoreViewController>();
    view()->addSubview(m_menu);
}

void MoreViewController::loadDataWithisRemove(bool isRemove, const std::optional<std::string>&,
                                              const std::optional<std::string>&, long) {
    // The defaults are sent, not stored: the fields keep what the pusher handed over.
    const PagedListLoad::Load load = m_pages.begin(isRemove);
    // A missing province or order is sent as "上海" or "distance"; the position always comes from
    // the account record, not from m_location.
    const Value parameters = Value::dictionary({{"province", m_province.value_or(kDefaultProvince)},
                                                {"lon", AccountRecord::text("lon")},
                                                {"lat", AccountRecord::text("lat")},
                                                {"orderBy", m_distance.value_or(kDefaultOrder)},
                                                {"page", std::to_string(load.page)}});
    // The callbacks reach the screen through a weak reference instead of holding it.
    auto weak = weakAs<MoreViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/clubs/local?"), parameters,
        whileAlive(weak,
                   [load](MoreViewController& self, const Value& answer) {
                       // An answer from a load that a newer one overtook is dropped without
                       // touching the list.
                       if (self.finishLoad(load, true))
                           self.showClubs(answer, load);
                   }),
        whileAlive(weak, [load](MoreViewController& self, const HttpError&) {
            // A failed load only ends the refresh controls and spinner; the list keeps its rows.
            self.finishLoad(load, false);
        }));
}

bool MoreViewController::finishLoad(const PagedListLoad::Load& load, bool succeeded) {
    return m_pages.finishShowing(load, succeeded, m_header.get(), m_footer.get(), view());
}

void MoreViewController::showClubs(const Value& answer, const PagedListLoad::Load& load) {
    auto clubs = listRows(answer, [this](const Value& item) {
        auto club = MoreModel::fromDictionary(item);
        // Distances are measured from the pushed location; without one, an empty distance stays
        // empty.
        club->applyDistanceRuleFrom(m_location);
        return club;
    });
    // merge takes the replace-or-append choice from load.
    PagedListLoad::merge(m_dataArr, std::move(clubs), load);
    m_tableView->reloadData();
}

void MoreViewController::onFilterMenuSelect(int column, int row) {
    const auto index = static_cast<std::size_t>(row);
    // A row past the end of either list, or any other column, changes nothing and loads nothing.
    if (column == kOrderColumn && index < orderValues().size())
        m_distance = orderValues()[index];
    else if (column == kProvinceColumn && index < m_provinceNames.size())
        m_province = m_provinceNames[index];
    else
        return;
    // Any accepted choice reloads from the first page, replacing the list.
    loadDataWithisRemove(true, m_province, m_distance, 1);
}

void MoreViewController::onPullRefresh(PullRefreshView& view) {
    // A header pull replaces the list; a footer pull appends the next page.
    const bool replaces = view.isHeader();
    loadDataWithisRemove(replaces, m_province, m_distance, replaces ? 1 : m_pages.pageNumber() + 1);
}

int MoreViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_dataArr.size());
}

TableViewCellPtr MoreViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = MoreCell::cellWithTableViewCell(table);
    cell->setModel(m_dataArr.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void MoreViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // The row is deselected before the bounds check, so its highlight clears even when nothing
    // opens.
    table.deselectRow(path, true);
    if (path.row < 0 || path.row >= static_cast<int>(m_dataArr.size()))
        return;
    auto details = std::make_shared<ClubDetailsViewController>();
    details->setClubId(m_dataArr[static_cast<std::size_t>(path.row)]->clubId);
    details->setHidesBottomBarWhenPushed(true);
    // Outside a navigation controller the details screen is built but not shown.
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
}
