#pragma once

#include <memory>

#include "clubs/FistModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The head row of the table club page: picture, name, stars, events and the mark.
class ClubDetailCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ClubDetailCell";

    ClubDetailCell();
    std::string className() const override { return "ClubDetailCell"; }
    static std::shared_ptr<ClubDetailCell> cellWithTableView(TableView& tableView);

    // Reads avatar, name, level, approved and participations.
    void setModel(const FistModelPtr& model);
    const FistModelPtr& model() const { return m_model; }
    // "star_1" to "star_5" for a whole-number level of 1 to 5, else empty.
    static std::string starImageName(const Value& level);

private:
    friend class ClubDetailCellTestApi;

    FistModelPtr m_model;
    ImageViewPtr m_avatar;
    LabelPtr m_name;
    ImageViewPtr m_stars;
    LabelPtr m_events;
    ImageViewPtr m_badge;
};
