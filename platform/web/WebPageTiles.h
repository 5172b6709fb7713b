#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class WebDocument;

// The painted page kept in horizontal bands, so that a scrolled frame copies
// pixels instead of walking the whole page again. Bands are painted at the
// target's pixel scale when first shown; the least recently shown go first.
class WebPageTiles {
public:
    static constexpr double kTileHeight = 512;
    static constexpr std::size_t kMaxTiles = 6;

    WebPageTiles() = default;
    ~WebPageTiles();
    WebPageTiles(const WebPageTiles&) = delete;
    WebPageTiles& operator=(const WebPageTiles&) = delete;

    // Paints the part of the page inside `visible` (page coordinates) with its
    // top-left at the context's origin.
    void draw(cairo_t* cr, const WebDocument& page, const Rect& visible);
    // Forgets every band (a new layout, a picture arrived). A band in which a
    // picture drew nothing is never kept: it is painted again when next shown.
    void clear();
    std::size_t tileCount() const { return m_tiles.size(); }

private:
    struct Tile {
        int row = 0;
        double left = 0;
        double width = 0;
        double scale = 1;
        cairo_surface_t* surface = nullptr;
    };
    // A band painted with a picture missing is shown once, not kept.
    cairo_surface_t* tileFor(const WebDocument& page, int row, double left, double width,
                             double scale);
    void dropUnkept();

    std::vector<Tile> m_tiles;  // most recently shown first
    cairo_surface_t* m_unkept = nullptr;
};
