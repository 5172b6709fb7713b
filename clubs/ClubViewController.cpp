/*
 * Runs the home screen of nearby clubs. viewDidLoad subscribes to pending-push notices, opens any
 * push kind waiting at launch, then shows the three-page guide on a build's first launch or goes
 * straight to buildScreen. buildScreen runs once: it starts location, builds the table with its
 * header, banner and load-more footer, and sets the province button. Clubs come from a location
 * fix via /clubs/around, or from the fallback or a picked province via /clubs/local. Each answer
 * replaces m_dataArr; until the first one, the table shows one placeholder row.
 */
#include "clubs/ClubViewController.h"

#include <cstdio>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/AppState.h"
#include "Utils/Tools/ListRows.h"
#include "Utils/Tools/LoginGate.h"
#include "Utils/Tools/MyUtil.h"
#include "Utils/Tools/OVUtils.h"
#include "Utils/Tools/UITabBarBadge.h"
#include "clubs/CityController.h"
#include "clubs/ClubDetailsViewController.h"
#include "clubs/ClubNoneCell.h"
#include "clubs/MoreCell.h"
#include "clubs/MoreViewController.h"
#include "clubs/SlideSelectViewController.h"
#include "platform/chat/ImClient.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "platform/ui/Window.h"
#include "profile/AttendanceController.h"
#include "social/ApplyFriendViewController.h"
#include "social/ChatListViewController.h"
#include "social/FriendViewController.h"
#include "social/PopularizeViewController.h"
#include "social/SystemViewController.h"
#include "teams/ApplyJoinTeamVIewController.h"
#include "teams/TeamApplyViewController.h"

namespace {

const Color kListBackground = Color::hex(0xEBF0F1);

// Any non-string value, including a missing key, becomes the empty text.
std::string textOf(const Value& value) {
    return value.isString() ? value.string() : std::string();
}

// Maps a stored push kind to the screen it opens. An unknown or empty kind gives nullptr, and
// routePushKind then does nothing.
ViewControllerPtr screenForPushKind(const std::string& kind) {
    if (kind == "sysmsg") {
        // The stored kind is emptied right after the push, before the screen reads it.
        auto messages = std::make_shared<SystemViewController>();
        messages->setPushKind(kind);
        return messages;
    }
    if (kind == "promo")
        return std::make_shared<PopularizeViewController>();
    if (kind == "teamJoinReqest")
        return std::make_shared<ApplyJoinTeamVIewController>();
    if (kind == "rc")
        return std::make_shared<ChatListViewController>();
    if (kind == "friendRequest")
        return std::make_shared<ApplyFriendViewController>();
    if (kind == "teamInvitation")
        return std::make_shared<TeamApplyViewController>();
    return nullptr;
}

}  // namespace

// An observer id of 0 means no subscription was made. The location manager exists only if location
// services were on when location() ran.
ClubViewController::~ClubViewController() {
    if (m_typeObserver != 0) {
        NotificationCenter::defaultCenter().removeObserver(m_typeObserver);
    }
    if (m_locationManager) {
        m_locationManager->stopUpdatingLocation();
    }
}

// Formats with %f, six decimals: 121.47 becomes "121.470000".
std::string ClubViewController::coordinateText(double degrees) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", degrees);
    return text;
}

// Turns the unread count into the chat button's badge text: 0 or less gives none, 5 gives "5", 150
// gives "99+".
std::optional<std::string> ClubViewController::badgeText(int unreadCount) {
    if (unreadCount < 1)
        return std::nullopt;
    if (unreadCount > 100)
        return "99+";
    return std::to_string(unreadCount);
}

void ClubViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto weak = weakAs<ClubViewController>();
    // Each pending-push notification calls notice, which marks the Me tab. The destructor removes
    // this observer.
    m_typeObserver = NotificationCenter::defaultCenter().addObserver(
        PendingPushKind::kNotification,
        whileAlive(weak, [](ClubViewController& self, const Notification& notification) {
            self.notice(notification);
        }));
    // A push kind stored before this screen loaded opens its screen at once, without animation.
    routePushKind();

    // The spinner is hidden by the slides reply or failure, or by a club reply from a province
    // request.
    OVUtils::showHudWith(view());
    const std::string build = Bundle::version();
    // A stored version equal to this build means the guide was already seen. A first launch or a
    // new build shows it.
    if (OVUtils::objectForKey("version") == Value(build)) {
        gotoMainController();
        return;
    }
    // Stored before the guide shows, so a launch killed on it does not show it again.
    OVUtils::setObject(build, "version");
    gotoScrollView();
}

