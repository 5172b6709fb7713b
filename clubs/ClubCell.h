#pragma once

#include <memory>

#include "clubs/ClubFrameModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A club row with its distance text placed by the width the frame record measured.
class ClubCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "id";

    ClubCell();
    std::string className() const override { return "ClubCell"; }
    static std::shared_ptr<ClubCell> cellWithTableViewCell(TableView& tableView);

    void setModel(const ClubFrameModelPtr& model);

private:
    friend class ClubCellTestApi;

    ClubFrameModelPtr m_model;
    ImageViewPtr m_picture;
    LabelPtr m_name;
    LabelPtr m_address;
    LabelPtr m_events;
    ImageViewPtr m_badge;
    LabelPtr m_distance;
    ImageViewPtr m_distanceIcon;
};
