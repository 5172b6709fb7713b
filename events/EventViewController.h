#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/OrderButtonBar.h"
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

    ~EventViewController() override;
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
    // The answer of the latest load only; false for an older one.
    bool finishLoad(std::uint64_t serial);
    void showEvents(const Value& answer, const std::string& askedState);
    void showPlaceholder(const std::string& imageName);
    void removePlaceholder();

    std::string m_states = "inprogress";
    std::vector<EventModelPtr> m_dataArr;
    TableViewPtr m_tableView;
    OrderButtonBar m_bar;
    ImageViewPtr m_noneImgV;
    PullRefreshViewPtr m_header;
    PullRefreshViewPtr m_footer;
    std::uint64_t m_loadSerial = 0;
    bool m_loading = false;
};
