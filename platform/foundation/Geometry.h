/*
 * Plain value types for 2D layout: points, sizes, edge insets, rectangles made of an origin and a
 * size, and a scale-only transform, each compared memberwise through a defaulted ==. Rect derives
 * its edges from origin plus size and treats both axes as half-open ranges, which contains and
 * intersects rely on.
 */
#pragma once

#include <cmath>

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    // Max edges are excluded: for Rect(0, 0, 10, 10), (0, 0) is inside but (10, 5) is not, so two
    // rects sharing an edge never both contain a point on it.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool intersects(const Rect& r) const {
        // Strict comparisons mean rects that only touch, where one's maxX equals the other's minX,
        // do not intersect.
        return minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY() && r.minY() < maxY();
    }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // Each dimension shrinks by both of its insets, so oversized insets give a negative size:
    // width 10 with left 4 and right 8 gives width -2.
    Rect insetBy(const EdgeInsets& i) const {
        return {origin.x + i.left, origin.y + i.top, size.width - i.left - i.right,
                size.height - i.top - i.bottom};
    }
    // A zero or negative size in either dimension counts as empty, which also covers over-inset
    // rects.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool operator==(const Rect&) const = default;
};

// Scale-only transform (the app uses scaling for its animations).
struct Transform {
    double scaleX = 1;
    double scaleY = 1;
    static Transform scale(double sx, double sy) { return {sx, sy}; }
    bool isIdentity() const { return scaleX == 1 && scaleY == 1; }
    bool operator==(const Transform&) const = default;
};
