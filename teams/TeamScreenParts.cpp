/*
 * Builds the image back button and the screen-wide header of a team creation step, whose two
 * centred labels sit at fixed vertical centres.
 */
#include "teams/TeamScreenParts.h"

#include "Utils/Tools/OVUtils.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

std::shared_ptr<BarButtonItem> TeamScreenParts::backButton(std::function<void()> action) {
    return BarButtonItem::withImage("back", std::move(action));
}

ViewPtr TeamScreenParts::stepHeader(double height, const Color& background,
                                    const std::string& title, const std::string& line) {
    const double width = Window::screenSize().width;
    auto header = View::create({0, 0, width, height});
    header->setBackgroundColor(background);
    auto titleLabel = make<Label>();
    // y = 50 - 15 = 35 with height 30 centres the title at y 50.
    OVUtils::labelWithLabel(titleLabel, {0, 50 - 15, width, 30}, title, Color::hex(kTextColor), 22,
                            header);
    titleLabel->setTextAlignment(TextAlignment::Center);
    auto lineLabel = make<Label>();
    // y = 77.5 - 10.5 = 67 with height 21 centres the line at y 77.5, 27.5 below the title's
    // centre.
    OVUtils::labelWithLabel(lineLabel, {0, 77.5 - 10.5, width, 21}, line,
                            Color::hex(kSecondaryColor), 18, header);
    lineLabel->setTextAlignment(TextAlignment::Center);
    return header;
}
