#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/View.h"

// Frame shortcuts for any view: read or change one coordinate or size and keep the
// rest. All values are points.
class UIViewGeometry {
public:
    static double x(const View& view) { return view.frame().x(); }
    static double y(const View& view) { return view.frame().y(); }
    static double width(const View& view) { return view.frame().width(); }
    static double height(const View& view) { return view.frame().height(); }
    static Size size(const View& view) { return view.frame().size; }
    static double centerX(const View& view) { return view.center().x; }
    static double centerY(const View& view) { return view.center().y; }

    static void setX(View& view, double x);
    static void setY(View& view, double y);
    static void setWidth(View& view, double width);
    static void setHeight(View& view, double height);
    static void setSize(View& view, Size size);
    static void setCenterX(View& view, double centerX);
    static void setCenterY(View& view, double centerY);

    // A separator: a plain view of the frame filled with the colour.
    static ViewPtr createLine(const Rect& frame, const Color& color);
    // Rounded, clipped corners and a border.
    static void addCornerWithRadius(View& view, double radius, double borderWidth,
                                    const Color& borderColor);
};
