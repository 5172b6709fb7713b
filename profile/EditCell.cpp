/*
 * Builds and fills a row with a title label on the left and a grey right-aligned value label,
 * reusing queued rows of the same identifier.
 */
#include "profile/EditCell.h"

#include "platform/ui/Window.h"

EditCell::EditCell() : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setAccessoryType(TableViewCellAccessory::DisclosureIndicator);

    m_title = make<Label>(Rect{15, 12, 100, 20});
    m_title->setFont(Font::system(15));
    contentView()->addSubview(m_title);

    // The value runs from x 120 to 40 points short of the screen's right edge, leaving room for
    // the disclosure arrow.
    m_edit = make<Label>(Rect{120, 10, Window::screenSize().width - 160, 20});
    m_edit->setFont(Font::system(15));
    m_edit->setTextColor(Color::gray());
    m_edit->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(m_edit);
}

std::shared_ptr<EditCell> EditCell::cellWithTableView(TableView& tableView, const std::string& text,
                                                      const std::optional<std::string>& editText) {
    auto cell =
        std::dynamic_pointer_cast<EditCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    // A queued row that is not an EditCell casts to null, and a fresh cell is made instead.
    if (!cell)
        cell = make<EditCell>();
    cell->creatSubWithText(text, editText);
    return cell;
}

void EditCell::creatSubWithText(const std::string& text,
                                const std::optional<std::string>& editText) {
    m_title->setText(text);
    // Both labels are set on every call, so a reused row never keeps an earlier value.
    m_edit->setText(editText.value_or(""));
}