void ClubViewController::routePushKind() {
    auto state = AppState::current();
    // Nothing happens without app state or a stored kind. After a push the kind becomes empty
    // text, which maps to no screen.
    if (!state || !state->pushKind.kind)
        return;
    auto screen = screenForPushKind(*state->pushKind.kind);
    if (!screen)
        return;
    pushScreen(screen, false);
    state->pushKind.kind = std::string();
}

void ClubViewController::notice(const Notification&) {
    // The flag is stored so viewWillAppear shows the badge again when the screen reappears.
    OVUtils::setObject("yes", "isNotice");
    UITabBarBadge::showBadgeOnItemIndex(kMeTabIndex);
}

void ClubViewController::pushScreen(const ViewControllerPtr& screen, bool animated) {
    // Every push from this screen hides the tab bar. Without a navigation controller nothing is
    // pushed.
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController())
        navigation->pushViewController(screen, animated);
}

void ClubViewController::gotoScrollView() {
    const Size screen = Window::screenSize();
    m_guideView = std::make_shared<ScrollView>(Rect{0, 0, screen.width, screen.height});
    m_guideView->setPagingEnabled(true);
    m_guideView->setBounces(false);
    m_guideView->setShowsHorizontalScrollIndicator(false);
    // Three screen-wide pages sit side by side. Paging without bounce stops each swipe on a page.
    m_guideView->setContentSize({screen.width * 3, screen.height});
    for (int page = 0; page < 3; ++page) {
        auto image =
            std::make_shared<ImageView>(Rect{screen.width * page, 0, screen.width, screen.height});
        image->setImage(Image::named("引导图" + std::to_string(page + 1)));
        m_guideView->addSubview(image);
        // Only the third page, index 2, gets the enter button. Its image view is made interactive
        // to hold the button.
        if (page != 2)
            continue;
        image->setUserInteractionEnabled(true);
        auto enter =
            std::make_shared<Button>(Rect{screen.width / 2 - 60, screen.height - 80 - 20, 120, 40});
        enter->setCornerRadius(5);
        enter->setClipsToBounds(true);
        enter->setTitle("进入应用");
        enter->setBackgroundColor(Color::orange());
        auto weak = weakAs<ClubViewController>();
        enter->addTarget(ControlEvent::TouchUpInside,
                         whileAlive(weak, &ClubViewController::gotoMainController));
        image->addSubview(enter);
    }
    auto app = Application::shared().delegate();
    // The guide goes on the app window rather than in this controller's view. With no window it is
    // not shown.
    if (auto window = app ? app->window() : nullptr)
        window->addSubview(m_guideView);
}

void ClubViewController::gotoMainController() {
    // The pointer is cleared at once while the animation blocks keep the fading view, so a second
    // tap finds no guide. The view is removed when the half-second zoom and fade ends.
    if (auto guide = m_guideView) {
        m_guideView.reset();
        View::animate(
            0.5,
            [guide] {
                guide->setTransform(Transform::scale(2, 2));
                guide->setAlpha(0.1);
            },
            [guide](bool) { guide->removeFromSuperview(); });
    }
    buildScreen();
}

void ClubViewController::buildScreen() {
    // The guide's button can be tapped again while it fades out.
    if (m_built)
        return;
    m_built = true;
    view()->setBackgroundColor(Color::white());
    // The title starts as the fallback province until a province answer or a picked province
    // replaces it.
    m_titleStr = kFallbackProvince;
    // location() also creates m_headerView, which fillHeader inside buildTable needs, so it must
    // run first.
    location();
    buildTable();
    createLeftNavItem();
    setTitle("首页");
}

