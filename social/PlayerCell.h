#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "social/PlayerModel.h"

// One row of the player list, 120 points high: avatar, name, distance and last
// activity, gender badge with the age, up to three game icons, points and the
// description line.
class PlayerCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "player";
    static constexpr double kHeight = 120;
    static constexpr std::size_t kMaxGameIcons = 3;

    explicit PlayerCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "PlayerCell"; }

    // A reused row of the identifier "player", or a new one.
    static std::shared_ptr<PlayerCell> cellWithTableView(TableView& tableView);
    void creatSubView();

    const PlayerModelPtr& model() const { return m_model; }
    void setModel(const PlayerModelPtr& model);

    // "12分钟前", "3小时前", "2天前"; empty when the time is missing or unreadable.
    static std::string activityText(const Value& activeDate);
    // The distance label's text and font size for a player, measured from the
    // member's stored position.
    static std::pair<std::string, double> distanceText(const PlayerModel& player);

private:
    friend class PlayerCellTestApi;

    void showGameIcons(const Value& items);

    PlayerModelPtr m_model;
    ImageViewPtr m_avatar;
    LabelPtr m_nameLabel;
    LabelPtr m_distanceLabel;
    ImageViewPtr m_genderBadge;
    LabelPtr m_ageLabel;
    std::array<ImageViewPtr, kMaxGameIcons> m_gameIcons;
    ImageViewPtr m_pointsIcon;
    LabelPtr m_pointsLabel;
    LabelPtr m_descLabel;
};
using PlayerCellPtr = std::shared_ptr<PlayerCell>;
