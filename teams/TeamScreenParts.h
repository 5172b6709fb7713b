#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

// Pieces the team forms share.
class TeamScreenParts {
public:
    static constexpr std::uint32_t kTextColor = 0x202020;
    static constexpr std::uint32_t kSecondaryColor = 0x666666;
    static constexpr std::uint32_t kHintColor = 0x999999;

    // The image button "back" that stands in for the stack's back button.
    static std::shared_ptr<BarButtonItem> backButton(std::function<void()> action);
    // The header of a creation step, screen-wide: the title (22, centre y 50) over
    // the line (18, centre y 77.5), both centred.
    static ViewPtr stepHeader(double height, const Color& background, const std::string& title,
                              const std::string& line);
};
