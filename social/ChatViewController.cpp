/*
 * Opens one conversation and routes its settings button and portrait taps to this app's own
 * screens. opening copies a list row's type, target id and title into a new screen. The settings
 * button pushes the discussion settings or the kit's private-chat settings, depending on the type.
 */
#include "social/ChatViewController.h"

#include "platform/chatscreens/ImChatSettingsScreen.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WeakBinding.h"
#include "social/DiscussSettingViewController.h"
#include "social/PlayerDetailViewController.h"

std::shared_ptr<ChatViewController> ChatViewController::opening(
    const ImConversationModel& conversation) {
    // Only the type, id and title are copied here; callers that need the full model pass it
    // through setConversation.
    auto chat = std::make_shared<ChatViewController>();
    chat->conversationType = conversation.conversationType;
    chat->targetId = conversation.targetId;
    chat->setTitle(conversation.conversationTitle);
    return chat;
}

void ChatViewController::viewDidLoad() {
    ImConversationScreen::viewDidLoad();
    navigationItem().setRightBarButtonItem(BarButtonItem::withImage(
        "Setting",
        whileAlive(weakAs<ChatViewController>(), &ChatViewController::onSettingsButton)));
}

void ChatViewController::onSettingsButton() {
    // Discussions use this app's settings screen; every other type opens the kit's settings screen
    // as a private chat.
    if (conversationType == ImConversationType::Discussion) {
        auto settings = std::make_shared<DiscussSettingViewController>();
        settings->setRequestId(targetId);
        navigationController()->pushViewController(settings, true);
        return;
    }
    auto settings = std::make_shared<ImChatSettingsScreen>();
    settings->targetId = targetId;
    settings->conversationType = ImConversationType::Private;
    navigationController()->pushViewController(settings, true);
}

void ChatViewController::onTapPortrait(const std::string& userId) {
    // A portrait with no user id opens nothing.
    if (userId.empty()) {
        return;
    }
    auto player = std::make_shared<PlayerDetailViewController>();
    player->setMember(userId);
    navigationController()->pushViewController(player, true);
}
