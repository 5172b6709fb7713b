#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/chat/ImKit.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The older player page: a table of fixed sample content (header, photo strip,
// joined teams, events and clubs) over the member's loaded record, which it keeps
// but does not show. It answers the chat kit's user information like the
// conversation list.
class PlayerDetailsViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public ImUserInfoSource {
public:
    static constexpr int kPhotoButtons = 8;
    static constexpr int kSampleRows = 3;
    static constexpr double kHeaderHeight = 386;

    std::string className() const override { return "PlayerDetailsViewController"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::string& member() const { return m_member; }
    void setMember(const std::string& memberId) { m_member = memberId; }
    const std::string& fromBook() const { return m_fromBook; }
    void setFromBook(const std::string& fromBook) { m_fromBook = fromBook; }
    bool inBlackList() const { return m_inBlackList->load(); }
    void setInBlackList(bool inBlackList) { m_inBlackList->store(inBlackList); }

    void loadData();
    // Opens the photo viewer at the button's place in the strip.
    void photoClick(int position);
    // Follow and friend request; no control of this page calls them.
    void followTaWithBtn(const ButtonPtr& button);
    void addFriendWithBtn(const ButtonPtr& button);
    void deleteClick();
    void deleteFriend();
    void addBlackList();
    void jumpChatView();

    void getUserInfoWithUserId(const std::string& userId,
                               std::function<void(std::optional<ImUserInfo>)> completion) override;

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    double heightForHeader(TableView& table, int section) override;
    ViewPtr viewForHeader(TableView& table, int section) override;

private:
    friend class PlayerDetailsViewControllerTestApi;

    ViewPtr makeHeader();
    ViewPtr makeFooter();

    std::string m_member;
    std::string m_fromBook;
    Value m_record = Value::dictionary();
    std::shared_ptr<std::atomic<bool>> m_inBlackList = std::make_shared<std::atomic<bool>>(false);
    TableViewPtr m_tableView;
};
