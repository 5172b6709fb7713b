/*
 * Lays out a request row once, when it is built, against the screen width: a tinted picture, a
 * title line and a body line, a right-aligned time, and two small red buttons. All texts are fixed
 * values, so every such row looks the same.
 */
#include "social/MessageApplyCell.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Window.h"

MessageApplyCell::MessageApplyCell(const std::string& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier) {
    configUI();
}

void MessageApplyCell::configUI() {
    const double width = Window::screenSize().width;
    const ViewPtr content = contentView();
    auto picture = std::make_shared<ImageView>();
    OVUtils::imageView(picture, {10, 10, 50, 50}, Image::named("icon"), 0, content);
    picture->setBackgroundColor(Color::rgb(255, 240, 230));
    OVUtils::labelWithLabel(std::make_shared<Label>(), {70, 10, width - 160, 20}, "支付网费成功",
                            Color::rgb(32, 32, 32), 16, content);
    OVUtils::labelWithLabel(std::make_shared<Label>(), {70, 38, width - 160, 20},
                            "您已成功支付本次网费", Color::lightGray(), 13, content);
    auto time = std::make_shared<Label>();
    // The time label covers the last 130 points, less a 10 point margin. On a 375 wide screen it
    // runs from x 245 to 365, and right alignment pins the text to that end.
    OVUtils::labelWithLabel(time, {width - 130, 10, 120, 20}, "11月15日 17:35", Color::lightGray(),
                            13, content);
    time->setTextAlignment(TextAlignment::Right);
    const char* titles[] = {"接受", "拒绝"};
    for (int i = 0; i < 2; ++i) {
        auto button = std::make_shared<Button>();
        // The buttons step 35 points apart. On a 375 wide screen "接受" starts at x 300 and "拒绝" at
        // 335; each is 30 wide, so the second ends 10 points short of the edge.
        OVUtils::buttonWithBtn(button, {width - 75 + i * 35.0, 38, 30, 20}, 3, Color::red(), 11,
                               content, titles[i]);
    }
}
