/*
 * Lists the clubs of a province for a team to join, and attaches the team to the tapped club. Each
 * appearance reads the stored place, rebuilds the table with its pull header and footer, and
 * fetches page one. The bar button opens a province chooser, whose choice relabels the button and
 * reloads the list. Each answer replaces m_dataArr, which drives one section per club. A tap posts
 * the team and club ids; once the service accepts, the club goes to m_clubBlock and the screen
 * pops.
 */
#include "teams/TeamJoinClubViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "Utils/Tools/ScreenRequest.h"
#include "clubs/CityController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "teams/JoinClubcell.h"

void TeamJoinClubViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setTitle("加入俱乐部");
    view()->setBackgroundColor(Color::white());
}

void TeamJoinClubViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The city chooser stores the place right after it pops back here: read it once
    // what runs now has run.
    std::weak_ptr<TeamJoinClubViewController> weak = as<TeamJoinClubViewController>();
    // Bound through a weak pointer, so the queued call does not keep a closed screen alive.
    dispatchMain(whileAlive(weak, &TeamJoinClubViewController::showStoredPlace));
}

void TeamJoinClubViewController::showStoredPlace() {
    // Every appearance starts again from page one.
    m_pageNumber = 1;
    m_cityStr = OVUtils::objectForKey("cityStr").text();
    m_province = OVUtils::objectForKey("province").text();
    m_city = OVUtils::objectForKey("city").text();
    // A stored city wins over "cityStr" as the button's text.
    if (!m_city.empty())
        m_cityStr = m_city;
    // With nothing stored, the defaults fill both province and city.
    if (m_cityStr.empty()) {
        m_province = kDefaultProvince;
        m_city = kDefaultCity;
    }
    // Without location the home tab keeps only "cityStr" and shows the clubs of
    // Shanghai: so does this list, rather than ask for an empty province.
    if (m_province.empty())
        m_province = kDefaultProvince;
    creatTableView();
    loadCityDataWithProvince(m_province);
    creatPlaceButton();
}

void TeamJoinClubViewController::creatTableView() {
    const Size screen = Window::screenSize();
    // The list is rebuilt on each appearance. The old pull views are freed before their table
    // leaves the view, and the new header and footer attach to the new table.
    if (m_header)
        m_header->free();
    if (m_footer)
        m_footer->free();
    if (m_tableView)
        m_tableView->removeFromSuperview();
    m_tableView = make<TableView>(Rect{0, 0, screen.width, screen.height - 64});
    m_tableView->dataSource = as<TeamJoinClubViewController>();
    m_tableView->delegate = as<TeamJoinClubViewController>();
    m_tableView->setTableFooterView(View::create());
    m_tableView->setRowHeight(JoinClubcell::kHeight);
    view()->addSubview(m_tableView);
    m_header = PullRefreshView::header(m_tableView, as<TeamJoinClubViewController>());
    m_footer = PullRefreshView::footer(m_tableView, as<TeamJoinClubViewController>());
}

void TeamJoinClubViewController::creatPlaceButton() {
    auto button = make<Button>(Rect{0, 0, 60, 30});
    button->setBackgroundColor(Color::clear());
    auto label = make<Label>();
    // The place text sits right-aligned in the first 50 points, and the 10-point arrow fills the
    // last 10 of the 60-wide button.
    OVUtils::labelWithLabel(label, {0, 0, 50, 30}, m_cityStr, Color::white(), 13, button);
    label->setTextAlignment(TextAlignment::Right);
    OVUtils::imageView(make<ImageView>(), {50, 10, 10, 10}, Image::named("drow"), 0, button);
    std::weak_ptr<TeamJoinClubViewController> weak = as<TeamJoinClubViewController>();
    button->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &TeamJoinClubViewController::jumpToCityVC));
    // Each call replaces the bar items, so calling again after a province choice shows the new
    // name.
    navigationItem().setRightBarButtonItems(
        {BarButtonItem::withCustomView(button), BarButtonItem::fixedSpace(-15)});
}

