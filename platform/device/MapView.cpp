/*
 * Draws a plain map. The view shows a grid of latitude and longitude lines over a land colour, a
 * pin for each annotation and, for a selected annotation with a title, a white callout subview
 * with a pointer. Coordinates map to points by one scale for both axes, chosen so the whole span
 * fits the bounds, with the region's centre at the view's centre. showCallout rebuilds the callout
 * on selection changes, layoutSubviews positions it above the pin, and a tap goes to the callout,
 * a pin or deselection, in that order.
 */
#include "platform/device/MapView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

const Color kLand = Color::rgb(239, 235, 226);
const Color kGridLine = Color::rgb(221, 214, 200);
const Color kPinRed = Color::rgb(232, 69, 60);
const Color kSubtitleGrey = Color::rgb(128, 128, 128);
constexpr double kPinHeight = 30;
constexpr double kPinHeadRadius = 7;
constexpr double kPinTapHalfWidth = 12;
constexpr double kCalloutGap = 4;
constexpr double kCalloutPointer = 8;
constexpr double kCalloutPadding = 12;
constexpr double kCalloutMargin = 10;
constexpr double kMinimumGridSpacing = 40;

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The smallest round step of degrees whose lines lie at least the minimum apart.
double gridStep(double pointsPerDegree) {
    static const double steps[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,
                                   0.2,   0.5,   1,     2,    5,    10,   30};
    // Example: at 200 points per degree, 0.1 gives 20 points and 0.2 gives 40, so 0.2 is chosen;
    // below about 1.33 points per degree even 30 falls short and 90 is returned.
    for (const double step : steps) {
        if (step * pointsPerDegree >= kMinimumGridSpacing)
            return step;
    }
    return 90;
}

