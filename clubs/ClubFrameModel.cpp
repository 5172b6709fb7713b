/*
 * Formats a club's distance with two decimals, e.g. 1.5 becomes "距离1.50km", and stores that text's
 * width; a null model keeps the old width.
 */
#include "clubs/ClubFrameModel.h"

#include <cstdio>

#include "platform/ui/Font.h"

void ClubFrameModel::setModel(const ClubModelPtr& model) {
    m_model = model;
    if (!model)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "距离%.2fkm", model->distance.doubleValue());
    model->distance = std::string(text);
    m_width = TextMeasure::boundingSize(text, Font::system(kDistanceFontSize)).width;
}
