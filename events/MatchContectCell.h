#pragma once

#include <string>

#include "platform/ui/TableView.h"

// A sign-up form row "联系方式" with a sample room number; no form shows it yet.
class MatchContectCell : public TableViewCell {
public:
    explicit MatchContectCell(TableViewCellStyle style = TableViewCellStyle::Default,
                              const std::string& reuseIdentifier = "");
    std::string className() const override { return "MatchContectCell"; }
};
