#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// One message of the conversation screen: portrait, name, bubble and time. The
// bubble is as wide as its text up to a largest width, grows to its lines, and the
// row with it.
class ImMessageCell : public TableViewCell {
public:
    static constexpr const char* kReuseId = "ImMessageCell";
    // A bubble of one line and the row that holds it.
    static constexpr double kOneLineBubbleHeight = 32;
    static constexpr double kOneLineRowHeight = 72;

    // The conversation's light grey table, a white bubble for the other side and
    // a green one for the member's own messages.
    static inline const Color kTableColor = Color::rgb(235, 235, 235);
    static inline const Color kOtherBubbleColor = Color::white();
    static inline const Color kOwnBubbleColor = Color::rgb(160, 230, 110);

    ImMessageCell();
    // Colours the bubble for an own message or one from the other side.
    void setOwn(bool own);
    // The size of a bubble's text laid out in a table of that width.
    static Size textSize(const std::string& text, double tableWidth);
    // The row that shows a bubble with text of that size.
    static double rowHeight(Size textSize);
    // A guess at the row of a text, from its characters alone: no layout.
    static double estimatedRowHeight(std::string_view text, double tableWidth);
    // Places the parts for the member's own message (right) or another's (left),
    // with the bubble's text of that size.
    void layout(bool own, Size textSize, double tableWidth);
    std::string className() const override { return "ImMessageCell"; }

    std::shared_ptr<Button> portrait;
    std::shared_ptr<Label> name;
    std::shared_ptr<Button> bubble;
    // The bubble's text, on as many lines as it takes; touches go to the bubble.
    std::shared_ptr<Label> text;
    std::shared_ptr<Label> time;
    // The red mark beside an own message that was not sent; a tap offers to resend.
    std::shared_ptr<Button> resend;
    // Set for the message the cell shows now.
    std::function<void()> onPortrait;
    std::function<void()> onBubble;
    std::function<void()> onResend;
};
