#pragma once

#include <string>

#include "platform/chatscreens/ImConversationScreen.h"

// One conversation of the list: its settings button opens the discussion's or
// the private chat's settings, a tapped portrait opens that player.
class ChatViewController : public ImConversationScreen {
public:
    using ImConversationScreen::ImConversationScreen;
    std::string className() const override { return "ChatViewController"; }
    void viewDidLoad() override;
    // The screen of a list's row: its type, target id and title.
    static std::shared_ptr<ChatViewController> opening(const ImConversationModel& conversation);

    void onSettingsButton() override;
    void onTapPortrait(const std::string& userId) override;

    const ImConversationModel& conversation() const { return m_conversation; }
    void setConversation(const ImConversationModel& conversation) { m_conversation = conversation; }

private:
    ImConversationModel m_conversation;
};
