#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "clubs/AddressModel.h"
#include "clubs/ClubMemberModel.h"
#include "clubs/FistModel.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ShareSheet.h"

// What a share screen tells the one that opened it (no method is used yet).
class sendMsgToWeChatViewDelegate {
public:
    virtual ~sendMsgToWeChatViewDelegate() = default;
};

// "俱乐部详情" as a table: the club's head, address and link rows, its members and
// records, with a follow star and a share button in a dark bar at the bottom.
class ClubDetailViewController : public ViewController,
                                 public TableViewDataSource,
                                 public TableViewDelegate,
                                 public ShareSheetDelegate {
public:
    // A section row: the head, the address, the members, or a row built from fixed
    // texts (the link rows and the record title).
    using Row = std::variant<std::monostate, FistModelPtr, AddressModelPtr, ClubMemberModelPtr>;

    static constexpr double kBottomBarHeight = 50;
    static constexpr double kOtherRowHeight = 44;

    std::string className() const override { return "ClubDetailViewController"; }
    const std::string& clubId() const { return m_clubId; }
    void setClubId(const std::string& clubId) { m_clubId = clubId; }
    std::weak_ptr<sendMsgToWeChatViewDelegate> delegate;

    void viewDidLoad() override;
    void loadData();

    int numberOfSections(TableView& table) override;
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    double heightForFooter(TableView& table, int section) override;
    void didSelectRow(TableView& table, const IndexPath& path) override;

    void collectionClick();
    void shareClick();
    void onShareButton(int index) override;
    // A text message to the scene (chat 0, moments 1).
    void sharedByWeChatWithText(const std::string& text, int sceneType);

    // The titles and icons of the link rows, by row of section 0 (rows 0 and 1 unused).
    static const std::vector<std::string>& linkTitles();
    static const std::vector<std::string>& linkIcons();

private:
    friend class ClubDetailViewControllerTestApi;

    void buildTable();
    void buildBottomBar();
    void showClub(const Value& record);
    void push(const ViewControllerPtr& screen);
    void openAddress();
    void openCode();
    std::string recordText(const std::string& key) const { return m_club[key].text(); }

    std::string m_clubId;
    Value m_club;
    std::vector<std::vector<Row>> m_sections;
    std::shared_ptr<TableView> m_tableView;
    ButtonPtr m_followButton;
    ButtonPtr m_shareButton;
};