void ClubViewController::location() {
    // With services off, the fallback province is requested at once. With them on, the clubs wait
    // for the first fix or for a denial.
    if (LocationManager::locationServicesEnabled()) {
        m_locationManager = LocationManager::create();
        m_locationManager->requestWhenInUseAuthorization();
        m_locationManager->desiredAccuracy = LocationManager::kAccuracyBest;
        // didUpdateLocations stops updates after the first fix, so only one fix is ever used.
        m_locationManager->distanceFilter = 100;
        m_locationManager->delegate = weakAs<ClubViewController>();
        m_locationManager->startUpdatingLocation();
    } else {
        showLocationOffAlert();
        requestFallbackProvince(false);
    }
    const double width = Window::screenSize().width;
    // The header height is three quarters of the width plus 30: 311.25 on a 375-point screen. It
    // holds the banner, the shortcuts and the section label.
    m_headerView = std::make_shared<View>(Rect{0, 0, width, width * 0.75 + 30});
    m_headerView->setBackgroundColor(Color::white());
    view()->addSubview(m_headerView);
}

void ClubViewController::showLocationOffAlert() {
    AlertView::create("提示", "定位服务未打开,将为您展示上海地区", {"确定"})->show();
}

void ClubViewController::didChangeAuthorizationStatus(LocationManager&,
                                                      AuthorizationStatus status) {
    // Only a denial falls back; for any other status the controller waits for didUpdateLocations.
    if (status != AuthorizationStatus::Denied)
        return;
    showLocationOffAlert();
    requestFallbackProvince(true);
}

// refused tells a denial apart from services being off. Only after a denial are the stored lon and
// lat emptied.
void ClubViewController::requestFallbackProvince(bool refused) {
    auto weak = weakAs<ClubViewController>();
    requestProvince(Value::dictionary({{"lon", kFallbackLon}, {"lat", kFallbackLat}}),
                    whileAlive(weak, [refused](ClubViewController& self, const Value& answer) {
                        // The clubs of the fallback load whatever the answer holds; the
                        // button shows a province only when there is one.
                        if (answer["province"].isString())
                            self.m_titleStr = answer["province"].string();
                        OVUtils::setObject(answer["city"], "cityStr");
                        if (refused) {
                            OVUtils::setObject("", "lon");
                            OVUtils::setObject("", "lat");
                        }
                        self.createLeftNavItem();
                        self.loadCityDataWithProvince(kFallbackProvince);
                    }));
}

void ClubViewController::didUpdateLocations(LocationManager& manager,
                                            const std::vector<Location>& locations) {
    // Only the first non-empty batch counts; once m_location is set, later updates are ignored.
    if (m_location || locations.empty())
        return;
    m_location = locations.front();
    manager.stopUpdatingLocation();
    // The nearby clubs load from the fix straight away. The province request only relabels the
    // button and stores city and province.
    loadDataWithisRemove(true);
    auto weak = weakAs<ClubViewController>();
    requestProvince(Value::dictionary({{"lon", coordinateText(m_location->longitude)},
                                       {"lat", coordinateText(m_location->latitude)}}),
                    whileAlive(weak, [](ClubViewController& self, const Value& answer) {
                        // An answer without a province is a failure here: all stays.
                        if (!answer["province"].isString())
                            return;
                        self.m_titleStr = answer["province"].string();
                        OVUtils::setObject(answer["city"], "cityStr");
                        OVUtils::setObject(answer["city"], "city");
                        OVUtils::setObject(answer["province"], "province");
                        self.createLeftNavItem();
                    }));
}

void ClubViewController::requestProvince(const Value& parameters,
                                         std::function<void(const Value& answer)> onAnswer) {
    // The parsed JSON goes to onAnswer. A failed request calls nothing, so the button keeps its
    // title.
    OVUtils::postDataWithUrl(
        AppConfig::apiURL("/province"), parameters, {},
        [onAnswer](const Bytes& bytes) { onAnswer(Value::parseJson(bytes)); },
        [](const HttpError&) {}, this);
}

void ClubViewController::loadDataWithisRemove(bool) {
    const Location fix = m_location.value_or(Location{0, 0});
    const std::string lat = coordinateText(fix.latitude);
    const std::string lon = coordinateText(fix.longitude);
    // Without a fix the zeros are only sent: a stored position stays as it was.
    if (m_location) {
        // The update's result is discarded, so its outcome does not hold back the club request.
        static_cast<void>(AccountRecord::update({{"lat", Value(lat)}, {"lon", Value(lon)}}));
    }
    // hidesSpinner is false here: only the refresh header is ended when this answer comes back.
    requestClubs("/clubs/around", Value::dictionary({{"lon", lon}, {"lat", lat}}), false);
}