void TeamJoinClubViewController::jumpToCityVC() {
    auto chooser = makeScreen<CityController>();
    chooser->setHidesBottomBarWhenPushed(true);
    chooser->setIsCity("YES");
    std::weak_ptr<TeamJoinClubViewController> weak = as<TeamJoinClubViewController>();
    // The chooser reports only a name; the reply relabels the button and asks for that province's
    // clubs at the current page.
    chooser->setProvinceBlock(
        whileAlive(weak, [](TeamJoinClubViewController& self, const std::string& province) {
            self.m_cityStr = province;
            self.creatPlaceButton();
            self.loadCityDataWithProvince(province);
        }));
    if (auto* navigation = navigationController())
        navigation->pushViewController(chooser, true);
}

void TeamJoinClubViewController::loadCityDataWithProvince(const std::string& province) {
    OVUtils::showHudWith(view());
    // The page comes from m_pageNumber, so callers set it first; the position comes from the
    // account record as text.
    const Value parameters = Value::dictionary({{"province", province},
                                                {"lon", AccountRecord::text("lon")},
                                                {"lat", AccountRecord::text("lat")},
                                                {"orderBy", "distance"},
                                                {"page", std::to_string(m_pageNumber)}});
    std::weak_ptr<TeamJoinClubViewController> weak = as<TeamJoinClubViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/clubs/local?"), parameters,
        whileAlive(weak,
                   [](TeamJoinClubViewController& self, const Value& answer) {
                       self.endRefreshing();
                       // Each answer replaces the list, and list items that are not dictionaries
                       // are dropped.
                       self.m_dataArr.clear();
                       for (const auto& club : ResponseEnvelope::list(answer).items()) {
                           if (club.isDictionary())
                               self.m_dataArr.push_back(JoinClubModel::fromDictionary(club));
                       }
                       self.m_tableView->reloadData();
                   }),
        whileAlive(weak, [](TeamJoinClubViewController& self, const HttpError&) {
            // On failure only the spinners stop, and the list shown stays.
            self.endRefreshing();
        }));
}

// Needs creatTableView to have run first, since it calls into both pull views.
void TeamJoinClubViewController::endRefreshing() {
    m_footer->endRefreshing();
    m_header->endRefreshing();
    OVUtils::hideHudWith(view());
}

void TeamJoinClubViewController::onPullRefresh(PullRefreshView& view) {
    // Header pulls go back to page one, and footer pulls ask for the next page: page 1 becomes 2.
    m_pageNumber = view.isHeader() ? 1 : m_pageNumber + 1;
    loadCityDataWithProvince(m_province);
}

// Each club gets its own section with one row, so the 10-point section footer spaces the cards
// apart.
int TeamJoinClubViewController::numberOfSections(TableView&) {
    return static_cast<int>(m_dataArr.size());
}

int TeamJoinClubViewController::numberOfRows(TableView&, int) {
    return 1;
}

TableViewCellPtr TeamJoinClubViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = JoinClubcell::cellWithTableView(table);
    cell->setModel(m_dataArr.at(static_cast<std::size_t>(path.section)));
    return cell;
}

double TeamJoinClubViewController::heightForFooter(TableView&, int) {
    return 10;
}

void TeamJoinClubViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // Ignores a tap on a section beyond the current list.
    if (path.section < 0 || path.section >= static_cast<int>(m_dataArr.size()))
        return;
    const JoinClubModelPtr club = m_dataArr[static_cast<std::size_t>(path.section)];
    ScreenRequest::post<TeamJoinClubViewController>(
        *this, "/me/teams/setClub",
        AccountRecord::memberParameters(
            {{"teamId", m_teamId.text()}, {"clubId", club->clubId.text()}}),
        [club](TeamJoinClubViewController& self, const Value& answer) {
            // When the answer is not accepted, nothing further happens here: there is no report
            // and no pop.
            if (!ScreenRequest::acceptedElseShowMsg(answer))
                return;
            if (self.m_clubBlock)
                self.m_clubBlock(club->thumbnail.text(), club->name.text());
            if (auto* navigation = self.navigationController())
                navigation->popViewController(true);
        });
}
