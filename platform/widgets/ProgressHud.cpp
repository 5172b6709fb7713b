/*
 * Draws a translucent rounded box centred on the view, holding an optional spinner or custom
 * image, a one-line label and a wrapping details text, and fades itself in and out. Every
 * appearance setter goes through setLook, which redraws only on a change. layout derives all rects
 * from the current state on each call, so drawing and boxRect always agree. m_shown records
 * whether the HUD should be up, apart from its alpha: hide clears it before the fade, show sets
 * it, and didHide removes the view only if it is still not shown and removal was asked for. A
 * delayed hide uses one main-loop timer, which every show and hide cancels.
 */
#include "platform/widgets/ProgressHud.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/ImageView.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextLayout.h"

namespace {

constexpr double kFadeDuration = 0.3;
// Gap between two stacked parts that are both present.
constexpr double kPadding = 4;
constexpr double kCornerRadius = 10;
// Box fill is black at this alpha.
constexpr double kBoxOpacity = 0.8;
constexpr double kSpinnerSide = 37;
constexpr int kSpinnerBars = 12;

// One centred white line in the 16-point system font.
TextStyle labelStyle() {
    TextStyle style;
    style.font = Font::system(16);
    style.color = Color::white();
    style.alignment = TextAlignment::Center;
    style.maxLines = 1;
    return style;
}

// Details wrap to the given width in the 12-point system font.
TextStyle detailsStyle(double width) {
    TextStyle style;
    style.font = Font::system(12);
    style.color = Color::white();
    style.alignment = TextAlignment::Center;
    style.width = width;
    return style;
}

// Empty text measures zero, which layout uses to drop that part and its padding.
Size measure(const std::string& text, const TextStyle& style) {
    if (text.empty()) {
        return {};
    }
    return TextLayout(text, style).size();
}

}  // namespace

// Starts fully transparent; nothing shows until show runs.
ProgressHud::ProgressHud(const Rect& frame) : View(frame) {
    setAlpha(0);
}

// Redraws only when the value changes; the value is moved into the field.
template <typename T>
void ProgressHud::setLook(T& field, T value) {
    if (field == value)
        return;
    field = std::move(value);
    setNeedsDisplay();
}

void ProgressHud::setMode(ProgressHudMode mode) {
    setLook(m_mode, mode);
}

void ProgressHud::setLabelText(const std::string& text) {
    setLook(m_labelText, text);
}

void ProgressHud::setDetailsLabelText(const std::string& text) {
    setLook(m_detailsLabelText, text);
}

void ProgressHud::setCustomImage(ImagePtr image) {
    setLook(m_customImage, std::move(image));
}

void ProgressHud::setMargin(double margin) {
    setLook(m_margin, margin);
}

void ProgressHud::setXOffset(double offset) {
    setLook(m_xOffset, offset);
}

void ProgressHud::setYOffset(double offset) {
    setLook(m_yOffset, offset);
}

void ProgressHud::setDimBackground(bool dim) {
    setLook(m_dimBackground, dim);
}

// A null view gives null. The HUD covers the view's bounds as they are now and goes on top of its
// subviews.
std::shared_ptr<ProgressHud> ProgressHud::showHUDAddedTo(const ViewPtr& view, bool animated) {
    if (!view) {
        return nullptr;
    }
    auto hud = make<ProgressHud>(view->bounds());
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

// A text-only toast that lets touches through. It starts fading out after the given seconds and is
// removed once hidden.
std::shared_ptr<ProgressHud> ProgressHud::showTextAddedTo(const ViewPtr& view,
                                                          const std::string& text, double seconds) {
    auto hud = showHUDAddedTo(view, true);
    if (!hud) {
        return nullptr;
    }
    hud->setUserInteractionEnabled(false);
    hud->setMode(ProgressHudMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, seconds);
    return hud;
}

// Hides only the topmost shown HUD and marks it for removal; returns false when there is none.
bool ProgressHud::hideHUDForView(const ViewPtr& view, bool animated) {
    auto hud = HUDForView(view);
    if (!hud) {
        return false;
    }
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

std::shared_ptr<ProgressHud> ProgressHud::HUDForView(const ViewPtr& view) {
    if (!view) {
        return nullptr;
    }
    // A HUD that is fading out is already on its way; the next one is meant.
    const auto& subviews = view->subviews();
    // Walks from the last subview, the topmost, backwards.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        auto hud = std::dynamic_pointer_cast<ProgressHud>(*it);
        if (hud && hud->isShown()) {
            return hud;
        }
    }
    return nullptr;
}

// Every HUD child in subview order, whether shown or fading out.
std::vector<std::shared_ptr<ProgressHud>> ProgressHud::allHUDsForView(const ViewPtr& view) {
    std::vector<std::shared_ptr<ProgressHud>> huds;
    if (!view) {
        return huds;
    }
    for (const auto& subview : view->subviews()) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHud>(subview)) {
            huds.push_back(hud);
        }
    }
    return huds;
}

