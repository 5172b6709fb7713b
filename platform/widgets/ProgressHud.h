#pragma once

#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/render/Image.h"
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
    // A text-only toast over the whole view that lets touches pass and goes (and
    // leaves the view) after `seconds`; null without a view.
    static std::shared_ptr<ProgressHud> showTextAddedTo(const ViewPtr& view,
                                                        const std::string& text, double seconds);
    // Hides the most recently added HUD of the view; false when it has none.
    static bool hideHUDForView(const ViewPtr& view, bool animated);
    static std::shared_ptr<ProgressHud> HUDForView(const ViewPtr& view);
    static std::vector<std::shared_ptr<ProgressHud>> allHUDsForView(const ViewPtr& view);

    // What the box shows; each change repaints it.
    ProgressHudMode mode() const { return m_mode; }
    void setMode(ProgressHudMode mode);
    const std::string& labelText() const { return m_labelText; }
    void setLabelText(const std::string& text);
    const std::string& detailsLabelText() const { return m_detailsLabelText; }
    void setDetailsLabelText(const std::string& text);
    // The custom view's image in CustomView mode.
    const ImagePtr& customImage() const { return m_customImage; }
    void setCustomImage(ImagePtr image);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    double xOffset() const { return m_xOffset; }
    void setXOffset(double offset);
    double yOffset() const { return m_yOffset; }
    void setYOffset(double offset);
    bool dimBackground() const { return m_dimBackground; }
    void setDimBackground(bool dim);
    bool removeFromSuperViewOnHide() const { return m_removeFromSuperViewOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeFromSuperViewOnHide = remove; }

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

    // Sets a field the box is painted from, repainting when it changed.
    template <typename T>
    void setLook(T& field, T value);

    ProgressHudMode m_mode = ProgressHudMode::Indeterminate;
    std::string m_labelText;
    std::string m_detailsLabelText;
    ImagePtr m_customImage;
    double m_margin = 20;
    double m_xOffset = 0;
    double m_yOffset = 0;
    bool m_dimBackground = false;
    bool m_removeFromSuperViewOnHide = false;
    bool m_shown = false;
    RunLoop::TimerId m_hideTimer = 0;
};
using ProgressHudPtr = std::shared_ptr<ProgressHud>;
