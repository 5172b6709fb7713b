#pragma once

#include <string>

#include "platform/ui/View.h"
#include "platform/widgets/ProgressHud.h"

// The older set of HUD shortcuts. Its three names shared with HudShortcuts take
// the HudShortcuts forms (last window, 1.3 seconds).
class HudIconNotices {
public:
    static ProgressHudPtr show(const std::string& text, const std::string& icon,
                               const ViewPtr& view);
    static ProgressHudPtr showError_toView(const std::string& text, const ViewPtr& view);
    static ProgressHudPtr showSuccess_toView(const std::string& text, const ViewPtr& view);
    // A spinner with the text over a dimmed background, removed when hidden; a null
    // view means the key window.
    static ProgressHudPtr showMessag_toView(const std::string& text, const ViewPtr& view);
};
