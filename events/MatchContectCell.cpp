/*
 * Lays out two fixed labels on one row in the constructor: a caption in an 80-point column at x
 * 10, and a value from x 100 to 10 points short of the screen edge.
 */
#include "events/MatchContectCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Window.h"

MatchContectCell::MatchContectCell(TableViewCellStyle style, const std::string& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier) {
    const double width = Window::screenSize().width;
    OVUtils::labelWithLabel(make<Label>(), {10, 10, 80, 20}, "联系方式", Color::lightGray(), 15,
                            contentView());
    OVUtils::labelWithLabel(make<Label>(), {100, 10, width - 110, 20}, "房间号:1024", Color::gray(),
                            15, contentView());
}