void drawPin(cairo_t* cr, Point tip) {
    // The tip is the coordinate's point; the head's centre sits kPinHeadRadius below the top of
    // the 30-point pin, at tip.y − 23.
    const double headY = tip.y - kPinHeight + kPinHeadRadius;
    setColor(cr, Color::rgb(90, 90, 90));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, tip.x, tip.y);
    cairo_line_to(cr, tip.x, headY);
    cairo_stroke(cr);
    setColor(cr, kPinRed);
    cairo_arc(cr, tip.x, headY, kPinHeadRadius, 0, 2 * M_PI);
    cairo_fill(cr);
    setColor(cr, Color::white(1, 0.7));
    cairo_arc(cr, tip.x - 2, headY - 2, 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

MapView::MapView(const Rect& frame) : View(frame) {
    // Starts centred on 0,0 with a span covering the whole globe.
    m_region = {{0, 0}, {180, 360}};
    setBackgroundColor(kLand);
    setClipsToBounds(true);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    (void)animated;
    // An equal region changes nothing; otherwise the callout is re-placed and the map redrawn.
    // animated is ignored.
    if (region == m_region)
        return;
    m_region = region;
    setNeedsLayout();
    setNeedsDisplay();
}

void MapView::addAnnotation(const MapAnnotationPtr& annotation) {
    // Null or already-added annotations are ignored, so each appears once.
    if (!annotation ||
        std::find(m_annotations.begin(), m_annotations.end(), annotation) != m_annotations.end())
        return;
    m_annotations.push_back(annotation);
    setNeedsDisplay();
}

void MapView::removeAnnotation(const MapAnnotationPtr& annotation) {
    // Removing the selected annotation first deselects it, which also removes its callout.
    if (annotation && annotation == m_selected)
        deselectAnnotation(annotation, false);
    std::erase(m_annotations, annotation);
    setNeedsDisplay();
}

void MapView::selectAnnotation(const MapAnnotationPtr& annotation, bool animated) {
    (void)animated;
    // Only annotations already on the map can be selected; a new selection replaces the old, since
    // one is kept.
    if (!annotation ||
        std::find(m_annotations.begin(), m_annotations.end(), annotation) == m_annotations.end())
        return;
    m_selected = annotation;
    showCallout();
}

void MapView::deselectAnnotation(const MapAnnotationPtr& annotation, bool animated) {
    (void)animated;
    if (!annotation || annotation != m_selected)
        return;
    m_selected.reset();
    showCallout();
}

std::vector<MapAnnotationPtr> MapView::selectedAnnotations() const {
    if (!m_selected)
        return {};
    return {m_selected};
}

double MapView::scale() const {
    const Size size = bounds().size;
    const double lat = m_region.span.latitudeDelta;
    const double lon = m_region.span.longitudeDelta;
    // With no positive span the scale is 1 point per degree; when one span is not positive, the
    // other alone decides.
    if (lat <= 0 && lon <= 0)
        return 1;
    if (lat <= 0)
        return size.width / lon;
    if (lon <= 0)
        return size.height / lat;
    // Example: bounds 300×600 with spans of 10° latitude and 20° longitude give min(300/20,
    // 600/10) = 15 points per degree, so longitude fills the width and more latitude shows than
    // asked.
    return std::min(size.width / lon, size.height / lat);
}

Point MapView::convertCoordinate(const Location& coordinate) const {
    const Size size = bounds().size;
    const double perDegree = scale();
    // y grows downward, hence the minus. At 15 points per degree in 300×600 bounds, 1° east and 2°
    // north of the centre lands at (165, 270).
    return {size.width / 2 + (coordinate.longitude - m_region.center.longitude) * perDegree,
            size.height / 2 - (coordinate.latitude - m_region.center.latitude) * perDegree};
}

void MapView::showCallout() {
    // Any old callout is torn down first, so every selection change rebuilds it from the current
    // title and subtitle.
    if (m_callout) {
        m_callout->removeFromSuperview();
        m_callout.reset();
        m_calloutTitle.reset();
        m_calloutSubtitle.reset();
    }
    // An annotation with an empty title gets no callout, though it stays selected.
    if (m_selected && !m_selected->title().empty()) {
        m_callout = View::create();
        m_callout->setBackgroundColor(Color::white());
        m_callout->setCornerRadius(8);
        m_calloutTitle = make<Label>();
        m_calloutTitle->setText(m_selected->title());
        m_calloutTitle->setFont(Font::system(17));
        m_callout->addSubview(m_calloutTitle);
        if (const std::string subtitle = m_selected->subtitle(); !subtitle.empty()) {
            m_calloutSubtitle = make<Label>();
            m_calloutSubtitle->setText(subtitle);
            m_calloutSubtitle->setFont(Font::system(12));
            m_calloutSubtitle->setTextColor(kSubtitleGrey);
            m_callout->addSubview(m_calloutSubtitle);
        }
        addSubview(m_callout);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void MapView::placeCallout() {
    if (!m_callout || !m_selected)
        return;
    const double titleHeight = TextMeasure::lineHeight(m_calloutTitle->font());
    double textWidth =
        TextMeasure::boundingSize(m_calloutTitle->text(), m_calloutTitle->font()).width;
    double height = titleHeight + 2 * kCalloutPadding;
    if (m_calloutSubtitle) {
        const Font font = m_calloutSubtitle->font();
        textWidth =
            std::max(textWidth, TextMeasure::boundingSize(m_calloutSubtitle->text(), font).width);
        height += TextMeasure::lineHeight(font);
    }
    const double maxWidth = std::max(0.0, bounds().width() - 2 * kCalloutMargin);
    // The wider text line plus padding, capped at the view's width less both margins.
    const double width = std::min(std::ceil(textWidth) + 2 * kCalloutPadding, maxWidth);
    const Point tip = convertCoordinate(m_selected->coordinate());
    // The callout's bottom sits 30 + 4 + 8 = 42 points above the pin's tip, leaving room for the
    // pointer.
    const double bottom = tip.y - kPinHeight - kCalloutGap - kCalloutPointer;
    // Centred on the pin, then kept kCalloutMargin from both edges; the inner max keeps the upper
    // bound from dropping below the lower one when the callout is as wide as allowed.
    const double x =
        std::clamp(tip.x - width / 2, kCalloutMargin,
                   std::max(kCalloutMargin, bounds().width() - kCalloutMargin - width));
    m_callout->setFrame({x, bottom - height, width, height});
    const double labelWidth = width - 2 * kCalloutPadding;
    m_calloutTitle->setFrame({kCalloutPadding, kCalloutPadding, labelWidth, titleHeight});
    if (m_calloutSubtitle) {
        m_calloutSubtitle->setFrame({kCalloutPadding, kCalloutPadding + titleHeight, labelWidth,
                                     height - 2 * kCalloutPadding - titleHeight});
    }
}

void MapView::layoutSubviews() {
    // Only the callout needs placing, and its place depends on bounds and region, hence
    // setNeedsLayout in setRegion and showCallout.
    placeCallout();
}

void MapView::drawContent(cairo_t* cr) {
    const Size size = bounds().size;
    const double perDegree = scale();
    const double step = gridStep(perDegree);
    const Location& center = m_region.center;
    const double halfLon = size.width / 2 / perDegree;
    const double halfLat = size.height / 2 / perDegree;
    setColor(cr, kGridLine);
    cairo_set_line_width(cr, 1);
    // Starts at the first multiple of step at or east of the left edge; e.g. centre 121.47,
    // half-width 0.75, step 0.2: ceil(603.6) × 0.2 = 120.8.
    for (double lon = std::ceil((center.longitude - halfLon) / step) * step;
         lon <= center.longitude + halfLon; lon += step) {
        const double x = convertCoordinate({center.latitude, lon}).x;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, size.height);
    }
    for (double lat = std::ceil((center.latitude - halfLat) / step) * step;
         lat <= center.latitude + halfLat; lat += step) {
        const double y = convertCoordinate({lat, center.longitude}).y;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, size.width, y);
    }
    // All grid lines are stroked together as one path.
    cairo_stroke(cr);

    // Drawn in insertion order, so later pins overlap earlier ones, matching annotationAt's
    // back-to-front search.
    for (const auto& annotation : m_annotations)
        drawPin(cr, convertCoordinate(annotation->coordinate()));
    if (m_callout) {
        // The callout's pointer, down to the pin's head.
        const Rect frame = m_callout->frame();
        const double x = convertCoordinate(m_selected->coordinate()).x;
        setColor(cr, Color::white());
        // The pointer is placed at the pin's x, not the callout's centre, so it still points at
        // the pin when the callout is clamped sideways.
        cairo_move_to(cr, x - kCalloutPointer, frame.maxY());
        cairo_line_to(cr, x + kCalloutPointer, frame.maxY());
        cairo_line_to(cr, x, frame.maxY() + kCalloutPointer);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

MapAnnotationPtr MapView::annotationAt(Point local) const {
    // The front-most pin: the last one added.
    for (auto it = m_annotations.rbegin(); it != m_annotations.rend(); ++it) {
        const Point tip = convertCoordinate((*it)->coordinate());
        // The tap area is 24 points wide and spans the pin's full 30-point height above its tip.
        const Rect pin{tip.x - kPinTapHalfWidth, tip.y - kPinHeight, 2 * kPinTapHalfWidth,
                       kPinHeight};
        if (pin.contains(local))
            return *it;
    }
    return nullptr;
}

void MapView::tap(Point local) {
    // Taps inside the callout neither select another pin nor deselect.
    if (m_callout && m_callout->frame().contains(local))
        return;
    if (auto annotation = annotationAt(local)) {
        selectAnnotation(annotation, true);
        return;
    }
    // A tap on empty map clears the selection.
    if (m_selected)
        deselectAnnotation(m_selected, true);
}
