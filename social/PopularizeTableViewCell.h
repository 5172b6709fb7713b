#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "social/PromoModel.h"

// A promotion card: name (two lines at most), picture, description (one line),
// "查看详情" with an arrow, in a rounded frame. The parts keep the sizes set when
// the card is built.
class PopularizeTableViewCell : public TableViewCell {
public:
    PopularizeTableViewCell();
    std::string className() const override { return "PopularizeTableViewCell"; }

    void setModel(const PromoModelPtr& model);

    LabelPtr promoName;
    ImageViewPtr promoImage;
    LabelPtr promoDesc;

private:
    void createMessageUI();
};
