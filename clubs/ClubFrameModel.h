#pragma once

#include <memory>

#include "clubs/ClubModel.h"

// A club of the distance row with the width its distance text takes.
class ClubFrameModel {
public:
    static constexpr double kDistanceFontSize = 14;

    const ClubModelPtr& model() const { return m_model; }
    // Rewrites the club's distance as "距离%.2fkm" (missing or empty counts as 0)
    // and measures that text on one line.
    void setModel(const ClubModelPtr& model);
    double width() const { return m_width; }

private:
    ClubModelPtr m_model;
    double m_width = 0;
};
using ClubFrameModelPtr = std::shared_ptr<ClubFrameModel>;
