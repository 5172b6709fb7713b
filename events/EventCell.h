#pragma once

#include <memory>
#include <string>

#include "events/EventModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

// One event as a card: picture, title, start date and a state badge.
class EventCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ID";

    explicit EventCell(TableViewCellStyle style = TableViewCellStyle::Default,
                       const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "EventCell"; }

    // A reused card of the table, or a new one; white either way.
    static std::shared_ptr<EventCell> cellWithTableView(TableView& table);
    // The badge image of a state: "ing", "pending" or "end".
    static std::string badgeImageName(const std::string& state);

    const EventModelPtr& model() const { return m_model; }
    void setModel(const EventModelPtr& model);

private:
    friend class EventCellTestApi;

    void creatCell();

    EventModelPtr m_model;
    ImageViewPtr m_picture;
    LabelPtr m_title;
    LabelPtr m_date;
    ImageViewPtr m_badge;
};
using EventCellPtr = std::shared_ptr<EventCell>;
