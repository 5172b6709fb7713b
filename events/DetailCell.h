/*
 * A row cell holding its model and showing its icon and text.
 */
#pragma once

#include <string>

#include "events/EventsDetailModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// A row of the event page: a small icon and one line of text.
class DetailCell : public TableViewCell {
public:
    // The identifier EventDetailViewController registers and dequeues; it is also the
    // constructor's default.
    static constexpr const char* kReuseIdentifier = "detail";

    explicit DetailCell(TableViewCellStyle style = TableViewCellStyle::Default,
                        const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "DetailCell"; }

    const EventsDetailModelPtr& model() const { return m_model; }
    void setModel(const EventsDetailModelPtr& model);

private:
    friend class DetailCellTestApi;

    void creatUI();

    // Kept so model() returns what the cell last showed.
    EventsDetailModelPtr m_model;
    ImageViewPtr m_icon;
    LabelPtr m_label;
};
