/*
 * Builds a points-history row once in the constructor and fills its three labels from a ScoreModel
 * in setModel. The title and time labels take their widths from the screen width read at
 * construction.
 */
#include "profile/ScoreCell.h"

#include "platform/ui/Window.h"
#include "profile/ProfileColors.h"

ScoreCell::ScoreCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    configUI();
}

void ScoreCell::configUI() {
    const double width = Window::screenSize().width;
    auto circle = View::create({10, 10, 65, 65});
    circle->setBackgroundColor(ProfileColors::accent());
    circle->setCornerRadius(30);
    circle->setClipsToBounds(true);
    contentView()->addSubview(circle);

    // The score and unit labels are subviews of the circle, so their frames are relative to it:
    // the score sits at 15,15 inside the 65-point circle.
    m_score = make<Label>(Rect{15, 15, 35, 20});
    m_score->setTextColor(Color::white());
    m_score->setTextAlignment(TextAlignment::Center);
    m_score->adjustsFontSizeToFitWidth = true;
    circle->addSubview(m_score);

    auto unit = make<Label>(Rect{20, 36, 25, 14});
    unit->setText("积分");
    unit->setTextColor(Color::white());
    unit->setFont(Font::system(12));
    unit->setTextAlignment(TextAlignment::Center);
    circle->addSubview(unit);

    // Title and time start at x 85, right of the circle, and are 100 narrower than the screen;
    // e.g. on a 375-wide screen they are 275 wide and end at 360.
    m_title = make<Label>(Rect{85, 20, width - 100, 20});
    m_title->setText("签到");
    m_title->setTextColor(Color::black());
    m_title->setFont(Font::system(17));
    contentView()->addSubview(m_title);

    m_time = make<Label>(Rect{85, 50, width - 100, 15});
    // This fixed text shows until setModel replaces it with the model's time.
    m_time->setText("2015-01-01 00:00:00");
    m_time->setTextColor(Color::lightGray());
    m_time->setFont(Font::system(13));
    contentView()->addSubview(m_time);
}

void ScoreCell::setModel(const ScoreModelPtr& model) {
    m_model = model;
    // A null model is still stored, but the labels keep whatever they showed before, which on a
    // reused cell is the previous row's text.
    if (!model)
        return;
    // The change is shown with its sign, e.g. an offset of -5 shows "-5", since std::to_string
    // keeps the minus.
    m_score->setText(std::to_string(model->offsetValue()));
    m_title->setText(model->msg.text());
    m_time->setText(model->created_at.text());
}
