#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device/LocationManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// A map's extent in degrees of latitude and longitude.
struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    Location center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

// What a map shows as a pin: a coordinate with a title and a subtitle.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Location coordinate() const = 0;
    virtual std::string title() const = 0;
    virtual std::string subtitle() const = 0;
};
using MapAnnotationPtr = std::shared_ptr<MapAnnotation>;

// A map of a region with pins. The stand-in fetches no tiles: it paints a plain
// surface with a grid of degree lines, a pin at each annotation's coordinate and,
// over the selected pin, a callout showing its title (and subtitle). The region is
// shown whole: the scale fits its span into the view.
class MapView : public View {
public:
    explicit MapView(const Rect& frame = {});
    std::string className() const override { return "MapView"; }

    CoordinateRegion region() const { return m_region; }
    // The stand-in moves to the new region at once, animated or not.
    void setRegion(const CoordinateRegion& region, bool animated);
    const std::vector<MapAnnotationPtr>& annotations() const { return m_annotations; }
    void addAnnotation(const MapAnnotationPtr& annotation);
    void removeAnnotation(const MapAnnotationPtr& annotation);
    // One annotation is selected at a time; one without a title shows no callout.
    void selectAnnotation(const MapAnnotationPtr& annotation, bool animated);
    void deselectAnnotation(const MapAnnotationPtr& annotation, bool animated);
    std::vector<MapAnnotationPtr> selectedAnnotations() const;

    // Where a coordinate lies in the view's coordinates.
    Point convertCoordinate(const Location& coordinate) const;
    // The callout of the selected annotation, or none.
    std::shared_ptr<View> calloutView() const { return m_callout; }

    void layoutSubviews() override;
    void drawContent(cairo_t* cr) override;
    // A tap on a pin selects its annotation; elsewhere it clears the selection.
    void tap(Point local) override;

private:
    // Points per degree, the same both ways, so the whole span fits.
    double scale() const;
    void showCallout();
    void placeCallout();
    MapAnnotationPtr annotationAt(Point local) const;

    CoordinateRegion m_region;
    std::vector<MapAnnotationPtr> m_annotations;
    MapAnnotationPtr m_selected;
    std::shared_ptr<View> m_callout;
    std::shared_ptr<Label> m_calloutTitle;
    std::shared_ptr<Label> m_calloutSubtitle;
};
using MapViewPtr = std::shared_ptr<MapView>;
