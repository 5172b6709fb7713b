#pragma once

#include <string>

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/widgets/ProgressHud.h"

// HUD helpers of a screen. Each screen keeps at most one HUD of its own, held for
// as long as the screen lives.
class UIViewControllerHUD {
public:
    // A HUD with the text over the view, kept as the screen's HUD.
    static ProgressHudPtr showHudInView_hint(ViewController& screen, const ViewPtr& view,
                                             const std::string& text);
    static ProgressHudPtr showHint(const std::string& text);
    static ProgressHudPtr showHint_yOffset(const std::string& text, double yOffset);
    // Hides the screen's HUD, animated.
    static void hideHud(ViewController& screen);
    static ProgressHudPtr HUD(const ViewController& screen);
};
