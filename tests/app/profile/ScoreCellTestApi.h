#pragma once

#include "profile/ScoreCell.h"

// Read access to a ScoreCell's inside, for its tests.
class ScoreCellTestApi {
public:
    explicit ScoreCellTestApi(const ScoreCell& cell) : m_cell(cell) {}

    LabelPtr scoreLabel() const { return m_cell.m_score; }
    LabelPtr titleLabel() const { return m_cell.m_title; }
    LabelPtr timeLabel() const { return m_cell.m_time; }

private:
    const ScoreCell& m_cell;
};
