/*
 * Builds an honour card: a darkened event picture with the event name and the prize in gold, and
 * on the right either a trophy with its title and date or a written place. createTeamHonorView
 * runs once from the constructor and fills every label field, so showReward and showRanking rely
 * on it having run. showRanking switches between the trophy group and rankLabel by hiding one or
 * the other.
 */
#include "teams/TeamHonorView.h"

#include <cstdio>
#include <cstdlib>

#include "Utils/Tools/MyUtil.h"
#include "teams/TeamFightView.h"

namespace {

const Color kPrizeColor = Color::hex(0xFFD96B);
const Color kCardWhite = Color::hex(0xFDFDFD);
constexpr float kTenThousand = 10000;

// The index equals the place, and kLastNumeral is the last valid index, so the two must stay in
// step with the table's size.
const char* const kNumerals[] = {"零", "一", "二",   "三",   "四",   "五",   "六",   "七",  "八",
                                 "九", "十", "十一", "十二", "十三", "十四", "十五", "十六"};
constexpr long long kLastNumeral = 16;

LabelPtr addLabel(View& parent, const Rect& frame, const std::string& text, const Font& font,
                  const Color& color) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    parent.addSubview(label);
    return label;
}

// snprintf truncates to the 64-byte buffer and always writes a terminator; here it prints a single
// double with "%f" or "%.1f".
std::string formatted(const char* format, double number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

TeamHonorView::TeamHonorView(const Rect& frame) : View(frame) {
    createTeamHonorView();
}

void TeamHonorView::createTeamHonorView() {
    const double width = frame().width();
    const double pictureWidth = width - 20;
    // The picture is inset 10 on each side and three times as wide as it is high: a 320-wide card
    // gives a 300×100 picture.
    bgImageView = std::make_shared<ImageView>(Rect{10, 0, pictureWidth, pictureWidth / 3});
    bgImageView->setImage(Image::named("LOLEvent"));
    addSubview(bgImageView);

    // Every later label sits on the shade, so their coordinates are in the picture's space.
    auto shade = View::create(bgImageView->bounds());
    shade->setBackgroundColor(Color::black().withAlpha(0.7));
    bgImageView->addSubview(shade);

    const Rect picture = bgImageView->bounds();
    gameLbl = addLabel(*shade, {0, 0, picture.width() / 2, picture.height()},
                       "2016英雄联盟全国高校联赛", Font::system(18), Color::white());
    gameLbl->setNumberOfLines(0);

    auto divider =
        std::make_shared<ImageView>(Rect{gameLbl->frame().maxX(), gameLbl->center().y - 20, 1, 40});
    divider->setImage(Image::named("Rectangle"));
    shade->addSubview(divider);

    const Font prizeFont = Font::named("Arial-BoldMT", 36);
    priceLbl = MyUtil::createLabelByString_andByFont_andByHeight(
        "3.6", prizeFont, 35, {gameLbl->frame().maxX() + 5, divider->center().y - 15},
        TextAlignment::Left);
    priceLbl->setText("36");
    priceLbl->setTextColor(kPrizeColor);
    shade->addSubview(priceLbl);

    // "万" starts where the prize label ends; showReward moves it again for whole amounts.
    singleText = addLabel(*shade, {priceLbl->frame().maxX(), priceLbl->center().y - 8, 30, 30},
                          "万", Font::named("Arial-BoldMT", 15), kPrizeColor);

    rightImgView = std::make_shared<ImageView>(Rect{width - 110, 0, 70, 70});
    rightImgView->setImage(Image::named("Trophy_gold"));
    shade->addSubview(rightImgView);
    const Point trophyCentre = rightImgView->center();

    priceLabel = addLabel(*shade, {trophyCentre.x - 40, rightImgView->frame().maxY(), 80, 20},
                          "冠军", Font::system(20), kCardWhite);
    timeLabel = addLabel(*shade, {0, 0, 100, 20}, "2016-03-11", Font::system(15), kCardWhite);
    timeLabel->setCenter({trophyCentre.x, priceLabel->frame().maxY() + 10});
    // rankLabel shares the trophy's x centre and stands in for the trophy from place 4 on.
    rankLabel = addLabel(*shade, {0, 0, 80, 50}, "第五", TeamFightView::figureFont(25), kCardWhite);
    rankLabel->setCenter({trophyCentre.x, 50});
}

void TeamHonorView::showReward(const Value& reward) {
    const float amount = reward.floatValue();
    // 10000 itself and anything below it, zero and negatives included, shows as the value's own
    // text with the unit hidden.
    if (amount <= kTenThousand) {
        priceLbl->setText(reward.text());
        singleText->setHidden(true);
        return;
    }
    const float inTenThousands = amount / kTenThousand;
    // The quotient is printed and read back two ways to test for a fraction. 36000 gives
    // "3.600000", read as 3.6 and as 3 (strtoll stops at the dot); these differ, so "3.6" is
    // shown. 50000 gives 5 both ways and falls through.
    const std::string printed = formatted("%f", static_cast<double>(inTenThousands));
    const double asReal = std::strtod(printed.c_str(), nullptr);
    const long long asWhole = std::strtoll(printed.c_str(), nullptr, 10);
    singleText->setHidden(false);
    if (asReal != static_cast<double>(asWhole)) {
        // One decimal, rounded by printf: 12345 shows "1.2".
        priceLbl->setText(formatted("%.1f", static_cast<double>(inTenThousands)));
        return;
    }
    // Whole amounts use integer division, so 50000 shows "5", and the unit then moves to sit right
    // of the new text.
    priceLbl->setText(std::to_string(reward.integerValue() / 10000));
    const Rect price = priceLbl->frame();
    singleText->setFrame({price.maxX(), price.midY() - 8, 30, 30});
}

std::string TeamHonorView::rankText(long long ranking) {
    // Places 0 to 16 take the numeral and others take digits: 4 gives "第四", 17 gives "第17".
    if (ranking >= 0 && ranking <= kLastNumeral)
        return std::string("第") + kNumerals[ranking];
    return "第" + std::to_string(ranking);
}

void TeamHonorView::showRanking(const Value& ranking) {
    const long long place = ranking.integerValue();
    // Every place below 4, including zero and negatives, counts as a trophy place.
    const bool trophy = place < 4;
    rightImgView->setHidden(!trophy);
    priceLabel->setHidden(!trophy);
    rankLabel->setHidden(trophy);
    if (!trophy) {
        rankLabel->setText(rankText(place));
        return;
    }
    // Other trophy places keep the trophy image and title set at build time.
    if (place == 2) {
        rightImgView->setImage(Image::named("Trophy_bronze"));
        priceLabel->setText("亚军");
    } else if (place == 3) {
        rightImgView->setImage(Image::named("Trophy_silver"));
        priceLabel->setText("季军");
    }
}
