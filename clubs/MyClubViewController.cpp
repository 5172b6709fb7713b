/*
 * Runs the 我的俱乐部 screen: two tabs over a table of clubs, with a red indicator under the chosen tab
 * and pull-to-refresh header and footer. A tab tap moves the indicator, swaps m_listURL and
 * reloads; a header pull reloads and a footer pull appends. Each load takes a ticket from m_pages,
 * and its callbacks go on only when finishLoad accepts that ticket, so an answer to a superseded
 * load is never shown. A centred placeholder image covers an empty list or a failed load.
 */
#include "clubs/MyClubViewController.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/OVUtils.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/MoreCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"

namespace {
// Offset of the indicator inside either tab half; the second tab adds half the screen width to it.
constexpr double kIndicatorInset = 15;
constexpr double kIndicatorHeight = 2;
constexpr double kNavigationBarHeight = 64;
}  // namespace

void MyClubViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Starts on the followed-clubs tab; chooseTab replaces this address later.
    m_listURL = AppConfig::apiURL(kFollowingPath);
    view()->setBackgroundColor(Color::lightGray());
    setTitle("我的俱乐部");
    creatUI();
    // The first load starts from an empty list, so there is nothing to replace.
    loadDataWithisRemove(false);
}

ButtonPtr MyClubViewController::makeTab(const Rect& frame, const std::string& title,
                                        void (MyClubViewController::*action)()) {
    auto tab = std::make_shared<Button>(frame);
    tab->setTitle(title);
    tab->setTitleFont(Font::system(15));
    tab->setTitleColor(Color::black());
    tab->setBackgroundColor(Color::white());
    // Binding the action through a weak reference keeps the button from owning its controller.
    auto weak = weakAs<MyClubViewController>();
    tab->addTarget(ControlEvent::TouchUpInside, whileAlive(weak, action));
    view()->addSubview(tab);
    return tab;
}

void MyClubViewController::creatUI() {
    const Size screen = Window::screenSize();
    const double w = screen.width;
    makeTab({0, 0, w / 2, kTabHeight}, "我关注的", &MyClubViewController::clickBtn1);
    makeTab({w / 2, 0, w / 2, kTabHeight}, "我管理的", &MyClubViewController::clickBtn2);

    auto line = std::make_shared<View>(Rect{0, kTabHeight, w, kLineHeight});
    line->setBackgroundColor(Color::lightGray());
    view()->addSubview(line);

    // The indicator sits on the tabs' bottom edge, at y = 50 − 2 = 48, and is 30 points narrower
    // than a tab half.
    m_indicator = std::make_shared<View>(
        Rect{10, kTabHeight - kIndicatorHeight, w / 2 - 30, kIndicatorHeight});
    m_indicator->setBackgroundColor(Color::hex(0xFF0000));
    view()->addSubview(m_indicator);

    // top = 50 + 0.3 = 50.3, so the table starts under the tabs and the separator; on a 667-point
    // screen its height is 667 − 64 − 50.3 = 552.7.
    const double top = kTabHeight + kLineHeight;
    m_tableView =
        std::make_shared<TableView>(Rect{0, top, w, screen.height - kNavigationBarHeight - top});
    m_tableView->setRowHeight(MoreCell::kHeight);
    m_tableView->setTableFooterView(std::make_shared<View>());
    m_tableView->dataSource = weakAs<MyClubViewController>();
    m_tableView->delegate = weakAs<MyClubViewController>();
    view()->addSubview(m_tableView);
    // Header and footer report pulls to onPullRefresh, with this controller as their delegate.
    m_header = PullRefreshView::header(m_tableView, weakAs<MyClubViewController>());
    m_footer = PullRefreshView::footer(m_tableView, weakAs<MyClubViewController>());
}

void MyClubViewController::clickBtn1() {
    // The followed tab puts the indicator 15 points from the left edge.
    chooseTab(kFollowingPath, kIndicatorInset);
}

void MyClubViewController::clickBtn2() {
    // On a 375-point screen the managed tab's indicator lands at 187.5 + 15 = 202.5.
    chooseTab(kManagedPath, Window::screenSize().width / 2 + kIndicatorInset);
}

// Only the indicator's x changes; its width and height stay as creatUI set them. The address must
// be replaced before the load, which reads m_listURL.
void MyClubViewController::chooseTab(const std::string& path, double indicatorX) {
    Rect frame = m_indicator->frame();
    frame.origin.x = indicatorX;
    m_indicator->setFrame(frame);
    m_listURL = AppConfig::apiURL(path);
    loadDataWithisRemove(true);
}

