/*
 * Wraps an ArenaCardView in a table cell. setModel keeps the model and refills the card, using a
 * default-built model when given null so that nothing null is dereferenced.
 */
#include "events/ChoeseClubCell.h"

ChoeseClubCell::ChoeseClubCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier), m_card(ArenaCardView::create()) {
    contentView()->addSubview(m_card);
}

void ChoeseClubCell::setModel(const ChoeseClubModelPtr& model) {
    m_model = model;
    const ChoeseClubModel empty;
    const ChoeseClubModel& arena = model ? *model : empty;
    m_card->fill(arena.name, arena.avatarUrl, arena.clubName, arena.clubAddress, arena.cTeams);
}
