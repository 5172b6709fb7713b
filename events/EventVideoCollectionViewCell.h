#pragma once

#include <memory>
#include <string>

#include "events/EventMovieModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// A film's card: its picture, its name and a fixed second line.
class EventVideoCollectionViewCell : public CollectionViewCell {
public:
    // The card's height in the grid; everything it shows stays inside it.
    static constexpr double kCardHeight = 150;

    explicit EventVideoCollectionViewCell(const Rect& frame = {});
    std::string className() const override { return "EventVideoCollectionViewCell"; }

    // Picture and name of the film; the record is not kept.
    void setModel(const EventMovieModel& model);

    void layoutSubviews() override;

private:
    friend class EventVideoCollectionViewCellTestApi;

    // Laid out once, from the first width the card gets.
    void createCell(double width);

    ImageViewPtr m_avaturImage;
    LabelPtr m_eventName;
    LabelPtr m_eventDetail;
    bool m_built = false;
};
using EventVideoCollectionViewCellPtr = std::shared_ptr<EventVideoCollectionViewCell>;
