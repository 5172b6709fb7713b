#pragma once

#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "profile/SelfGameModel.h"

// A game account of a profile: the game's banner with the server and the account on it.
class SelfGameCell : public TableViewCell {
public:
    explicit SelfGameCell(TableViewCellStyle style = TableViewCellStyle::Default,
                          const std::string& reuseIdentifier = "SelfGameCell");
    std::string className() const override { return "SelfGameCell"; }

    // The row height the profile lists give this row.
    static double rowHeight();

    const SelfGameModelPtr& model() const { return m_model; }
    void setModel(const SelfGameModelPtr& model);

private:
    friend class SelfGameCellTestApi;

    SelfGameModelPtr m_model;
    ImageViewPtr m_banner;
    LabelPtr m_serverLabel;
    LabelPtr m_accountLabel;
};
