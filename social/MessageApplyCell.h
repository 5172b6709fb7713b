#pragma once

#include "platform/ui/TableView.h"

// A request row with sample texts and "接受" and "拒绝"; no list shows it.
class MessageApplyCell : public TableViewCell {
public:
    explicit MessageApplyCell(const std::string& reuseIdentifier);
    std::string className() const override { return "MessageApplyCell"; }

private:
    void configUI();
};
