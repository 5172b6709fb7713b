#include "social/LTableViewCell.h"

LTableViewCell::LTableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creat();
}

void LTableViewCell::creat() {
    m_checkImageView = make<ImageView>(Rect{15, 15, 20, 20});
    m_checkImageView->setImage(Image::named("unchecked.png"));
    addSubview(m_checkImageView);
}

void LTableViewCell::setChecked(bool checked) {
    m_checked = checked;
    m_checkImageView->setImage(Image::named(checked ? "checked.png" : "unchecked.png"));
    if (!backgroundView())
        setBackgroundView(View::create());
    backgroundView()->setBackgroundColor(checked ? Color::rgb(223, 230, 250) : Color::white());
    setNeedsLayout();
}
