#pragma once

#include <string>
#include <vector>

#include "events/MyEventModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// "我的赛事": the member's official events in a two-column grid under a bar of two
// buttons; "娱乐赛" shows only a picture. An event opens its page.
class MyEventViewController : public ViewController,
                              public CollectionViewDataSource,
                              public CollectionViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "cell";

    std::string className() const override { return "MyEventViewController"; }
    void viewDidLoad() override;

    void createSegment();
    void clickBtn1();
    void clickBtn2();
    void loadDataWithEvent();
    void createUI();
    void createFunGameUI();

    int numberOfItems(CollectionView& view, int section) override;
    CollectionViewCellPtr cellForItem(CollectionView& view, const IndexPath& path) override;
    void didSelectItem(CollectionView& view, const IndexPath& path) override;

    // The stage label's text for an event state; empty for an unknown one.
    static std::string stageText(const std::string& state);

private:
    friend class MyEventViewControllerTestApi;

    void moveIndicator(double x);
    void showEvents(const Value& answer);

    std::vector<MyEventModelPtr> m_events;
    CollectionViewPtr m_collectionView;
    ImageViewPtr m_placeholder;
    ViewPtr m_indicator;
    TableViewPtr m_funGameTable;
    std::shared_ptr<TableViewDataSource> m_funGameRows;
    // Only the latest load's answer fills the list.
    unsigned m_loadGeneration = 0;
};
