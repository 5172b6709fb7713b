#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

// The row shown until the first club list arrives: the picture "rph".
class ClubNoneCell : public TableViewCell {
public:
    ClubNoneCell();
    std::string className() const override { return "ClubNoneCell"; }

private:
    friend class ClubNoneCellTestApi;

    ImageViewPtr m_picture;
};
