/*
 * Builds one fixed sample club row inside the cell's content view: an icon, a name, a VIP badge,
 * an event count and a sample address, sized against the screen width. Nothing here reads a model,
 * so every cell built this way shows the same texts and images.
 */
#include "clubs/MyClubCell.h"

#include "clubs/ClubRowViews.h"
#include "clubs/LocationCell.h"
#include "platform/ui/Window.h"

MyClubCell::MyClubCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double w = Window::screenSize().width;
    const Color grey = Color::lightGray();
    auto content = contentView();
    ClubRowViews::image(content, {15, 15, 90, 90}, "icon", 5);
    ClubRowViews::label(content, {120, 13, w - 135, 25}, 16, Color::black(), "上海Tamsi俱乐部");
    ClubRowViews::image(content, {w - 35, 15, 15, 15}, "vip");
    ClubRowViews::image(content, {120, 80, 20, 20}, "race_num");
    ClubRowViews::label(content, {140, 80, 120, 20}, 14, grey, "赛事:3");
    auto address = ClubRowViews::label(content, {120, 38, w - 135, 35}, 14, grey,
                                       LocationCell::kSampleAddress);
    // Zero lines lets the sample address wrap inside its 35-point-high frame instead of being cut
    // to one line.
    address->setNumberOfLines(0);
    // The distance image and label get a default-constructed frame and no text.
    ClubRowViews::image(content, {}, "race_distance");
    ClubRowViews::label(content, {}, 14, grey);
}