void MyClubViewController::onPullRefresh(PullRefreshView& view) {
    // A header pull replaces the list; a footer pull fetches more and appends.
    loadDataWithisRemove(view.isHeader());
}

void MyClubViewController::loadDataWithisRemove(bool isRemove) {
    // Any placeholder is taken down before the request; the callbacks put one back when needed.
    removePlaceholder();
    // The ticket carries the page number sent below and identifies this load when its answer comes
    // back.
    const PagedListLoad::Load load = m_pages.beginShowing(isRemove, view());
    const Value parameters = Value::dictionary({{"page", std::to_string(load.page)},
                                                {"userId", AccountRecord::text("memberId")},
                                                {"accessToken", AccountRecord::text("token")}});
    auto weak = weakAs<MyClubViewController>();
    OVUtils::sendNetWorkWithUrl(
        m_listURL, parameters,
        whileAlive(weak,
                   [load](MyClubViewController& self, const Value& answer) {
                       // An answer is shown only when finishLoad accepts this load's ticket.
                       if (self.finishLoad(load, true))
                           self.showClubs(answer, load);
                   }),
        whileAlive(weak, [load](MyClubViewController& self, const HttpError&) {
            // A failed load shows the placeholder stretched to its square, while an empty list
            // shows it aspect-fit.
            if (self.finishLoad(load, false))
                self.showPlaceholder(ContentMode::ScaleToFill);
        }));
}

bool MyClubViewController::finishLoad(const PagedListLoad::Load& load, bool succeeded) {
    return m_pages.finishShowing(load, succeeded, m_header.get(), m_footer.get(), view());
}

void MyClubViewController::showClubs(const Value& answer, const PagedListLoad::Load& load) {
    // The placeholder goes up first and comes down only if the merged list has rows, so an empty
    // result leaves it showing.
    showPlaceholder(ContentMode::ScaleAspectFit);
    auto clubs =
        listRows(answer["followingClubs"], [from = MoreModel::storedPosition()](const Value& item) {
            auto club = MoreModel::fromDictionary(item);
            club->applyDistanceRuleFrom(from);
            return club;
        });
    PagedListLoad::merge(m_clubs, std::move(clubs), load);
    if (!m_clubs.empty())
        removePlaceholder();
    m_tableView->reloadData();
}

void MyClubViewController::showPlaceholder(ContentMode mode) {
    removePlaceholder();
    const Size screen = Window::screenSize();
    const double side = screen.width / 2;
    // Each call first removes any earlier placeholder, so m_placeholder holds at most one view on
    // screen.
    m_placeholder = std::make_shared<ImageView>(Image::named(kPlaceholderImage));
    // A square half the screen wide, centred: on a 375 × 667 screen it is 187.5 points wide at
    // (93.75, 239.75).
    m_placeholder->setFrame(
        {screen.width / 2 - side / 2, screen.height / 2 - side / 2, side, side});
    m_placeholder->setContentMode(mode);
    view()->addSubview(m_placeholder);
}

void MyClubViewController::removePlaceholder() {
    // Does nothing when no placeholder is shown.
    if (!m_placeholder)
        return;
    m_placeholder->removeFromSuperview();
    m_placeholder.reset();
}

int MyClubViewController::numberOfRows(TableView&, int) {
    return static_cast<int>(m_clubs.size());
}

TableViewCellPtr MyClubViewController::cellForRow(TableView& table, const IndexPath& path) {
    auto cell = MoreCell::cellWithTableViewCell(table);
    // at() throws std::out_of_range for a row past the end of m_clubs.
    cell->setModel(m_clubs.at(static_cast<std::size_t>(path.row)));
    return cell;
}

void MyClubViewController::didSelectRow(TableView& table, const IndexPath& path) {
    // A row outside the list is ignored, so a tap during a reload cannot index past m_clubs.
    if (path.row < 0 || path.row >= static_cast<int>(m_clubs.size()))
        return;
    auto details = std::make_shared<ClubDetailsViewController>();
    details->setHidesBottomBarWhenPushed(true);
    details->setClubId(m_clubs[static_cast<std::size_t>(path.row)]->clubId);
    if (auto* navigation = navigationController())
        navigation->pushViewController(details, true);
    table.reloadData();
}
