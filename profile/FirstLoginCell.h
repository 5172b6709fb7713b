#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

// The me tab's row for a visitor: a grey person and "点击登录或注册".
class FirstLoginCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FirstLoginCell";

    FirstLoginCell();
    std::string className() const override { return "FirstLoginCell"; }

    // A row of the table's reuse queue, or a new one.
    static std::shared_ptr<FirstLoginCell> cellWithTableView(TableView& tableView);
};
