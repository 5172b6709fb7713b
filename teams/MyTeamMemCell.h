/*
 * Declares the member row: a fixed reuse id and 90-point height for the table, and three game-icon
 * slots exposed read-only so callers can see which are shown. The views are built once and only
 * refilled by setModel.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "teams/TeamDtailModel.h"

// A member row, 90 high: avatar, nickname, position, a gender badge with the age,
// up to three game icons and the self-description.
class MyTeamMemCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MyClubCell";
    static constexpr double kHeight = 90;
    // Number of icon slots; setModel shows at most this many games.
    static constexpr std::size_t kGameIcons = 3;

    explicit MyTeamMemCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "MyTeamMemCell"; }

    static std::shared_ptr<MyTeamMemCell> cellWithTableView(TableView& table);
    void setModel(const TeamDtailModelPtr& model);
    const TeamDtailModelPtr& model() const { return m_model; }

    const std::array<ImageViewPtr, kGameIcons>& gameIcons() const { return m_games; }

private:
    friend class MyTeamMemCellTestApi;

    TeamDtailModelPtr m_model;
    ImageViewPtr m_avatar;
    LabelPtr m_nickname;
    LabelPtr m_position;
    ImageViewPtr m_gender;
    LabelPtr m_age;
    std::array<ImageViewPtr, kGameIcons> m_games;
    LabelPtr m_desc;
};
