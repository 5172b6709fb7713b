/*
 * Builds one grid tile half the screen wide. A bordered picture has the stage label laid over it,
 * and the event name and start date sit below. The views are kept for the list screen to fill in,
 * and the texts shown here are sample values.
 */
#include "events/MyEventCollectionCell.h"

#include "platform/ui/Window.h"

MyEventCollectionCell::MyEventCollectionCell(const Rect& frame) : CollectionViewCell(frame) {
    const double half = Window::screenSize().width / 2;
    auto container = make<View>(Rect{0, 0, half, 150});
    contentView()->addSubview(container);

    m_imageView = make<ImageView>(Rect{10, 10, half - 20, 105});
    m_imageView->setImage(Image::named("addTeamIcon"));
    m_imageView->setCornerRadius(5);
    m_imageView->setClipsToBounds(true);
    m_imageView->setBorderWidth(1);
    m_imageView->setBorderColor(Color::white());
    container->addSubview(m_imageView);

    // The image view is 105 high, so this 20-high label at y 85 sits flush with its bottom-left
    // corner; it is added to the image view and is clipped with it.
    m_stageLbl = make<Label>(Rect{0, 85, 60, 20});
    m_stageLbl->setTextColor(Color::white());
    m_stageLbl->setTextAlignment(TextAlignment::Center);
    m_stageLbl->setFont(Font::system(13));
    m_stageLbl->setBackgroundColor(Color::rgb(85, 85, 85, 0.8));
    m_imageView->addSubview(m_stageLbl);

    m_nameLabel = make<Label>(Rect{10, 115, half - 20, 20});
    m_nameLabel->setFont(Font::system(14));
    m_nameLabel->adjustsFontSizeToFitWidth = true;
    m_nameLabel->setText("赛事名称");
    container->addSubview(m_nameLabel);

    // Starts half-way down the 20-point name label, so the two lines pack tightly under the
    // picture.
    m_dateLabel = make<Label>(Rect{10, 127.5, half - 20, 30});
    m_dateLabel->setFont(Font::system(13));
    m_dateLabel->setText("2015-10-01");
    container->addSubview(m_dateLabel);
}
