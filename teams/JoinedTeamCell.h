/*
 * Declares the older team row, whose whole layout is made in its constructor; setModel changes
 * only the picture, and the test API is friended to reach the private views.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "teams/TeamModel.h"

// The older joined-team row: the team's picture over fixed sample content.
class JoinedTeamCell : public TableViewCell {
public:
    // Number of placeholder portraits in the strip; it also sets the strip's content width.
    static constexpr int kSamplePortraits = 9;

    explicit JoinedTeamCell(TableViewCellStyle style = TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = "");
    std::string className() const override { return "JoinedTeamCell"; }

    const TeamModelPtr& model() const { return m_model; }
    void setModel(const TeamModelPtr& model);

private:
    friend class JoinedTeamCellTestApi;

    void creatUI();

    TeamModelPtr m_model;
    ImageViewPtr m_picture;
};
