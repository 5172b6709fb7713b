/*
 * Builds the outline of a single-line text centred in a box, as straight segments with their total
 * length. centred lays the text out on an unbounded recording surface, moves the pen so the ink
 * box sits centred, takes the flattened glyph path, and linesOf turns it into segments. Each move
 * starts a figure, each line-to adds a segment, and each close adds one back to the figure's
 * start.
 */
#include "platform/ui/TextOutline.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/ui/FontMapWarmup.h"

namespace {

// The lines of a flattened path: each line-to, and each close back to its figure's start.
std::vector<TextOutline::Line> linesOf(const cairo_path_t& path) {
    std::vector<TextOutline::Line> lines;
    Point current, figureStart;
    // header.length counts the header and its points, so i steps from element to element; move and
    // line elements keep their point at i + 1.
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t& data = path.data[i];
        switch (data.header.type) {
            case CAIRO_PATH_MOVE_TO:
                current = figureStart = Point{path.data[i + 1].point.x, path.data[i + 1].point.y};
                break;
            case CAIRO_PATH_LINE_TO: {
                const Point to{path.data[i + 1].point.x, path.data[i + 1].point.y};
                lines.push_back({current, to});
                current = to;
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                // A figure already ending at its start gives a zero-length segment, which adds 0
                // to the length.
                lines.push_back({current, figureStart});
                current = figureStart;
                break;
            // cairo_copy_path_flat replaces curves with lines, so this case adds nothing.
            case CAIRO_PATH_CURVE_TO:  // not in a flattened path
                break;
        }
    }
    return lines;
}

}  // namespace

TextOutline TextOutline::centred(const std::string& text, const Font& font, Size box) {
    // Null extents make the recording surface unbounded; it serves only to give a cairo_t.
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    FontMapWarmup::finish();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description =
        pango_font_description_from_string(font.pangoDescription().c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, text.c_str(), -1);

    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // Box width 100 with ink width 60 starting at x 2 gives 20 − 2 = 18, so the ink starts 20 from
    // the box's left.
    cairo_move_to(cr, (box.width - ink.width) / 2 - ink.x, (box.height - ink.height) / 2 - ink.y);
    pango_cairo_layout_path(cr, layout);
    cairo_path_t* path = cairo_copy_path_flat(cr);

    TextOutline outline;
    outline.m_lines = linesOf(*path);
    for (const Line& line : outline.m_lines)
        outline.m_length += std::hypot(line.to.x - line.from.x, line.to.y - line.from.y);

    cairo_path_destroy(path);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return outline;
}
