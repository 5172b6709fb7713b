#pragma once

#include <string>

#include "platform/ui/TableView.h"

// An event the member joined, on the older player page: fixed sample content.
class JoinedEventCell : public TableViewCell {
public:
    explicit JoinedEventCell(TableViewCellStyle style = TableViewCellStyle::Default,
                             const std::string& reuseIdentifier = "");
    std::string className() const override { return "JoinedEventCell"; }
};
