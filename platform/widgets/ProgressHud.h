#pragma once

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

enum class ProgressHudMode { Indeterminate, Text, CustomView };

// A HUD over a view: a spinner (it covers the view and takes its touches) or a
// text-only toast (touches pass when user interaction is off), with an optional
// icon. Shown and hidden with a 0.3-second fade on the run loop's clock.
class ProgressHud : public View {
public:
    explicit ProgressHud(const Rect& frame = {});
    std::string className() const override { return "ProgressHud"; }

    // Adds a HUD over the whole view and shows it.
    static std::shared_ptr<ProgressHud> showHUDAddedTo(const ViewPtr& view, bool animated);
    // Hides the most recently added HUD of the view; false when it has none.
    static bool hideHUDForView(const ViewPtr& view, bool animated);
    static std::shared_ptr<ProgressHud> HUDForView(const ViewPtr& view);
    static std::vector<std::shared_ptr<ProgressHud>> allHUDsForView(const ViewPtr& view);

    ProgressHudMode mode = ProgressHudMode::Indeterminate;
    std::string labelText;
    std::string detailsLabelText;
    ImagePtr customImage;  // the custom view's image in CustomView mode
    double margin = 20;
    double xOffset = 0;
    double yOffset = 0;
    bool dimBackground = false;
    bool removeFromSuperViewOnHide = false;

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShown() const { return m_shown; }

    // The box in the HUD's coordinates (centred, moved by the offsets).
    Rect boxRect() const;
    void drawContent(cairo_t* cr) override;
    std::vector<std::string> texts() const override;
    // Takes every touch inside it while user interaction is on, so views below get none.
    ViewPtr hitTest(Point local) override;

private:
    struct Layout {
        Rect box;
        Rect indicator;
        Rect label;
        Rect details;
    };
    Layout layout() const;
    void didHide();
    void cancelHideTimer();
    void drawSpinner(cairo_t* cr, const Rect& rect) const;
    void drawDim(cairo_t* cr) const;

    bool m_shown = false;
    RunLoop::TimerId m_hideTimer = 0;
};
using ProgressHudPtr = std::shared_ptr<ProgressHud>;