// Cancels a pending delayed hide, so a show after hide(…, delay) keeps the HUD up.
void ProgressHud::show(bool animated) {
    cancelHideTimer();
    m_shown = true;
    if (animated) {
        View::animate(kFadeDuration, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
    setNeedsDisplay();
}

// m_shown is cleared before the fade starts, so HUDForView skips a fading HUD and didHide can tell
// whether a show came in meanwhile.
void ProgressHud::hide(bool animated) {
    cancelHideTimer();
    m_shown = false;
    if (!animated) {
        setAlpha(0);
        didHide();
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    View::animate(
        kFadeDuration, [this] { setAlpha(0); },
        [weak](bool) {
            if (auto self = std::static_pointer_cast<ProgressHud>(weak.lock())) {
                self->didHide();
            }
        });
}

// Replaces any earlier timer. m_shown stays true until the timer fires. The callback zeroes the
// timer id before calling hide, so hide's cancelHideTimer leaves the running timer alone.
void ProgressHud::hide(bool animated, double afterDelay) {
    cancelHideTimer();
    std::weak_ptr<View> weak = weak_from_this();
    m_hideTimer = RunLoop::main().schedule(afterDelay, [weak, animated] {
        if (auto self = std::static_pointer_cast<ProgressHud>(weak.lock())) {
            self->m_hideTimer = 0;
            self->hide(animated);
        }
    });
}

void ProgressHud::didHide() {
    // Shown again while fading out: it stays.
    if (!m_shown && m_removeFromSuperViewOnHide) {
        removeFromSuperview();
    }
}

// Zero means no timer is pending.
void ProgressHud::cancelHideTimer() {
    if (m_hideTimer) {
        RunLoop::main().cancel(m_hideTimer);
        m_hideTimer = 0;
    }
}

// Text may use the width less four margins. The box is the widest part plus two margins wide. Its
// height is the sum of the parts plus two margins, with kPadding between present parts. With
// margin 20, a 37 spinner, a 60×20 label and no details, the box is 100 wide and 37 + 20 + 40 + 4
// = 101 tall. It is centred, rounded and then offset.
ProgressHud::Layout ProgressHud::layout() const {
    const Rect area = bounds();
    const double maxWidth = std::max(area.width() - 4 * m_margin, 0.0);

    Size indicator;
    if (m_mode == ProgressHudMode::Indeterminate) {
        indicator = {kSpinnerSide, kSpinnerSide};
    } else if (m_mode == ProgressHudMode::CustomView && m_customImage) {
        indicator = m_customImage->size();
    }
    Size label = measure(m_labelText, labelStyle());
    label.width = std::min(label.width, maxWidth);
    Size details = measure(m_detailsLabelText, detailsStyle(maxWidth));
    details.width = std::min(details.width, maxWidth);

    double width = std::max({indicator.width, label.width, details.width}) + 2 * m_margin;
    double height = indicator.height + label.height + details.height + 2 * m_margin;
    if (indicator.height > 0 && label.height > 0) {
        height += kPadding;
    }
    // Padding goes before the details whenever anything sits above them.
    if ((indicator.height > 0 || label.height > 0) && details.height > 0) {
        height += kPadding;
    }

    Layout out;
    // Rounds the centred position before adding the offsets.
    out.box = {std::round((area.width() - width) / 2) + m_xOffset,
               std::round((area.height() - height) / 2) + m_yOffset, width, height};
    double y = out.box.y() + m_margin;
    out.indicator = {out.box.midX() - indicator.width / 2, y, indicator.width, indicator.height};
    y += indicator.height + (indicator.height > 0 && label.height > 0 ? kPadding : 0);
    out.label = {out.box.midX() - label.width / 2, y, label.width, label.height};
    y += label.height +
         ((indicator.height > 0 || label.height > 0) && details.height > 0 ? kPadding : 0);
    out.details = {out.box.midX() - details.width / 2, y, details.width, details.height};
    return out;
}

Rect ProgressHud::boxRect() const {
    return layout().box;
}

// The dim layer is painted first so the box lies over it. save and restore keep the box's source
// from carrying into the later drawing.
void ProgressHud::drawContent(cairo_t* cr) {
    if (m_dimBackground) {
        drawDim(cr);
    }
    const Layout parts = layout();
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, kBoxOpacity);
    Painter::addRoundedRect(cr, parts.box, kCornerRadius);
    cairo_fill(cr);
    cairo_restore(cr);

    if (m_mode == ProgressHudMode::Indeterminate) {
        drawSpinner(cr, parts.indicator);
    } else if (m_mode == ProgressHudMode::CustomView && m_customImage) {
        drawImage(cr, *m_customImage, parts.indicator, ContentMode::ScaleToFill);
    }
    if (!m_labelText.empty()) {
        drawTextInRect(cr, m_labelText, labelStyle(), parts.label);
    }
    if (!m_detailsLabelText.empty()) {
        drawTextInRect(cr, m_detailsLabelText, detailsStyle(parts.details.width()), parts.details);
    }
}

// Each bar runs from half the radius to 1.5 short of the edge, leaving room for the width-3 round
// cap. Bar 0 points up, and later bars go clockwise because y grows downward. Alpha falls from 1
// for bar 0 to 0.3125 for bar 11.
void ProgressHud::drawSpinner(cairo_t* cr, const Rect& rect) const {
    const double cx = rect.midX();
    const double cy = rect.midY();
    const double outer = rect.width() / 2;
    const double inner = outer * 0.5;
    cairo_save(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < kSpinnerBars; ++i) {
        const double angle = -M_PI / 2 + i * 2 * M_PI / kSpinnerBars;
        // The leading bar is brightest; the trail fades behind it.
        const double alpha = 1.0 - 0.75 * i / kSpinnerBars;
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_move_to(cr, cx + inner * std::cos(angle), cy + inner * std::sin(angle));
        cairo_line_to(cr, cx + (outer - 1.5) * std::cos(angle),
                      cy + (outer - 1.5) * std::sin(angle));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A radial gradient from clear at the centre to 75% black at a radius equal to the shorter side.
// Points farther out, such as the corners, take the last stop under cairo's default pad extend.
void ProgressHud::drawDim(cairo_t* cr) const {
    const Rect area = bounds();
    const double cx = area.midX();
    const double cy = area.midY();
    const double radius = std::min(area.width(), area.height());
    cairo_save(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 0, 0, 0, 0.75);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr);
}

// Only the non-empty texts, label first.
std::vector<std::string> ProgressHud::texts() const {
    std::vector<std::string> out;
    if (!m_labelText.empty()) {
        out.push_back(m_labelText);
    }
    if (!m_detailsLabelText.empty()) {
        out.push_back(m_detailsLabelText);
    }
    return out;
}

// When hidden, nearly transparent or non-interactive, it lets touches through to views beneath.
// Otherwise it takes any point inside it, so a shown HUD blocks what it covers.
ViewPtr ProgressHud::hitTest(Point local) {
    if (isHidden() || alpha() < 0.01 || !isUserInteractionEnabled()) {
        return nullptr;
    }
    return pointInside(local) ? self() : nullptr;
}
