#pragma once

#include "platform/ui/TableView.h"

// A promotion row of the messages family that adds nothing to a plain row; no list shows it.
class MessageActiveCell : public TableViewCell {
public:
    explicit MessageActiveCell(const std::string& reuseIdentifier)
        : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {}
    std::string className() const override { return "MessageActiveCell"; }
};
