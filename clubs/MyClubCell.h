/*
 * Declares a table cell that shows one fixed sample club row, built entirely in its constructor.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"

// A fixed sample club row.
class MyClubCell : public TableViewCell {
public:
    MyClubCell(TableViewCellStyle style, const std::string& reuseIdentifier);
    std::string className() const override { return "MyClubCell"; }
};
