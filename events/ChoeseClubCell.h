/*
 * Declares the arena choice's table cell, which owns one ArenaCardView for its whole life and can
 * be built with no arguments.
 */
#pragma once

#include <string>

#include "events/ArenaCardView.h"
#include "events/ChoeseClubModel.h"
#include "platform/ui/TableView.h"

// An arena as a card of the arena choice.
class ChoeseClubCell : public TableViewCell {
public:
    // The controller dequeues with this same key, so newly built cells and reused ones share it.
    static constexpr const char* kReuseIdentifier = "ChoeseClubCell";

    explicit ChoeseClubCell(TableViewCellStyle style = TableViewCellStyle::Default,
                            const std::string& reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "ChoeseClubCell"; }

    const ChoeseClubModelPtr& model() const { return m_model; }
    void setModel(const ChoeseClubModelPtr& model);

private:
    friend class ChoeseClubCellTestApi;

    ChoeseClubModelPtr m_model;
    ArenaCardViewPtr m_card;
};
