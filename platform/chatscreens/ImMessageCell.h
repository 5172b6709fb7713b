#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// One message of the conversation screen: portrait, name, bubble and time.
class ImMessageCell : public TableViewCell {
public:
    static constexpr const char* kReuseId = "ImMessageCell";

    // The conversation's light grey table, a white bubble for the other side and
    // a green one for the member's own messages.
    static inline const Color kTableColor = Color::rgb(235, 235, 235);
    static inline const Color kOtherBubbleColor = Color::white();
    static inline const Color kOwnBubbleColor = Color::rgb(160, 230, 110);

    ImMessageCell();
    // Colours the bubble for an own message or one from the other side.
    void setOwn(bool own);
    std::string className() const override { return "ImMessageCell"; }

    std::shared_ptr<Button> portrait;
    std::shared_ptr<Label> name;
    std::shared_ptr<Button> bubble;
    std::shared_ptr<Label> time;
    // The red mark beside an own message that was not sent; a tap offers to resend.
    std::shared_ptr<Button> resend;
    // Set for the message the cell shows now.
    std::function<void()> onPortrait;
    std::function<void()> onBubble;
    std::function<void()> onResend;
};
