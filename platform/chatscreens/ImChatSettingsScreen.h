#pragma once

#include <string>

#include "platform/chatscreens/ImConversationSettingsScreen.h"

// The kit's settings of a private conversation: notifications (mute), pin and
// clearing the history, straight on the kit's store.
class ImChatSettingsScreen : public ImConversationSettingsScreen {
public:
    std::string className() const override { return "ImChatSettingsScreen"; }

    std::string targetId;
    ImConversationType conversationType = ImConversationType::Private;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void onNotifySwitchChanged() override;
    void onPinSwitchChanged(Switch& pinSwitch) override;
    void onClearHistoryTapped() override;
};
