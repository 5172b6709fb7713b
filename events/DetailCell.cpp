/*
 * Builds an icon and a one-line label at fixed positions on construction; setModel fills them from
 * the model's img and fromDate texts.
 */
#include "events/DetailCell.h"

#include "platform/ui/Window.h"

DetailCell::DetailCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creatUI();
}

void DetailCell::creatUI() {
    m_icon = std::make_shared<ImageView>(Rect{10, 15, 15, 15});
    contentView()->addSubview(m_icon);
    m_label = std::make_shared<Label>(Rect{35, 15, Window::screenSize().width - 45, 15});
    m_label->setFont(Font::system(15));
    m_label->setTextColor(Color::rgb(32, 32, 32));
    contentView()->addSubview(m_label);
}

void DetailCell::setModel(const EventsDetailModelPtr& model) {
    m_model = model;
    // A null model clears both icon and text, so a reused cell keeps nothing of its previous row.
    m_icon->setImage(model ? Image::named(model->img.text()) : nullptr);
    m_label->setText(model ? model->fromDate.text() : std::string());
}
