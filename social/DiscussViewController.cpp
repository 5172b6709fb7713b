/*
 * Lists only the member's discussions from the chat kit. The add button opens the friend picker
 * set up to create a discussion, and a tapped row opens that discussion's chat screen.
 */
#include "social/DiscussViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "social/ChatViewController.h"
#include "social/SelectFriendsViewController.h"

void DiscussViewController::viewDidLoad() {
    ImConversationListScreen::viewDidLoad();
    setTitle("讨论组");
    view()->setBackgroundColor(Color::white());
    navigationItem().setRightBarButtonItem(BarButtonItem::system(
        BarButtonSystemItem::Add,
        whileAlive(weakAs<DiscussViewController>(), &DiscussViewController::createGroup)));
    setDisplayConversationTypes({ImConversationType::Discussion});
    conversationListTableView()->setTableFooterView(View::create());
}

void DiscussViewController::createGroup() {
    auto picker = std::make_shared<SelectFriendsViewController>();
    // The picker gets the member function that creates the discussion, so picking friends starts a
    // new discussion rather than a chat.
    picker->setGroupBlock(&SelectFriendsViewController::createDiscussion);
    navigationController()->pushViewController(picker, true);
}

void DiscussViewController::onSelectConversation(const ImConversationModel& conversation) {
    // The chat screen gets the row's type, id and title through opening; the full model is not set
    // here.
    navigationController()->pushViewController(ChatViewController::opening(conversation), true);
}
