/*
 * Declares a one-table screen that is its own data source and delegate, so every row callback
 * answers from m_promoArray. fetchPopularizeInfo fills that list and createTableView builds the
 * table; until then m_tableView is an empty pointer.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/PromoModel.h"

// "推广消息": the service's promotions as large cards, loaded once; a card opens its
// page. The table exists only after an answer.
class PopularizeViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate {
public:
    std::string className() const override { return "PopularizeViewController"; }
    void viewDidLoad() override;

    void fetchPopularizeInfo();
    void createTableView();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

private:
    friend class PopularizeViewControllerTestApi;

    // Hands back a pointer to a stored PromoModelPtr rather than a copy, taking the row as the int
    // that IndexPath carries.
    const PromoModelPtr* promoAt(int row) const;

    // Page sent with the request, starting at 0.
    long long m_page = 0;
    std::vector<PromoModelPtr> m_promoArray;
    // Empty until createTableView runs.
    std::shared_ptr<TableView> m_tableView;
};
