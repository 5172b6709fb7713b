#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "teams/JoinClubModel.h"

// A club to join, 140 high: picture, name, distance, the certified and top-500
// badges, the promotion and, under a divider, the address.
class JoinClubcell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "JoinClubcell";
    static constexpr double kHeight = 140;

    explicit JoinClubcell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "JoinClubcell"; }

    static std::shared_ptr<JoinClubcell> cellWithTableView(TableView& table);
    void setModel(const JoinClubModelPtr& model);
    const JoinClubModelPtr& model() const { return m_model; }
    // "<distance>km"; without a distance, the way from the member's stored place.
    static std::string distanceText(const JoinClubModel& club);

private:
    friend class JoinClubcellTestApi;

    JoinClubModelPtr m_model;
    ImageViewPtr m_picture;
    LabelPtr m_name;
    LabelPtr m_distance;
    ImageViewPtr m_certified;
    ImageViewPtr m_top500;
    ImageViewPtr m_promoIcon;
    LabelPtr m_promo;
    LabelPtr m_address;
};
