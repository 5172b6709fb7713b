/*
 * Lays out the activity card entirely in the constructor from fixed texts and the screen width;
 * nothing here reads the cell's model.
 */
#include "profile/SelfActiveCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Window.h"

namespace {
const Color kBannerRed = Color::rgb(239, 83, 68);
const Color kGrey = Color::gray();
const Color kLightGrey = Color::lightGray();
}  // namespace

SelfActiveCell::SelfActiveCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double width = Window::screenSize().width;
    auto content = contentView();

    // The banner spans y 10 to 90; the grey strip at y 70 overlaps its lower right corner, and the
    // text below starts at y 100.
    auto banner = std::make_shared<View>(Rect{10, 10, width - 20, 80});
    banner->setBackgroundColor(kBannerRed);
    banner->setCornerRadius(5);
    banner->setClipsToBounds(true);
    content->addSubview(banner);

    // The strip is added to the content view after the banner, so it draws over it; its label's
    // frame 0,0 is relative to the strip.
    auto strip = std::make_shared<View>(Rect{width - 65, 70, 60, 10});
    strip->setBackgroundColor(kGrey);
    content->addSubview(strip);
    OVUtils::labelWithLabel(std::make_shared<Label>(), {0, 0, 60, 10}, "进行中", Color::white(), 10,
                            strip);

    OVUtils::labelWithLabel(std::make_shared<Label>(), {10, 100, width - 20, 20}, "英雄联盟挑战赛",
                            kGrey, 13, content);
    const char* lines[] = {"时间: 2015-10-01 14:00", "地点: 上海", "简介: 五对五挑战"};
    // Three 15-high lines stack from y 120: at 120, 135 and 150, so the last ends at 165, inside
    // the 170 of kRowHeight.
    double y = 120;
    for (const char* line : lines) {
        OVUtils::labelWithLabel(std::make_shared<Label>(), {10, y, width - 20, 15}, line,
                                kLightGrey, 11, content);
        y += 15;
    }

    auto tag = std::make_shared<Label>();
    // labelWithLabel adds the tag to the content view first, then it is restyled as a red badge
    // ending 10 from the right edge.
    OVUtils::labelWithLabel(tag, {width - 50, 105, 40, 10}, "发起人", Color::white(), 9, content);
    tag->setTextAlignment(TextAlignment::Center);
    tag->setBackgroundColor(kBannerRed);
    tag->setCornerRadius(3);
    tag->setClipsToBounds(true);
}
