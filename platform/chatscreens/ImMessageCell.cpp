#include "platform/chatscreens/ImMessageCell.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Utf8.h"

namespace {

const Font kTextFont = Font::system(15);
// The bubble's margins around its text, and where the bubble starts in the row.
constexpr double kTextInsetX = 10;
constexpr double kTextInsetY = 6;
constexpr double kBubbleTop = 20;

double bubbleWidth(double tableWidth) {
    return tableWidth - 120;
}

// A text whose characters, each as wide as it is alone, add up to well within the
// width lies on one line, as tall as its tallest character: a long conversation
// opens without laying out each of its texts. Anything else is laid out.
std::optional<Size> oneLineSize(const std::string& text, double width) {
    // Each character alone in the bubble's font; screens run on the main thread.
    static std::unordered_map<char32_t, Size> measured;
    Size line;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = Utf8::next(text, pos);
        if (c < 0x20 || c == 0x2028 || c == 0x2029) {
            return std::nullopt;  // line breaks and tabs
        }
        auto known = measured.find(c);
        if (known == measured.end()) {
            known = measured
                        .emplace(c, TextMeasure::boundingSize(text.substr(start, pos - start),
                                                              kTextFont))
                        .first;
        }
        line.width += known->second.width;
        line.height = std::max(line.height, known->second.height);
        // Room for kerning and shaping to come out wider than the parts.
        if (line.width > 0.9 * width) {
            return std::nullopt;
        }
    }
    return line;
}

double bubbleHeight(Size textSize) {
    return std::max(ImMessageCell::kOneLineBubbleHeight, textSize.height + 2 * kTextInsetY);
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
    const double width = std::max(1.0, bubbleWidth(tableWidth) - 2 * kTextInsetX);
    const auto oneLine = oneLineSize(shown, width);
    const Size size = oneLine ? *oneLine : TextMeasure::boundingSize(shown, kTextFont, width);
    return {std::min(width, std::ceil(size.width)), std::ceil(size.height)};
}

double ImMessageCell::rowHeight(Size textSize) {
    return kOneLineRowHeight - kOneLineBubbleHeight + bubbleHeight(textSize);
}

void ImMessageCell::layout(bool own, Size textSize, double tableWidth) {
    const double x = own ? 60 : 58;
    const double width = bubbleWidth(tableWidth);
    const double height = bubbleHeight(textSize);
    portrait->setFrame({own ? tableWidth - 50 : 10, 8, 40, 40});
    name->setFrame({x, 4, width, 14});
    name->setTextAlignment(own ? TextAlignment::Right : TextAlignment::Left);
    bubble->setFrame({x, kBubbleTop, width, height});
    // One line stands in the middle of the bubble; more read from its left edge.
    const bool oneLine = textSize.height < 1.5 * TextMeasure::lineHeight(kTextFont);
    text->setTextAlignment(oneLine ? TextAlignment::Center : TextAlignment::Left);
    text->setFrame(
        {kTextInsetX, (height - textSize.height) / 2, width - 2 * kTextInsetX, textSize.height});
    time->setFrame({x, kBubbleTop + height + 2, width, 14});
    time->setTextAlignment(own ? TextAlignment::Right : TextAlignment::Left);
    resend->setFrame({30, kBubbleTop + (height - 20) / 2, 20, 20});
}
