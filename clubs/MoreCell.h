#pragma once

#include <memory>

#include "clubs/MoreModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// The club row, 120 points high.
class MoreCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "id";
    static constexpr double kHeight = 120;

    explicit MoreCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "MoreCell"; }

    // A reused row of the identifier "id", or a new one.
    static std::shared_ptr<MoreCell> cellWithTableViewCell(TableView& tableView);

    const MoreModelPtr& model() const { return m_model; }
    void setModel(const MoreModelPtr& model);

    // The distance shown for a "distance" value: "%.1fkm", empty for 0.
    static std::string distanceText(const Value& distance);
    static bool showsBadge(const Value& approved);

private:
    friend class MoreCellTestApi;

    void buildSubviews();

    MoreModelPtr m_model;
    ImageViewPtr m_picture;
    LabelPtr m_nameLabel;
    LabelPtr m_addressLabel;
    ImageViewPtr m_eventsIcon;
    LabelPtr m_eventsLabel;
    LabelPtr m_distanceLabel;
    ImageViewPtr m_badge;
};
using MoreCellPtr = std::shared_ptr<MoreCell>;