void ClubViewController::loadCityDataWithProvince(const std::string& province) {
    // The province is kept so loadMore can pass it to its screen.
    m_province = province;
    requestClubs("/clubs/local?",
                 Value::dictionary({{"province", province},
                                    {"lon", AccountRecord::text("lon")},
                                    {"lat", AccountRecord::text("lat")},
                                    {"orderBy", "diatance"}}),
                 true);
}

void ClubViewController::requestClubs(const std::string& path, const Value& parameters,
                                      bool hidesSpinner) {
    auto weak = weakAs<ClubViewController>();
    // finish runs on success and failure alike. It ends the pull-to-refresh and hides the spinner
    // only for province requests.
    auto finish = [hidesSpinner](ClubViewController& self) {
        if (self.m_refreshHeader)
            self.m_refreshHeader->endRefreshing();
        if (hidesSpinner)
            OVUtils::hideHudWith(self.view());
    };
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL(path), parameters,
        whileAlive(weak,
                   [finish](ClubViewController& self, const Value& answer) {
                       finish(self);
                       self.showClubs(answer);
                   }),
        whileAlive(weak, [finish](ClubViewController& self, const HttpError&) { finish(self); }));
}

void ClubViewController::showClubs(const Value& answer) {
    // The stored position is read once per answer and shared by every row's distance rule.
    m_dataArr = listRows(answer, [from = MoreModel::storedPosition()](const Value& item) {
        auto club = MoreModel::fromDictionary(item);
        club->applyDistanceRuleFrom(from);
        return club;
    });
    // If the table does not exist yet, no reload happens.
    if (m_tableView)
        m_tableView->reloadData();
}

void ClubViewController::buildTable() {
    const Size screen = Window::screenSize();
    m_tableView = std::make_shared<TableView>(Rect{0, 0, screen.width, screen.height - 110});
    m_tableView->setRowHeight(MoreCell::kHeight);
    m_tableView->setBackgroundColor(kListBackground);
    m_tableView->dataSource = weakAs<ClubViewController>();
    m_tableView->delegate = weakAs<ClubViewController>();
    view()->addSubview(m_tableView);
    m_refreshHeader = PullRefreshView::header(m_tableView, weakAs<ClubViewController>());

    auto footer = std::make_shared<View>(Rect{0, 0, screen.width, 40});
    auto more = std::make_shared<Button>(Rect{15, 10, screen.width - 30, 30});
    more->setBackgroundColor(Color::white());
    more->setCornerRadius(5);
    more->setTitle("点击加载更多...");
    more->setTitleColor(Color::gray());
    more->setTitleFont(Font::system(13));
    auto weak = weakAs<ClubViewController>();
    // The footer button opens MoreViewController with the current fix and province rather than
    // paging in this list.
    more->addTarget(ControlEvent::TouchUpInside, whileAlive(weak, &ClubViewController::loadMore));
    footer->addSubview(more);
    m_tableView->setTableFooterView(footer);

    fillHeader();
}

