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

    ImMessageCell();
    std::string className() const override { return "ImMessageCell"; }

    std::shared_ptr<Button> portrait;
    std::shared_ptr<Label> name;
    std::shared_ptr<Button> bubble;
    std::shared_ptr<Label> time;
    // Set for the message the cell shows now.
    std::function<void()> onPortrait;
    std::function<void()> onBubble;
};
