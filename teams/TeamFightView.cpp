/*
 * Builds one match card's views with sample texts, which the card's users then overwrite. The
 * picture is inset 10 points on each side. The left column holds the game icon, date and game
 * name. A divider placed after the measured game name starts the right part, holding the event
 * title, the two team portraits with their names and the score between them. A video button sits
 * at the far right.
 */
#include "teams/TeamFightView.h"

#include "Utils/Tools/NSStringCommon.h"

namespace {

const Color kCardText = Color::hex(0x161616);

ImageViewPtr addImage(View& parent, const Rect& frame, const std::string& name) {
    auto image = std::make_shared<ImageView>(frame);
    image->setImage(Image::named(name));
    parent.addSubview(image);
    return image;
}

LabelPtr addLabel(View& parent, const Rect& frame, const std::string& text, const Font& font,
                  const Color& color, TextAlignment alignment) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    parent.addSubview(label);
    return label;
}

ImageViewPtr addPortrait(View& parent, const Rect& frame) {
    // 60-point portraits with a corner radius of 30 appear as circles.
    auto portrait = addImage(parent, frame, "yuanhuan@2x");
    portrait->setCornerRadius(30);
    portrait->setClipsToBounds(true);
    return portrait;
}

LabelPtr addTeamName(View& parent, const ImageViewPtr& portrait) {
    auto name = addLabel(parent, {0, 0, 160, 25}, "熊猫战队", Font::system(12), Color::black(),
                         TextAlignment::Center);
    // The name is centred under its portrait at y 120, whatever the portrait's x.
    name->setCenter({portrait->center().x, 120});
    return name;
}

}  // namespace

TeamFightView::TeamFightView(const Rect& frame) : View(frame) {
    createTeamFightView();
}

// Picks a face of the "PingFang SC" family. With three or more faces it uses the third; with fewer
// it uses the last; with none it falls back to the system font. For example, two faces give
// faces[1].
Font TeamFightView::figureFont(double size) {
    const auto faces = Font::fontNamesForFamilyName("PingFang SC");
    if (faces.empty())
        return Font::system(size);
    return Font::named(faces.size() >= 3 ? faces[2] : faces.back(), size);
}

void TeamFightView::createTeamFightView() {
    const double width = frame().width();
    auto picture = addImage(*this, {10, 0, width - 20, kHeight}, "teamFightBG.jpg");
    addImage(*picture, {0, 0, 2, kHeight}, "leftSlide");
    iconImg = addImage(*picture, {11, 11, 35, 35}, "lol");

    timeLbl = addLabel(*picture, {11, 99, 60, 20}, "2016.4.13", Font::system(12),
                       Color::lightGray(), TextAlignment::Left);
    timeLbl->adjustsFontSizeToFitWidth = true;
    // The game name's width is measured from the sample text at 14 points. The divider sits 20
    // points after it, so the right part begins there.
    const double gameWidth = NSStringCommon::widthByString(kGameNameSample, Font::system(14), 20);
    eventNamelbl = addLabel(*picture, {11, 119, gameWidth, 20}, kGameNameSample, Font::system(14),
                            kCardText, TextAlignment::Center);

    auto divider =
        addImage(*picture, {eventNamelbl->frame().maxX() + 20, 0, 1, kHeight}, "sepLine");
    const double lineX = divider->frame().maxX() + 10;
    eventLbl =
        addLabel(*picture, {lineX, 5, width - divider->frame().maxX() - 15, 30},
                 "2016英雄联盟全国高校联赛", Font::system(14), kCardText, TextAlignment::Left);

    // The portraits and names are children of the card, not of the picture. The left portrait
    // starts 15 after the text column's x.
    leftTeamImg = addPortrait(*this, {lineX + 15, 45, 60, 60});
    teamName1 = addTeamName(*this, leftTeamImg);
    rightTeamImg = addPortrait(*this, {width - 110, 45, 60, 60});
    teamName2 = addTeamName(*this, rightTeamImg);

    scoreLabel = addLabel(*this, {0, 0, 100, 40}, "2 : 0", figureFont(24), Color::hex(0x8C8B8C),
                          TextAlignment::Center);
    // The score is centred halfway between the two portrait centres, at y 75.
    scoreLabel->setCenter({(leftTeamImg->center().x + rightTeamImg->center().x) / 2, 75});

    videoBtn = std::make_shared<Button>(Rect{width - 42, 53, 44, 44});
    videoBtn->setImage(Image::named("GO@2x"));
    addSubview(videoBtn);
}
