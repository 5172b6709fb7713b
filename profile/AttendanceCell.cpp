/*
 * Builds a fixed-layout check-in row once, at construction, and fills its labels and avatar from
 * the model given to setModel.
 */
#include "profile/AttendanceCell.h"

#include "platform/ui/ImageCacheViews.h"
#include "platform/ui/Window.h"

AttendanceCell::AttendanceCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    configUI();
}

// Frames are absolute: the text column starts at x 80 beside the 60-point avatar, whose corner
// radius of 30 makes it round, and the 65-point badge starts at screen width minus 80, leaving 15
// points on the right.
void AttendanceCell::configUI() {
    const double width = Window::screenSize().width;
    m_avatar = make<ImageView>(Rect{15, 15, 60, 60});
    m_avatar->setCornerRadius(30);
    m_avatar->setClipsToBounds(true);
    m_avatar->setImage(Image::named("my_face"));
    contentView()->addSubview(m_avatar);

    m_name = make<Label>(Rect{80, 20, 200, 20});
    m_name->setFont(Font::system(15));
    // These texts are placeholders until setModel fills them.
    m_name->setText("昵称");
    contentView()->addSubview(m_name);

    m_desc = make<Label>(Rect{80, 40, 200, 40});
    m_desc->setFont(Font::system(13));
    m_desc->setTextColor(Color::lightGray());
    m_desc->setNumberOfLines(0);
    m_desc->setText("签名");
    contentView()->addSubview(m_desc);

    m_time = make<Label>(Rect{80, 80, 200, 20});
    m_time->setFont(Font::system(13));
    m_time->setTextColor(Color::gray());
    m_time->setText("2015-01-01 08:00:00");
    contentView()->addSubview(m_time);

    auto badge = make<ImageView>(Rect{width - 80, 20, 65, 40});
    badge->setImage(Image::named("attendance.gif"));
    contentView()->addSubview(badge);
    auto done = make<Label>(Rect{12, 7, 40, 20});
    done->setText("已签到");
    done->setTextColor(Color::white());
    done->adjustsFontSizeToFitWidth = true;
    badge->addSubview(done);
}

void AttendanceCell::setModel(const AttendanceModelPtr& model) {
    m_model = model;
    // A null model is stored, but the labels and avatar keep what they showed before, which on a
    // reused cell is the previous row.
    if (!model)
        return;
    m_name->setText(model->nickname.text());
    m_desc->setText(model->desc.text());
    m_time->setText(model->attenDate.text());
    // The avatar comes from the model's avatar text through the image cache, with "no-picture" as
    // the placeholder.
    ImageCache::setImage(m_avatar, model->avatar.text(), Image::named("no-picture"));
}
