/*
 * The screen shows a private conversation's mute and pin switches as the kit's transport reports
 * them each time it appears, and writes each change straight back to the transport. Clearing the
 * history goes through a confirming action sheet.
 */
#include "platform/chatscreens/ImChatSettingsScreen.h"

#include "platform/chat/ImKit.h"
#include "platform/ui/AlertView.h"

void ImChatSettingsScreen::viewDidLoad() {
    ImConversationSettingsScreen::viewDidLoad();
    setTitle("聊天设置");
    setHeaderHidden(true);
}

void ImChatSettingsScreen::viewWillAppear(bool animated) {
    ImConversationSettingsScreen::viewWillAppear(animated);
    auto& transport = ImKit::shared().transport();
    // The switch shows notifications on, so it is the inverse of the transport's muted flag.
    setSwitchNewMessageNotify(!transport.isConversationMuted(conversationType, targetId));
    setSwitchPinned(transport.isConversationPinned(conversationType, targetId));
}

void ImChatSettingsScreen::onNotifySwitchChanged() {
    // The new value is the switch's own stored state flipped, not read from a control argument.
    bool notify = !switchNewMessageNotify();
    setSwitchNewMessageNotify(notify);
    // Muted is the inverse of notify; both callbacks are null, so the result of the call is not
    // reported back here.
    ImKit::shared().transport().setConversationMuted(conversationType, targetId, !notify, nullptr,
                                                     nullptr);
}

void ImChatSettingsScreen::onPinSwitchChanged(Switch& pinSwitch) {
    setSwitchPinned(pinSwitch.isOn());
    ImKit::shared().transport().setConversationPinned(conversationType, targetId, pinSwitch.isOn());
}

void ImChatSettingsScreen::onClearHistoryTapped() {
    auto sheet =
        AlertView::create(localizedText("IsDeleteHistoryMsg"), "",
                          {localizedText("Cancel"), localizedText("OK")}, AlertStyle::ActionSheet);
    sheet->cancelButtonIndex = 0;
    sheet->destructiveButtonIndex = 1;
    // Type and target are copied so the handler captures no reference to the screen.
    ImConversationType type = conversationType;
    std::string target = targetId;
    sheet->handler = [type, target](int index) {
        // Index 1 is the destructive "OK" button; cancel (0) does nothing.
        if (index == 1) {
            ImKit::shared().transport().clearMessages(type, target);
        }
    };
    sheet->show();
}
