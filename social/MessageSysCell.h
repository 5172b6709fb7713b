#pragma once

#include "platform/ui/TableView.h"

// A system-message row of the messages family that adds nothing to a plain row; no list shows it.
class MessageSysCell : public TableViewCell {
public:
    explicit MessageSysCell(const std::string& reuseIdentifier)
        : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {}
    std::string className() const override { return "MessageSysCell"; }
};
