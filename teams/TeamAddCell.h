#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "teams/TeamAddModel.h"

// A game row: the game's 4:1 banner with its name at the lower right.
class TeamAddCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MyClubCell";

    explicit TeamAddCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "TeamAddCell"; }

    // The row height of a list of games: the banner and 20 points.
    static double rowHeight();
    static std::shared_ptr<TeamAddCell> cellWithTableView(TableView& table);

    void setModel(const TeamAddModelPtr& model);
    const TeamAddModelPtr& model() const { return m_model; }

private:
    friend class TeamAddCellTestApi;

    TeamAddModelPtr m_model;
    ImageViewPtr m_banner;
    LabelPtr m_nameLabel;
};