void ClubViewController::fillHeader() {
    const double w = Window::screenSize().width;
    auto weak = weakAs<ClubViewController>();
    auto header = m_headerView;
    // The top half holds a placeholder image that the slide banner later covers at the same frame.
    header->addSubview(MyUtil::createImageViewFrame({0, 0, w, w / 2}, "placeholder"));

    // shortcut makes a header button with the same image for the normal and highlighted states.
    // The button calls action only while the controller is alive.
    auto shortcut = [&](const Rect& frame, const std::string& image,
                        void (ClubViewController::*action)()) {
        auto button = std::make_shared<Button>(frame);
        button->setImage(Image::named(image), ControlState::Normal);
        button->setImage(Image::named(image), ControlState::Highlighted);
        button->addTarget(ControlEvent::TouchUpInside, whileAlive(weak, action));
        header->addSubview(button);
    };
    shortcut({0, w / 2, w / 2, w / 4 - 30}, "fight_btn", &ClubViewController::jumpToBook);
    // The second button starts half a point right of centre, past the 0.5-wide divider at w/2.
    shortcut({w / 2 + 0.5, w / 2, w / 2, w / 4 - 30}, "sign_btn", &ClubViewController::jumpSignIn);

    auto divider = std::make_shared<View>(Rect{w / 2, w / 2, 0.5, w / 4 - 10});
    divider->setBackgroundColor(Color::lightGray());
    header->addSubview(divider);
    // A 20-point band in the list colour at 0.75w-30 separates the shortcuts from the section
    // label. The label at 0.75w-10 runs 40 points down to the header's bottom at 0.75w+30.
    auto band = std::make_shared<View>(Rect{0, w * 0.75 - 30, w, 20});
    band->setBackgroundColor(kListBackground);
    header->addSubview(band);
    auto section = std::make_shared<Label>(Rect{0, w * 0.75 - 10, w, 40});
    section->setBackgroundColor(Color::white());
    section->setFont(Font::system(15));
    section->setText("     附近的俱乐部");
    header->addSubview(section);

    // The header is set after its content is added. The banner arrives later in the same header
    // view.
    m_tableView->setTableHeaderView(header);
    loadSlides();
}

void ClubViewController::loadSlides() {
    auto weak = weakAs<ClubViewController>();
    OVUtils::sendNetWorkWithUrl(
        AppConfig::apiURL("/slides"), Value(),
        whileAlive(weak,
                   [](ClubViewController& self, const Value& answer) { self.showSlides(answer); }),
        whileAlive(weak, [](ClubViewController& self, const HttpError&) {
            OVUtils::hideHudWith(self.view());
        }));
}

void ClubViewController::showSlides(const Value& answer) {
    OVUtils::hideHudWith(view());
    m_imageURLs.clear();
    m_names.clear();
    m_links.clear();
    // A slide lacking a key gets the empty text so the three lists stay aligned.
    for (const auto& slide : listRows(answer, [](const Value& item) { return item; })) {
        m_imageURLs.push_back(textOf(slide["imgUrl"]));
        m_names.push_back(textOf(slide["name"]));
        m_links.push_back(textOf(slide["href"]));
    }
    const double w = Window::screenSize().width;
    // A new answer replaces the earlier banner instead of stacking another on top of it.
    if (m_banner)
        m_banner->removeFromSuperview();
    m_banner = std::make_shared<SlideBanner>(Rect{0, 0, w, w / 2});
    m_banner->setInfiniteLoop(true);
    m_banner->setPageControlAlignment(PageControlAlignment::Right);
    m_banner->setCurrentPageDotColor(Color::rgb(255, 255, 0));
    m_banner->setTitles(m_names);
    m_banner->setPlaceholderImage(Image::named("placeholder"));
    m_banner->delegate = weakAs<ClubViewController>();
    m_headerView->addSubview(m_banner);
    // The URLs are copied now and handed half a second later to whichever banner m_banner holds at
    // that moment.
    dispatchAfter(0.5, whileAlive(weakAs<ClubViewController>(),
                                  [urls = m_imageURLs](ClubViewController& self) {
                                      self.m_banner->setImageURLs(urls);
                                  }));
}

// The index goes into m_links, which stays aligned with the titles given to the banner. An index
// out of range is ignored.
void ClubViewController::onBannerItemTapped(int index) {
    if (index < 0 || index >= static_cast<int>(m_links.size()))
        return;
    auto page = std::make_shared<SlideSelectViewController>();
    page->setUrlStr(m_links[static_cast<std::size_t>(index)]);
    pushScreen(page);
}

void ClubViewController::createLeftNavItem() {
    auto button = std::make_shared<Button>(Rect{0, 0, 60, 30});
    button->setBackgroundColor(Color::clear());
    // The label is sized to the title in a 15-point font, 30 high and 10 points in. The arrow is
    // placed just past the label's right end.
    auto label = MyUtil::createLabelByString_andByFont_andByHeight(m_titleStr, Font::system(15), 30,
                                                                   {10, 0}, TextAlignment::Left);
    label->setTextColor(Color::white());
    button->addSubview(label);
    auto arrow =
        std::make_shared<ImageView>(Rect{label->frame().x() + label->frame().width(), 10, 10, 10});
    arrow->setImage(Image::named("drow"));
    button->addSubview(arrow);
    auto weak = weakAs<ClubViewController>();
    button->addTarget(ControlEvent::TouchUpInside,
                      whileAlive(weak, &ClubViewController::jumpToCityVC));
    // The -15 fixed space placed before the button moves it toward the bar's left edge.
    navigationItem().setLeftBarButtonItems(
        {BarButtonItem::fixedSpace(-15), BarButtonItem::withCustomView(button)});
}

