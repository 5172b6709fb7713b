/*
 * Keeps painted bands of a WebDocument as cairo image surfaces, each keyed by row, left edge,
 * width and pixel scale, in a vector ordered most recently shown first. draw works out the rows
 * the visible rectangle covers, gets each band from tileFor, which reuses a match or paints a new
 * one, and copies it into place. A band the page reports as drawn incomplete is not stored but
 * held in m_unkept until it has been painted once, then destroyed. clear and the destructor free
 * every surface.
 */
#include "platform/web/WebPageTiles.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/web/WebDocument.h"

WebPageTiles::~WebPageTiles() {
    clear();
}

void WebPageTiles::clear() {
    for (Tile& tile : m_tiles)
        cairo_surface_destroy(tile.surface);
    m_tiles.clear();
    dropUnkept();
}

void WebPageTiles::dropUnkept() {
    if (m_unkept)
        cairo_surface_destroy(m_unkept);
    m_unkept = nullptr;
}

cairo_surface_t* WebPageTiles::tileFor(const WebDocument& page, int row, double left, double width,
                                       double scale) {
    const auto same = [&](const Tile& tile) {
        // Keys compare exactly, so a sideways scroll, a new width or a zoom paints fresh bands.
        return tile.row == row && tile.left == left && tile.width == width && tile.scale == scale;
    };
    if (auto it = std::find_if(m_tiles.begin(), m_tiles.end(), same); it != m_tiles.end()) {
        // Moves the match to the front and keeps the others in order: [A, B, C] with C found
        // becomes [C, A, B].
        std::rotate(m_tiles.begin(), it, it + 1);
        return m_tiles.front().surface;
    }
    // Width 300.5 at scale 2 gives 601 pixels; at least 1 even for a zero width.
    const int pixelWidth = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int pixelHeight = static_cast<int>(std::ceil(kTileHeight * scale));
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* cr = cairo_create(surface);
    // The context scales by hand so the page draws in page units; the device scale is set only
    // after drawing, so that as a source the surface maps back to page units and draw places it
    // unscaled.
    cairo_scale(cr, scale, scale);
    const bool whole = page.draw(cr, {left, row * kTileHeight, width, kTileHeight});
    cairo_destroy(cr);
    cairo_surface_set_device_scale(surface, scale, scale);
    if (!whole) {
        // A picture missing from the band (fetched again) shows when painted next.
        m_unkept = surface;
        return surface;
    }
    // At kMaxTiles, the least recently shown band, at the back, is destroyed first.
    if (m_tiles.size() >= kMaxTiles) {
        cairo_surface_destroy(m_tiles.back().surface);
        m_tiles.pop_back();
    }
    m_tiles.insert(m_tiles.begin(), {row, left, width, scale, surface});
    return surface;
}

void WebPageTiles::draw(cairo_t* cr, const WebDocument& page, const Rect& visible) {
    double scaleX = 1, scaleY = 1;
    cairo_user_to_device_distance(cr, &scaleX, &scaleY);
    // The larger of the two axes, with flips ignored, is the scale bands are painted at.
    const double scale = std::max(std::abs(scaleX), std::abs(scaleY));
    if (scale <= 0 || visible.isEmpty())
        return;
    const int first = static_cast<int>(std::floor(visible.minY() / kTileHeight));
    // The small step back keeps a bottom edge exactly on a band boundary from pulling in the next
    // band: y 0 to 512 gives rows 0 to 0.
    const int last = static_cast<int>(std::floor((visible.maxY() - 0.001) / kTileHeight));
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, visible.width(), visible.height());
    cairo_clip(cr);
    // Rows above the page (negative) are skipped.
    for (int row = std::max(0, first); row <= last; ++row) {
        cairo_surface_t* tile = tileFor(page, row, visible.x(), visible.width(), scale);
        // x is 0 because each band starts at visible.x; y places the band's top relative to the
        // visible top.
        cairo_set_source_surface(cr, tile, 0, row * kTileHeight - visible.y());
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
        cairo_paint(cr);
        // The source pattern holds its own reference to the surface, so dropping the unkept band
        // after painting it is enough.
        dropUnkept();
    }
    cairo_restore(cr);
}
