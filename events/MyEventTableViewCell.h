#pragma once

#include <string>

#include "platform/ui/TableView.h"

// An entertainment match as a row of fixed sample content; no list shows it yet.
class MyEventTableViewCell : public TableViewCell {
public:
    static constexpr double kHeight = 150;

    explicit MyEventTableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                                  const std::string& reuseIdentifier = "MyEventTableViewCell");
    std::string className() const override { return "MyEventTableViewCell"; }
};
