#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Utils/Tools/OrderedTabList.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/PullRefreshView.h"
#include "social/PlayerModel.h"

// The root screen of the "玩家" tab: the players in pages, by distance from the
// member, by points or by newness; the member himself is never listed.
class PlayerViewController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public PullRefreshDelegate {
public:
    // The position a "distance" load sends while the member has none.
    static constexpr const char* kFallbackLat = "31.171558";
    static constexpr const char* kFallbackLon = "121.388820";

    std::string className() const override { return "PlayerViewController"; }
    void viewDidLoad() override;

    void configUI();
    void clickBtn1();
    void clickBtn2();
    void clickBtn3();
    // YES replaces the rows when the answer arrives, NO appends to them.
    void loadDataWithisRemove(bool isRemove);
    void onPullRefresh(PullRefreshView& view) override;

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class PlayerViewControllerTestApi;

    void choose(int index);
    void showPlayers(const Value& answer, const PagedListLoad::Load& load);

    std::string m_order = "distance";
    std::vector<PlayerModelPtr> m_dataArr;
    OrderedTabList m_list;
};
