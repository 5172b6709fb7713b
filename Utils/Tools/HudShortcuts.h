#pragma once

#include <string>

#include "platform/ui/View.h"
#include "platform/widgets/ProgressHud.h"

// Shortcuts on the progress HUD. A null view means the default view: the
// application's last window. Nothing is shown when there is no view at all.
class HudShortcuts {
public:
    // The text with the named icon image, hidden after 1.3 seconds and then removed.
    static ProgressHudPtr show(const std::string& text, const std::string& icon,
                               const ViewPtr& view);
    static ProgressHudPtr showError_toView(const std::string& text, const ViewPtr& view);
    static ProgressHudPtr showSuccess_toView(const std::string& text, const ViewPtr& view);
    // A spinner with the text that stays until hidden; removed when hidden.
    static ProgressHudPtr showMessage_toView(const std::string& text, const ViewPtr& view);
    // The same, over a dimmed background when asked.
    static ProgressHudPtr addSpinner(const std::string& text, const ViewPtr& view,
                                     bool dimBackground);

    static ProgressHudPtr showError(const std::string& text);
    static ProgressHudPtr showSuccess(const std::string& text);
    static ProgressHudPtr showMessage(const std::string& text);

    static void hideHUDForView(const ViewPtr& view);
    static void hideHUD();

    // A text-only HUD on the last window for 2 seconds.
    static ProgressHudPtr showTextMessage(const std::string& text);

    // The application's last window, or null before there is one.
    static ViewPtr defaultView();

    static constexpr double kIconSeconds = 1.3;
    static constexpr double kTextSeconds = 2;
};
