/*
 * Builds the address row, a fixed pin icon beside a grey label, and fills the label from an
 * address model.
 */
#include "clubs/LocationCell.h"

#include "clubs/ClubRowText.h"
#include "clubs/ClubRowViews.h"
#include "platform/ui/Window.h"

LocationCell::LocationCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    const double w = Window::screenSize().width;
    ClubRowViews::image(contentView(), {12, 12, 20, 20}, "club_location");
    // The label starts at x 44 and is w - 44 wide, so it runs to the right screen edge; it shows
    // the sample address until setModel is called.
    m_address = ClubRowViews::label(contentView(), {44, 12, w - 44, 20}, 13, Color::lightGray(),
                                    kSampleAddress);
}

std::shared_ptr<LocationCell> LocationCell::cellWithTableView(TableView& tableView) {
    if (auto reused = ClubRowViews::dequeue<LocationCell>(tableView, kReuseIdentifier))
        return reused;
    return std::make_shared<LocationCell>();
}

void LocationCell::setModel(const AddressModelPtr& model) {
    m_model = model;
    // A null model clears the label.
    m_address->setText(model ? clubRowText(model->address) : std::string());
}
