#include "platform/chatscreens/ImMessageCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const Font kTextFont = Font::system(15);
// The bubble's margin beside its text, and where the bubble starts in the row.
constexpr double kTextInsetX = 10;
constexpr double kBubbleTop = 20;

// The widest a bubble grows, and the narrowest, for a text of one or two characters.
double maxBubbleWidth(double tableWidth) {
    return tableWidth - 120;
}
constexpr double kMinBubbleWidth = 40;

double maxTextWidth(double tableWidth) {
    return std::max(1.0, maxBubbleWidth(tableWidth) - 2 * kTextInsetX);
}

// Text of any number of lines stands as far from the bubble's top and bottom as one
// line does in a bubble of one line.
double bubbleHeight(Size textSize) {
    static const double margins =
        ImMessageCell::kOneLineBubbleHeight - std::ceil(TextMeasure::lineHeight(kTextFont));
    return std::max(ImMessageCell::kOneLineBubbleHeight, textSize.height + margins);
}

}  // namespace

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
    bubble->setCornerRadius(6);
    text = make<Label>();
    text->setFont(kTextFont);
    text->setTextColor(Color::black());
    text->setNumberOfLines(0);
    bubble->addSubview(text);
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

Size ImMessageCell::textSize(const std::string& shown, double tableWidth) {
    // The whole text laid out as the bubble's label lays it out to draw it (one
    // layout, its font, its width): clusters, shaping and direction make it other
    // than its characters measured one by one.
    const double width = maxTextWidth(tableWidth);
    const Size size = TextMeasure::boundingSize(shown, kTextFont, width);
    return {std::min(width, std::ceil(size.width)), std::ceil(size.height)};
}

double ImMessageCell::rowHeight(Size textSize) {
    return kOneLineRowHeight - kOneLineBubbleHeight + bubbleHeight(textSize);
}

double ImMessageCell::estimatedRowHeight(std::string_view shown, double tableWidth) {
    // Characters of three and four bytes in UTF-8 (CJK, emoji) as wide as "中", the
    // others as wide as "n"; each paragraph wraps at the text's width.
    static const double wide = TextMeasure::boundingSize("\xE4\xB8\xAD", kTextFont).width;
    static const double narrow = TextMeasure::boundingSize("n", kTextFont).width;
    const double width = maxTextWidth(tableWidth);
    int lines = 0;
    double line = 0;
    for (const char byte : shown) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\n') {
            lines += std::max(1, static_cast<int>(std::ceil(line / width)));
            line = 0;
        } else if (c >= 0xE0) {
            line += wide;
        } else if (c < 0x80 || c >= 0xC0) {
            line += narrow;
        }
    }
    lines += std::max(1, static_cast<int>(std::ceil(line / width)));
    return rowHeight({width, lines * TextMeasure::lineHeight(kTextFont)});
}

void ImMessageCell::layout(bool own, Size textSize, double tableWidth) {
    const double maxWidth = maxBubbleWidth(tableWidth);
    const double width =
        std::clamp(textSize.width + 2 * kTextInsetX, std::min(kMinBubbleWidth, maxWidth), maxWidth);
    const double height = bubbleHeight(textSize);
    // Own bubbles end beside the portrait on the right, the others start beside it.
    const double sideX = own ? 60 : 58;
    const double x = own ? sideX + maxWidth - width : sideX;
    portrait->setFrame({own ? tableWidth - 50 : 10, 8, 40, 40});
    name->setFrame({sideX, 4, maxWidth, 14});
    name->setTextAlignment(own ? TextAlignment::Right : TextAlignment::Left);
    bubble->setFrame({x, kBubbleTop, width, height});
    // The text reads from its start, whatever its lines.
    text->setTextAlignment(TextAlignment::Left);
    text->setFrame(
        {kTextInsetX, (height - textSize.height) / 2, width - 2 * kTextInsetX, textSize.height});
    time->setFrame({sideX, kBubbleTop + height + 2, maxWidth, 14});
    time->setTextAlignment(own ? TextAlignment::Right : TextAlignment::Left);
    resend->setFrame({x - 30, kBubbleTop + (height - 20) / 2, 20, 20});
}
