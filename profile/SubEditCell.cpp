/*
 * Makes the avatar row, reusing a queued row when the table has one, and sets its picture each
 * time a row is handed out.
 */
#include "profile/SubEditCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

SubEditCell::SubEditCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    auto title = make<Label>(Rect{15, 20, 200, 20});
    title->setText("头像");
    contentView()->addSubview(title);

    // The 50-point avatar ends 5 from the right edge: x is the screen width minus 55.
    m_avatar = make<ImageView>(Rect{Window::screenSize().width - 55, 5, 50, 50});
    contentView()->addSubview(m_avatar);
}

std::shared_ptr<SubEditCell> SubEditCell::cellWithTableView(TableView& tableView,
                                                            const ImagePtr& image) {
    // A queued cell of another type casts to null, and a new SubEditCell is made instead.
    auto cell =
        std::dynamic_pointer_cast<SubEditCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    if (!cell)
        cell = make<SubEditCell>();
    // Runs for reused and new rows alike, so a reused row does not keep an earlier picture.
    cell->creatUIWithImage(image);
    return cell;
}

void SubEditCell::creatUIWithImage(const ImagePtr& image) {
    m_avatar->setImage(image);
}
