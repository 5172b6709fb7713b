/*
 * Declares the 我的俱乐部 controller, which serves as its own table data source, table delegate and
 * pull-refresh delegate. Tab taps go through chooseTab, and tab taps and pulls both end in
 * loadDataWithisRemove. That method's answers pass through finishLoad before showClubs may change
 * m_clubs.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/PagedListLoad.h"
#include "clubs/MoreModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PullRefreshView.h"

// "我的俱乐部": the clubs the member follows and those he manages, one tab each.
class MyClubViewController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public PullRefreshDelegate {
public:
    // Tab height; the separator of kLineHeight sits right under it, and the table starts at their
    // sum.
    static constexpr double kTabHeight = 50;
    static constexpr double kLineHeight = 0.3;
    // Paths handed to AppConfig::apiURL, one per tab.
    static constexpr const char* kFollowingPath = "/my/followingClubs";
    static constexpr const char* kManagedPath = "/my/managedClubs";
    // Image name for the placeholder shown over an empty or failed list.
    static constexpr const char* kPlaceholderImage = "empty_team";

    std::string className() const override { return "MyClubViewController"; }
    void viewDidLoad() override;
    void creatUI();

    void clickBtn1();
    void clickBtn2();
    // One load of the chosen tab: replacing the list or appended to it.
    void loadDataWithisRemove(bool isRemove);
    void onPullRefresh(PullRefreshView& view) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class MyClubViewControllerTestApi;

    ButtonPtr makeTab(const Rect& frame, const std::string& title,
                      void (MyClubViewController::*action)());
    void chooseTab(const std::string& path, double indicatorX);
    // Ends both refreshes and the spinner; false when a newer load started meanwhile.
    bool finishLoad(const PagedListLoad::Load& load, bool succeeded);
    void showClubs(const Value& answer, const PagedListLoad::Load& load);
    void showPlaceholder(ContentMode mode);
    void removePlaceholder();

    // Address of the list the current tab loads; each load reads it afresh.
    std::string m_listURL;
    PagedListLoad m_pages;
    // Rows of the table in display order; numberOfRows and cellForRow both read it.
    std::vector<MoreModelPtr> m_clubs;
    // Null when no placeholder is shown.
    ImageViewPtr m_placeholder;
    ViewPtr m_indicator;
    std::shared_ptr<TableView> m_tableView;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
};
