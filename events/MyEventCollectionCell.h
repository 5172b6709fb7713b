#pragma once

#include <memory>
#include <string>

#include "events/MyEventModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// An event of the member in the grid: picture with the stage on it, name, date.
class MyEventCollectionCell : public CollectionViewCell {
public:
    explicit MyEventCollectionCell(const Rect& frame = {});
    std::string className() const override { return "MyEventCollectionCell"; }

    ImageViewPtr imageView() const { return m_imageView; }
    LabelPtr nameLabel() const { return m_nameLabel; }
    LabelPtr dateLabel() const { return m_dateLabel; }
    LabelPtr stageLbl() const { return m_stageLbl; }
    MyEventModelPtr model;

private:
    ImageViewPtr m_imageView;
    LabelPtr m_nameLabel;
    LabelPtr m_dateLabel;
    LabelPtr m_stageLbl;
};
