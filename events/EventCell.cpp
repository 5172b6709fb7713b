/*
 * Builds a card's picture, title, date and badge once per cell, sized from the screen width.
 * setModel then fills them, and cellWithTableView reuses a queued card before making a new one.
 */
#include "events/EventCell.h"

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

EventCell::EventCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    creatCell();
}

std::shared_ptr<EventCell> EventCell::cellWithTableView(TableView& table) {
    auto cell = std::dynamic_pointer_cast<EventCell>(table.dequeueReusableCell(kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<EventCell>();
    cell->setBackgroundColor(Color::white());
    return cell;
}

// Only the two exact states get their own badge; any other text, empty included, gets end.
std::string EventCell::badgeImageName(const std::string& state) {
    if (state == "inprogress")
        return "ing";
    if (state == "pending")
        return "pending";
    return "end";
}

void EventCell::creatCell() {
    const double width = Window::screenSize().width;
    auto content = contentView();

    // The picture is half as tall as it is wide, and the labels start 20 and 40 points below its
    // height. On a 375-point screen the picture ends at 197.5 and the title sits at 207.5.
    m_picture = std::make_shared<ImageView>(Rect{10, 10, width - 20, width / 2});
    m_picture->setCornerRadius(5);
    m_picture->setClipsToBounds(true);
    content->addSubview(m_picture);

    m_title = std::make_shared<Label>(Rect{10, width / 2 + 20, width - 20, 15});
    m_title->setFont(Font::system(17));
    m_title->setNumberOfLines(0);
    content->addSubview(m_title);

    m_date = std::make_shared<Label>(Rect{10, width / 2 + 40, 200, 15});
    m_date->setFont(Font::system(13));
    m_date->setTextColor(Color::lightGray());
    m_date->setNumberOfLines(0);
    content->addSubview(m_date);

    // The badge overlaps the picture's lower right: at width 375 it spans y 155 to 178.
    m_badge = std::make_shared<ImageView>(Rect{width - 85, width / 3 + 30, 80, 23});
    m_badge->setImage(Image::named("ing"));
    content->addSubview(m_badge);
}

void EventCell::setModel(const EventModelPtr& model) {
    m_model = model;
    // A null model is shown as a default EventModel rather than dereferenced.
    const EventModel empty;
    const EventModel& event = model ? *model : empty;
    ImageCache::setImage(m_picture, event.thumbnail.text(), Image::named("no-picture"));
    m_title->setText(event.title.text());
    m_date->setText(event.fromDate.text());
    m_badge->setImage(Image::named(badgeImageName(event.state.text())));
}
