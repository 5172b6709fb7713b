#pragma once

#include <string>

#include "platform/ui/TableView.h"
#include "profile/SelfModel.h"

// An activity card of a profile, made of sample texts; its model is only kept.
class SelfActiveCell : public TableViewCell {
public:
    explicit SelfActiveCell(TableViewCellStyle style = TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = "SelfActiveCell");
    std::string className() const override { return "SelfActiveCell"; }

    static constexpr double kRowHeight = 170;

    const SelfModelPtr& model() const { return m_model; }
    void setModel(const SelfModelPtr& model) { m_model = model; }

private:
    SelfModelPtr m_model;
};
