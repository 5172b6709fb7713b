#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "teams/TeamModel.h"

// The team row, 120 points high: badge, name, game, win rate, points and captain.
class TeamCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MyClubCell";
    static constexpr double kHeight = 120;

    explicit TeamCell(TableViewCellStyle style = TableViewCellStyle::Default,
                      const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "TeamCell"; }

    // A reused row of the identifier "MyClubCell", or a new one.
    static std::shared_ptr<TeamCell> cellWithTableView(TableView& tableView);

    const TeamModelPtr& model() const { return m_model; }
    void setModel(const TeamModelPtr& model);

    // "50%" for 0.5; "%.0f" of the points.
    static std::string winRateText(float winRate);
    static std::string pointsText(float points);

private:
    friend class TeamCellTestApi;

    void buildSubviews();

    TeamModelPtr m_model;
    ImageViewPtr m_badge;
    LabelPtr m_nameLabel;
    LabelPtr m_gameLabel;
    LabelPtr m_winRateLabel;
    LabelPtr m_pointsLabel;
    ImageViewPtr m_captainView;
    LabelPtr m_captainLabel;
};
using TeamCellPtr = std::shared_ptr<TeamCell>;
