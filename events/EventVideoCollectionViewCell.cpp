#include "events/EventVideoCollectionViewCell.h"

#include "platform/ui/ImageCacheViews.h"

namespace {

// The card is 150 high, with 5 points to the next row: the two lines under the
// picture stay inside it (the picture gives up the 15 points the date needs), so
// that the next row's picture never covers the date.
constexpr double kNameHeight = 25;
constexpr double kDetailHeight = 20;
constexpr double kPictureHeight =
    EventVideoCollectionViewCell::kCardHeight - kNameHeight - kDetailHeight;

}  // namespace

EventVideoCollectionViewCell::EventVideoCollectionViewCell(const Rect& frame)
    : CollectionViewCell(frame) {
    m_avaturImage = make<ImageView>();
    m_avaturImage->setImage(Image::named("IMG_0150"));
    m_eventName = make<Label>();
    m_eventName->setText("比赛视频");
    m_eventName->setTextColor(Color::rgb(74, 74, 74));
    m_eventName->adjustsFontSizeToFitWidth = true;
    m_eventDetail = make<Label>();
    m_eventDetail->setFont(Font::system(12));
    m_eventDetail->setTextColor(Color::hex(0x999999));
    m_eventDetail->adjustsFontSizeToFitWidth = true;
    m_eventDetail->setText("july 23,2015");
    if (frame.width() > 0)
        createCell(frame.width());
}

void EventVideoCollectionViewCell::createCell(double width) {
    m_built = true;
    m_avaturImage->setFrame({0, 0, width, kPictureHeight});
    contentView()->addSubview(m_avaturImage);
    m_eventName->setFrame({0, kPictureHeight, width, kNameHeight});
    contentView()->addSubview(m_eventName);
    m_eventDetail->setFrame({0, kPictureHeight + kNameHeight, width, kDetailHeight});
    contentView()->addSubview(m_eventDetail);
}

void EventVideoCollectionViewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    if (!m_built && bounds().width() > 0)
        createCell(bounds().width());
}

void EventVideoCollectionViewCell::setModel(const EventMovieModel& model) {
    ImageCache::setImage(m_avaturImage, model.imgUrl.text());
    m_eventName->setText(model.filmName.text());
}
