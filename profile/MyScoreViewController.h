#pragma once

#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "profile/ScoreModel.h"

// "我的积分": the member's points in a red header and the history of their changes.
class MyScoreViewController : public ViewController,
                              public TableViewDataSource,
                              public TableViewDelegate {
public:
    std::string className() const override { return "MyScoreViewController"; }
    void viewDidLoad() override;

    // Loads the points once; the flag changes nothing.
    void loadDataWithisRemove(bool isRemove);

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class MyScoreViewControllerTestApi;

    void configUI();
    ViewPtr makeHeader();
    void showAnswer(const Value& answer);

    std::vector<ScoreModelPtr> m_records;
    std::string m_total;
    TableViewPtr m_tableView;
    LabelPtr m_totalLabel;
};
