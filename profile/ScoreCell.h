#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "profile/ScoreModel.h"

// A row of the points history: the change in a red circle, its reason and its time.
class ScoreCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "score";

    explicit ScoreCell(const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "ScoreCell"; }

    const ScoreModelPtr& model() const { return m_model; }
    void setModel(const ScoreModelPtr& model);

private:
    friend class ScoreCellTestApi;

    void configUI();

    ScoreModelPtr m_model;
    LabelPtr m_score;
    LabelPtr m_title;
    LabelPtr m_time;
};
using ScoreCellPtr = std::shared_ptr<ScoreCell>;
