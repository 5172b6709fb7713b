#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "social/FriendModel.h"

// "我的好友": the fixed rows (requests, discussions, conversations) over the
// member's friends, loaded afresh on every appearance and kept in the friend list
// file; typing in the search bar narrows the friends to the names holding the text;
// a swipe deletes a friend, the add button opens a small menu.
class FriendViewController : public ViewController,
                             public SearchBarDelegate,
                             public TableViewDataSource,
                             public TableViewDelegate {
public:
    static constexpr double kRowHeight = 60;
    static constexpr double kFooterHeight = 25;

    std::string className() const override { return "FriendViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void configUI();
    void loadFriendData();
    void createTableView();
    void showThePopView();
    void rightBtnTouched();
    void pushChat();
    void pushAddFriend();
    // Not reached from any screen.
    void addPerson();
    void getBlackList();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;
    bool canEditRow(TableView& table, const IndexPath& path) override;
    std::string titleForDeleteConfirmationButton(TableView& table, const IndexPath& path) override;
    void commitDelete(TableView& table, const IndexPath& path) override;
    void scrollViewDidScroll(TableView& table) override;

    void searchBarTextDidChange(SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(SearchBar& bar) override;

    // The friends shown, in file order (narrowed by the name filter).
    std::vector<FriendModelPtr> shownFriends() const;

private:
    friend class FriendViewControllerTestApi;

    // A friend with the index of its element in the friend list file.
    struct FriendRow {
        FriendModelPtr model;
        std::size_t fileIndex;
    };

    void rowsFromFile();
    // Narrows the shown rows to the friends whose nickname holds the filter.
    void applyFilter();
    const FriendRow* friendAt(int row) const;
    void setPopMenuShown(bool shown);
    ButtonPtr createBtnWithFrame(const Rect& frame, const std::string& image,
                                 const std::string& title);
    TableViewCellPtr fixedCell(int row) const;
    void push(const ViewControllerPtr& screen);

    std::vector<std::string> m_fixedImages;
    std::vector<std::string> m_fixedTitles;
    std::vector<FriendRow> m_rows;
    std::vector<std::size_t> m_shown;  // indexes into m_rows
    std::string m_filter;
    std::shared_ptr<TableView> m_tableView;
    SearchBarPtr m_searchBar;
    ViewPtr m_popMenu;
    bool m_popShown = false;
};
