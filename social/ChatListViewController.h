#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/chat/ImKit.h"
#include "platform/chatscreens/ImConversationListScreen.h"
#include "platform/ui/Button.h"

class TapGestureRecognizer;

// "会话": the member's private chats and discussions on the chat kit, a pop menu
// behind the add button, and the names and portraits the kit asks for.
class ChatListViewController : public ImConversationListScreen, public ImUserInfoSource {
public:
    std::string className() const override { return "ChatListViewController"; }
    void viewDidLoad() override;

    void creatUI();
    void jumpToFriend();
    void tableViewTouchInSide();
    void showThePopView();
    void createPopMenuView();
    std::shared_ptr<Button> createBtnWithFrame(const Rect& frame, const std::string& image,
                                               const std::string& title);
    void pushChat();
    void pushAddFriend();
    void pushAddressBook();

    void onSelectConversation(const ImConversationModel& conversation) override;
    void willDisplayConversationCell(TableViewCell&, const IndexPath&) override {}
    void conversationListDidScroll() override;
    bool listsConversations() override;
    std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) override {
        return "删除会话";
    }

    // The member himself from his record, else the first friend of the friend list
    // file with that id, else none. Reads both files afresh and touches no view.
    static std::optional<ImUserInfo> userInfoForUserId(const std::string& userId);
    void getUserInfoWithUserId(const std::string& userId,
                               std::function<void(std::optional<ImUserInfo>)> completion) override;

private:
    friend class ChatListViewControllerTestApi;

    void registerUserInfoSource();
    void hidePopMenu();

    ViewPtr m_popView;
    bool m_isShown = false;
    std::shared_ptr<TapGestureRecognizer> m_tap;
};
