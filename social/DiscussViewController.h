#pragma once

#include <string>

#include "platform/chatscreens/ImConversationListScreen.h"

// "讨论组": the member's discussions; the add button starts one from his friends.
class DiscussViewController : public ImConversationListScreen {
public:
    std::string className() const override { return "DiscussViewController"; }
    void viewDidLoad() override;

    void createGroup();
    void onSelectConversation(const ImConversationModel& conversation) override;
};
