#include "platform/chatscreens/ImMessageCell.h"

#include <vector>

ImMessageCell::ImMessageCell() : TableViewCell(TableViewCellStyle::Default, kReuseId) {
    setSelectionStyleNone(true);
    setBackgroundColor(Color::clear());
    portrait = make<Button>();
    portrait->setCornerRadius(4);
    portrait->addTarget(ControlEvent::TouchUpInside, [this] {
        if (onPortrait) {
            onPortrait();
        }
    });
    name = make<Label>();
    name->setFont(Font::system(12));
    name->setTextColor(Color::rgb(130, 130, 130));
    bubble = make<Button>();
    bubble->setTitleFont(Font::system(15));
    bubble->setTitleColor(Color::black());
    bubble->setCornerRadius(6);
    bubble->addTarget(ControlEvent::TouchUpInside, [this] {
        if (onBubble) {
            onBubble();
        }
    });
    time = make<Label>();
    time->setFont(Font::system(11));
    time->setTextColor(Color::rgb(170, 170, 170));
    resend = make<Button>();
    resend->setTitle("!");
    resend->setTitleColor(Color::white());
    resend->setTitleFont(Font::boldSystem(14));
    resend->setBackgroundColor(Color::rgb(230, 60, 50));
    resend->setCornerRadius(10);
    resend->setHidden(true);
    resend->addTarget(ControlEvent::TouchUpInside, [this] {
        if (onResend) {
            onResend();
        }
    });
    for (const auto& view : std::vector<ViewPtr>{portrait, name, bubble, time, resend}) {
        contentView()->addSubview(view);
    }
}

void ImMessageCell::setOwn(bool own) {
    bubble->setBackgroundColor(own ? kOwnBubbleColor : kOtherBubbleColor);
    // A hairline sets the other side's white bubble off the grey table.
    bubble->setBorderWidth(own ? 0 : 0.5);
    bubble->setBorderColor(Color::rgb(210, 210, 210));
}
