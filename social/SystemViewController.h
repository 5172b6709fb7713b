#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/ActiveMessModel.h"
#include "social/SysApplyModel.h"
#include "social/SysMessModel.h"

class MessageCell;

// "系统消息": the member's team requests, promotions and system messages under three
// tabs. Every appearance clears the notice dot and picks the tab from the stored
// push kind, then reloads that tab.
class SystemViewController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate {
public:
    enum class Tab { Requests, Promotions, SystemMessages };

    std::string className() const override { return "SystemViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The push kind that opened the screen, handed over by the screen that routed the
    // push before it empties the stored one. It stands in for an empty stored kind at
    // the first appearance that chooses a tab, and only then.
    void setPushKind(const std::string& kind) { m_pushKind = kind; }

    void configUI();
    void clickBtn1();
    void clickBtn2();
    void clickBtn3();
    void loadDataWithisRemove(bool isRemove);
    void loadActiveMessage();
    void loadSysMessage();

    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class SystemViewControllerTestApi;

    const std::shared_ptr<TableView>& tableOf(Tab tab) const;
    void select(Tab tab);
    // Empties the list, then fills it from the path's "data" and reloads the table.
    template <typename Model>
    void loadTab(const std::string& path, std::vector<std::shared_ptr<Model>>& list,
                 const std::shared_ptr<TableView>& table);
    void openRequest(const SysApplyModelPtr& request);
    TableViewCellPtr systemMessageCell(TableView& table, const SysMessModelPtr& message);

    std::shared_ptr<TableView> m_tableView;
    std::shared_ptr<TableView> m_tableView1;
    std::shared_ptr<TableView> m_tableView2;
    std::vector<SysApplyModelPtr> m_dataArr;
    std::vector<ActiveMessModelPtr> m_dataArr1;
    std::vector<SysMessModelPtr> m_dataArr2;
    ViewPtr m_view1;
    long long m_page = 1;
    Tab m_selected = Tab::Requests;
    std::optional<std::string> m_pushKind;
};
