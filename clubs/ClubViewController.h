#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Utils/Tools/NumBtn.h"
#include "clubs/MoreModel.h"
#include "platform/device/LocationManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PullRefreshView.h"
#include "platform/widgets/SlideBanner.h"

// The root screen of the "首页" tab: place button, banner, shortcuts and the
// clubs near the member or in a chosen province.
class ClubViewController : public ViewController,
                           public LocationManagerDelegate,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public PullRefreshDelegate,
                           public SlideBannerDelegate {
public:
    // Used when location is off or refused.
    static constexpr const char* kFallbackLon = "121.462471";
    static constexpr const char* kFallbackLat = "31.272799";
    static constexpr const char* kFallbackProvince = "上海";
    static constexpr int kMeTabIndex = 4;

    ~ClubViewController() override;
    std::string className() const override { return "ClubViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Start: push routing, guide pages and the build of the screen.
    void notice(const Notification& notification);
    void gotoScrollView();
    void gotoMainController();

    // Location and lists.
    void location();
    void didUpdateLocations(LocationManager& manager,
                            const std::vector<Location>& locations) override;
    void didChangeAuthorizationStatus(LocationManager& manager,
                                      AuthorizationStatus status) override;
    // Every load replaces the list; the flag is kept for callers and ignored.
    void loadDataWithisRemove(bool isRemove);
    void loadCityDataWithProvince(const std::string& province);

    // Navigation bar and actions.
    void createLeftNavItem();
    void jumpToCityVC();
    void loadMore();
    void configNav();
    void click();
    void jumpToBook();
    void jumpSignIn();

    void onPullRefresh(PullRefreshView& view) override;
    void onBannerItemTapped(int index) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    // "%f" of a coordinate.
    static std::string coordinateText(double degrees);
    // The chat badge for an unread count: none below 1, "99+" above 100.
    static std::optional<std::string> badgeText(int unreadCount);

private:
    friend class ClubViewControllerTestApi;

    void routePushKind();
    void buildScreen();
    void showLocationOffAlert();
    void requestFallbackProvince(bool refused);
    void requestProvince(const Value& parameters,
                         std::function<void(const Value& answer)> onAnswer);
    void requestClubs(const std::string& path, const Value& parameters, bool hidesSpinner);
    void showClubs(const Value& answer);
    void buildTable();
    void fillHeader();
    void loadSlides();
    void showSlides(const Value& answer);
    void pushScreen(const ViewControllerPtr& screen, bool animated = true);

    NotificationCenter::ObserverId m_typeObserver = 0;
    bool m_built = false;
    std::string m_titleStr;
    std::optional<std::string> m_province;
    std::optional<Location> m_location;
    std::optional<std::vector<MoreModelPtr>> m_dataArr;
    std::optional<std::string> m_num;
    std::vector<std::string> m_imageURLs;
    std::vector<std::string> m_names;
    std::vector<std::string> m_links;
    LocationManagerPtr m_locationManager;
    std::shared_ptr<TableView> m_tableView;
    PullRefreshViewPtr m_refreshHeader;
    ViewPtr m_headerView;
    SlideBannerPtr m_banner;
    ScrollViewPtr m_guideView;
    NumBtnPtr m_chatButton;
};
