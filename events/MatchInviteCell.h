#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

// A sign-up form row "邀请" with "+" and "-" buttons; no form shows it yet and the
// buttons do nothing.
class MatchInviteCell : public TableViewCell {
public:
    explicit MatchInviteCell(TableViewCellStyle style = TableViewCellStyle::Default,
                             const std::string& reuseIdentifier = "");
    std::string className() const override { return "MatchInviteCell"; }
};
