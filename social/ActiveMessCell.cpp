/*
 * Lays out a promotion row once, at construction, for the current screen width, and fills its
 * picture and name on each setModel.
 */
#include "social/ActiveMessCell.h"

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

ActiveMessCell::ActiveMessCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    configUI();
}

void ActiveMessCell::configUI() {
    const double width = Window::screenSize().width;
    contentView()->setBackgroundColor(Color::white());
    // For a 375-wide screen: (375 − 20) × 2 / 3 ≈ 236.7, so the picture ends near y 246.7 and the
    // label starts near y 251.7.
    const double pictureBottom = 10 + pictureHeight(width);
    imgV = std::make_shared<ImageView>(Rect{10, 10, width - 20, pictureBottom - 10});
    imgV->setBackgroundColor(Color::lightGray());
    contentView()->addSubview(imgV);
    label = std::make_shared<Label>(Rect{10, pictureBottom + 5, width - 20, 25});
    label->setFont(Font::system(16));
    label->setTextColor(Color::rgb(32, 32, 32));
    contentView()->addSubview(label);
}

void ActiveMessCell::setModel(const ActiveMessModelPtr& model) {
    m_model = model;
    // A null model returns early, so the previous picture and name stay in the cell.
    if (!model)
        return;
    ImageCache::setImage(imgV, model->promoThumbnail.text());
    label->setText(model->promoName.text());
}
