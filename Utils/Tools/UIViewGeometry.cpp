/*
 * Frame helpers for views. Each setter reads the frame, changes one part and writes it back, and
 * the centre setters keep the other axis. The last two build a coloured line view or round and
 * border a view.
 */
#include "Utils/Tools/UIViewGeometry.h"

void UIViewGeometry::setX(View& view, double x) {
    Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

void UIViewGeometry::setY(View& view, double y) {
    Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

void UIViewGeometry::setWidth(View& view, double width) {
    Rect frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

void UIViewGeometry::setHeight(View& view, double height) {
    Rect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
}

void UIViewGeometry::setSize(View& view, Size size) {
    Rect frame = view.frame();
    frame.size = size;
    view.setFrame(frame);
}

void UIViewGeometry::setCenterX(View& view, double centerX) {
    view.setCenter({centerX, view.center().y});
}

void UIViewGeometry::setCenterY(View& view, double centerY) {
    view.setCenter({view.center().x, centerY});
}

// A line is just a view filled with the colour; its thickness comes from the frame's height or
// width.
ViewPtr UIViewGeometry::createLine(const Rect& frame, const Color& color) {
    ViewPtr line = View::create(frame);
    line->setBackgroundColor(color);
    return line;
}

void UIViewGeometry::addCornerWithRadius(View& view, double radius, double borderWidth,
                                         const Color& borderColor) {
    view.setCornerRadius(radius);
    // Clipping makes the view's content and subviews follow the rounded corners.
    view.setClipsToBounds(true);
    view.setBorderWidth(borderWidth);
    view.setBorderColor(borderColor);
}
