#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "profile/MemberProfileRecord.h"
#include "profile/SelfModel.h"

// One player's page for the member id set before the push: header with follow and
// add-friend buttons, counts, and his games, activities and album under three tabs.
// Opened from the friend list it also unfriends, blacklists and starts a chat.
class PlayerDetailViewController : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate {
public:
    std::string className() const override { return "PlayerDetailViewController"; }
    void viewDidLoad() override;

    const std::string& member() const { return m_member; }
    void setMember(const std::string& memberId) { m_member = memberId; }
    // "1" when opened from the friend list, which adds the friend actions.
    const std::string& fromBook() const { return m_fromBook; }
    void setFromBook(const std::string& fromBook) { m_fromBook = fromBook; }
    // Whether the player is on the member's chat blacklist; set from the chat
    // client's thread as well.
    bool inBlackList() const { return m_inBlackList->load(); }
    void setInBlackList(bool inBlackList) { m_inBlackList->store(inBlackList); }

    // Loading and building.
    void loadDataWithisRemove(bool isRemove);
    void configUI();
    // The tabs "游戏", "活动", "相册".
    void clickBtn1();
    void clickBtn2();
    void clickBtn3();

    // Actions.
    void followTaWithBtn(const ButtonPtr& button);
    void addFriendWithBtn(const ButtonPtr& button);
    void deleteClick();
    void deleteFriend();
    void addBlackList();
    void jumpChatView();

    // Lists.
    int numberOfRows(TableView& table, int section) override;
    TableViewCellPtr cellForRow(TableView& table, const IndexPath& path) override;
    double heightForRow(TableView& table, const IndexPath& path) override;
    int numberOfItems(CollectionView& album, int section) override;
    CollectionViewCellPtr cellForItem(CollectionView& album, const IndexPath& path) override;
    void didSelectItem(CollectionView& album, const IndexPath& path) override;

private:
    friend class PlayerDetailViewControllerTestApi;

    void buildHeader();
    void buildTabs();
    void buildLists();
    void buildChatButton();
    void addMoreButton();
    // Shows one of the three tab contents; the others and the empty picture hide.
    void showTab(int tab, const ViewPtr& content, bool hasRows);
    void takeRecord(const Value& data);
    // Follow and friend states of a signed-in member.
    void setActionStates();
    bool isOwnPage() const;

    std::string m_member;
    std::string m_fromBook;
    MemberProfileRecord m_record;
    MemberProfileLists m_lists;
    std::vector<SelfModelPtr> m_activities;
    std::shared_ptr<std::atomic<bool>> m_inBlackList = std::make_shared<std::atomic<bool>>(false);

    ImageViewPtr m_avatarView;
    ButtonPtr m_followButton;
    ButtonPtr m_addFriendButton;
    LabelPtr m_nameLabel;
    LabelPtr m_countsLabel;
    ViewPtr m_tabMarker;
    TableViewPtr m_gamesTable;
    TableViewPtr m_activitiesTable;
    CollectionViewPtr m_albumView;
    ImageViewPtr m_emptyImage;
};
