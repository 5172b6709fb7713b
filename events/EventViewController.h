#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/OrderedTabList.h"
#include "events/EventModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PullRefreshView.h"

// The root screen of the "赛事" tab: the events of one state (in progress, not yet
// started, finished) as cards. A pull either way reloads the whole list; a card
// opens its event.
class EventViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public PullRefreshDelegate {
public:
    static constexpr double kButtonHeight = 50;

    std::string className() const override { return "EventViewController"; }
    void viewDidLoad() override;

    void configUI();
    void clickBtn1();
    void clickBtn2();
    void clickBtn3();
    // Reloads the list of the state on screen; the flag plays no part.
    void loadDataWithisRemove(bool isRemove);
    void refreshViewBeginRefreshing(PullRefreshView& view);
    void onPullRefresh(PullRefreshView& view) override { refreshViewBeginRefreshing(view); }

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class EventViewControllerTestApi;

    void choose(int index);
    void showEvents(const Value& answer, const std::string& askedState);

    std::string m_states = "inprogress";
    std::vector<EventModelPtr> m_dataArr;
    OrderedTabList m_list;
};