void ClubViewController::jumpToCityVC() {
    auto city = std::make_shared<CityController>();
    auto weak = weakAs<ClubViewController>();
    // Picking a province retitles the button and loads that province's clubs. It also sets
    // m_province, which loadMore passes on.
    city->setProvinceBlock(whileAlive(weak, [](ClubViewController& self, const std::string& name) {
        self.m_titleStr = name;
        self.createLeftNavItem();
        self.loadCityDataWithProvince(name);
    }));
    pushScreen(city);
}

void ClubViewController::loadMore() {
    auto more = std::make_shared<MoreViewController>();
    more->setLocation(m_location);
    more->setProvince(m_province);
    pushScreen(more);
}

void ClubViewController::onPullRefresh(PullRefreshView&) {
    loadDataWithisRemove(true);
}

int ClubViewController::numberOfRows(TableView&, int) {
    // Until the first answer there is no list, and one ClubNoneCell row shows. After an answer the
    // row count is the list's size, which can be zero.
    return m_dataArr ? static_cast<int>(m_dataArr->size()) : 1;
}

TableViewCellPtr ClubViewController::cellForRow(TableView& table, const IndexPath& path) {
    if (!m_dataArr)
        return std::make_shared<ClubNoneCell>();
    auto cell = MoreCell::cellWithTableViewCell(table);
    cell->setModel(m_dataArr->at(static_cast<std::size_t>(path.row)));
    return cell;
}

// Every row, the placeholder included, has MoreCell's height.
double ClubViewController::heightForRow(TableView&, const IndexPath&) {
    return MoreCell::kHeight;
}

void ClubViewController::didSelectRow(TableView& table, const IndexPath& path) {
    table.deselectRow(path, true);
    // The placeholder row has no club behind it.
    if (!m_dataArr || path.row < 0 || path.row >= static_cast<int>(m_dataArr->size()))
        return;
    auto details = std::make_shared<ClubDetailsViewController>();
    details->setClubId(m_dataArr->at(static_cast<std::size_t>(path.row))->clubId);
    pushScreen(details);
}

void ClubViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // When signed out, the badge and m_num are left as they were.
    if (AccountRecord::isSignedIn()) {
        if (OVUtils::objectForKey("isNotice") == Value("yes"))
            UITabBarBadge::showBadgeOnItemIndex(kMeTabIndex);
        else
            UITabBarBadge::hideBadgeOnItemIndex(kMeTabIndex);
        // The unread count is read on every appearance, and configNav rebuilds the chat button
        // with it.
        m_num = badgeText(ImClient::shared().totalUnreadCount());
    }
    configNav();
}

void ClubViewController::configNav() {
    // A new button is made on each appearance so it carries the current m_num.
    m_chatButton = NumBtn::initWithFrame(Rect{0, 3, 21, 19});
    m_chatButton->setNum(m_num);
    m_chatButton->setImage(Image::named("chat@2x"), ControlState::Normal);
    m_chatButton->setImageEdgeInsets({2, 5, -3, -5});
    auto weak = weakAs<ClubViewController>();
    m_chatButton->addTarget(ControlEvent::TouchUpInside,
                            whileAlive(weak, &ClubViewController::click));
    navigationItem().setRightBarButtonItem(BarButtonItem::withCustomView(m_chatButton));
}

void ClubViewController::click() {
    // Like jumpToBook and jumpSignIn, this pushes its screen only when LoginGate::check passes for
    // this controller.
    if (LoginGate::check(*this))
        pushScreen(std::make_shared<ChatListViewController>());
}

void ClubViewController::jumpToBook() {
    if (LoginGate::check(*this))
        pushScreen(std::make_shared<FriendViewController>());
}

void ClubViewController::jumpSignIn() {
    if (LoginGate::check(*this))
        pushScreen(std::make_shared<AttendanceController>());
}
