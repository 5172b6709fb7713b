// clang-format off
// Draws the app's bundle images into resources/images/. From the repository root:
//   g++ -std=c++20 -O2 tools/make-images/make_images.cpp -o /tmp/make_images $(pkg-config --cflags --libs pangocairo gdk-pixbuf-2.0) -lgif && /tmp/make_images resources/images
// clang-format on
#include <cairo.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Colour channels as fractions from 0 to 1, the form cairo's source functions take.
struct Rgb {
    double r, g, b;
};

// Channel bytes are divided by 255; for example, the orange's green 0x66 gives 0.4.
constexpr Rgb kGrey{0xAC / 255.0, 0xAC / 255.0, 0xAC / 255.0};
constexpr Rgb kOrange{0xFF / 255.0, 0x66 / 255.0, 0x00 / 255.0};
constexpr Rgb kWhite{1, 1, 1};

using Painter = std::function<void(cairo_t*)>;

// Returns a new ARGB32 surface, initially transparent, which the caller destroys. Each painter
// starts on a fresh context with round caps and joins. A painter that changes them, such as
// scannerFrame with square caps, therefore affects only its own image.
cairo_surface_t* painted(int width, int height, const Painter& paint) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    paint(cr);
    // The context is destroyed before the surface is returned, so its drawing is complete when the
    // pixels are written or read.
    cairo_destroy(cr);
    return surface;
}

// Writes dir/name as a PNG, prints "wrote" or "FAILED" with the path, and returns the result.
// Nothing here creates dir, so a missing folder shows up as FAILED.
bool writePng(const std::string& dir, const std::string& name, int width, int height,
              const Painter& paint) {
    cairo_surface_t* surface = painted(width, height, paint);
    const std::string path = dir + "/" + name;
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// Alpha defaults to 1, so colours are opaque unless a caller fades them.
void setColour(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Tab icons: drawn on a 50 x 50 pixel canvas with a 3-pixel line.
void house(cairo_t* cr) {
    // Roof from (7,24) up to the peak (25,8) and down to (43,24), then walls and a door as
    // separate open runs. The single stroke at the end draws them all.
    cairo_move_to(cr, 7, 24);
    cairo_line_to(cr, 25, 8);
    cairo_line_to(cr, 43, 24);
    cairo_move_to(cr, 12, 20);
    cairo_line_to(cr, 12, 42);
    cairo_line_to(cr, 38, 42);
    cairo_line_to(cr, 38, 20);
    cairo_move_to(cr, 21, 42);
    cairo_line_to(cr, 21, 31);
    cairo_line_to(cr, 29, 31);
    cairo_line_to(cr, 29, 42);
    cairo_stroke(cr);
}

void shield(cairo_t* cr) {
    // A closed shield outline from two mirrored curves meeting at (25,44), then a cross inside it,
    // all stroked together.
    cairo_move_to(cr, 25, 6);
    cairo_line_to(cr, 41, 12);
    cairo_curve_to(cr, 41, 30, 35, 38, 25, 44);
    cairo_curve_to(cr, 15, 38, 9, 30, 9, 12);
    cairo_close_path(cr);
    cairo_move_to(cr, 25, 14);
    cairo_line_to(cr, 25, 35);
    cairo_move_to(cr, 17, 22);
    cairo_line_to(cr, 33, 22);
    cairo_stroke(cr);
}

void person(cairo_t* cr) {
    // new_sub_path keeps cairo_arc from drawing a line to the head from an earlier point. The
    // shoulders are a separate closed curve spanning 9 to 41.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 25, 16, 8, 0, 2 * M_PI);
    cairo_move_to(cr, 9, 43);
    cairo_curve_to(cr, 9, 31, 17, 27, 25, 27);
    cairo_curve_to(cr, 33, 27, 41, 31, 41, 43);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void trophy(cairo_t* cr) {
    // Cup, two side handles, stem and base are added as sub-paths and drawn by one stroke at the
    // end.
    cairo_move_to(cr, 15, 8);
    cairo_line_to(cr, 35, 8);
    cairo_line_to(cr, 35, 20);
    cairo_curve_to(cr, 35, 27, 30, 30, 25, 30);
    cairo_curve_to(cr, 20, 30, 15, 27, 15, 20);
    cairo_close_path(cr);
    cairo_move_to(cr, 15, 12);
    cairo_curve_to(cr, 7, 12, 7, 22, 15, 22);
    cairo_move_to(cr, 35, 12);
    cairo_curve_to(cr, 43, 12, 43, 22, 35, 22);
    cairo_move_to(cr, 25, 30);
    cairo_line_to(cr, 25, 37);
    cairo_move_to(cr, 16, 42);
    cairo_line_to(cr, 34, 42);
    cairo_line_to(cr, 32, 37);
    cairo_line_to(cr, 18, 37);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void face(cairo_t* cr) {
    // Each stroke or fill clears the path, so each eye's arc starts without a joining line. The
    // mouth runs from 0.15π to 0.85π, the lower part of the circle in cairo's y-down space, so it
    // curves up like a smile.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 25, 25, 17, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 19, 21, 2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 31, 21, 2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 25, 27, 8, 0.15 * M_PI, 0.85 * M_PI);
    cairo_stroke(cr);
}

// Captures the function pointer and colour by value, so the painter outlives this call. The
// 3-pixel line width is set here rather than in each shape.
Painter tabIcon(void (*shape)(cairo_t*), Rgb colour) {
    return [shape, colour](cairo_t* cr) {
        setColour(cr, colour);
        cairo_set_line_width(cr, 3);
        shape(cr);
    };
}

void tabBarBackground(cairo_t* cr) {
    // The gradient spans the full 128-pixel height, top to bottom. Afterwards a 1-pixel line of 6%
    // white covers the bottom row, y 127, across the 750-pixel width.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 128);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0x26 / 255.0, 0x26 / 255.0, 0x32 / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0x1E / 255.0, 0x1E / 255.0, 0x28 / 255.0);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_rectangle(cr, 0, 127, 750, 1);
    cairo_fill(cr);
}

// A left chevron filling a width x height canvas.
Painter chevron(double width, double height) {
    // Every point is a fraction of the canvas, so one painter serves both scales. For 12x21 the
    // line is 2.4 wide and runs (9.6, 2.1) → (2.4, 10.5) → (9.6, 18.9); at 24x42 every number
    // doubles.
    return [width, height](cairo_t* cr) {
        setColour(cr, kWhite);
        cairo_set_line_width(cr, width / 5);
        cairo_move_to(cr, width * 0.8, height * 0.1);
        cairo_line_to(cr, width * 0.2, height * 0.5);
        cairo_line_to(cr, width * 0.8, height * 0.9);
        cairo_stroke(cr);
    };
}

void chatBubble(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 3);
    // The bubble's box is 3..39 by 3..28 with corner radius 7. The arcs run clockwise from the top
    // left, and before the bottom-left corner the outline dips to a tail tip at (9,35).
    const double r = 7;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 3 + r, 3 + r, r, M_PI, 1.5 * M_PI);
    cairo_arc(cr, 39 - r, 3 + r, r, 1.5 * M_PI, 0);
    cairo_arc(cr, 39 - r, 28 - r, r, 0, 0.5 * M_PI);
    cairo_line_to(cr, 18, 28);
    cairo_line_to(cr, 9, 35);
    cairo_line_to(cr, 11, 28);
    cairo_arc(cr, 3 + r, 28 - r, r, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    cairo_stroke(cr);
    // Three dots along y 15.5, eight apart, filled one by one so no line joins them.
    for (double x : {13.0, 21.0, 29.0}) {
        cairo_arc(cr, x, 15.5, 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void cross(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 4);
    // Two diagonals across 9..28 of the 37-pixel canvas, 4 wide, leaving the round caps inside the
    // edge.
    cairo_move_to(cr, 9, 9);
    cairo_line_to(cr, 28, 28);
    cairo_move_to(cr, 28, 9);
    cairo_line_to(cr, 9, 28);
    cairo_stroke(cr);
}

void tick(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 4);
    // A tick whose short arm ends at (15,27) and whose long arm rises to (30,10).
    cairo_move_to(cr, 7, 19);
    cairo_line_to(cr, 15, 27);
    cairo_line_to(cr, 30, 10);
    cairo_stroke(cr);
}

// Check marks of the choosing rows, 20 x 20.
void uncheckedCircle(cairo_t* cr) {
    // Radius 8.5 plus half of the 1.5 line reaches 9.25 from the centre, which stays inside the
    // 20-pixel canvas.
    setColour(cr, kGrey);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, 10, 10, 8.5, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void checkedCircle(cairo_t* cr) {
    setColour(cr, kOrange);
    // The orange disc is filled first; the white tick is then stroked over it.
    cairo_arc(cr, 10, 10, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 5.5, 10.5);
    cairo_line_to(cr, 8.5, 13.5);
    cairo_line_to(cr, 14.5, 7);
    cairo_stroke(cr);
}

void moreDots(cairo_t* cr) {
    setColour(cr, kWhite);
    // Three dots 5 apart, centred in the 15-pixel canvas at x 2.5, 7.5 and 12.5.
    for (double x : {2.5, 7.5, 12.5}) {
        cairo_arc(cr, x, 7.5, 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void magnifier(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    // The lens ring is stroked before the handle. The handle starts at (10,10), just outside the
    // ring's edge, and runs diagonally to (13.8,13.8).
    cairo_arc(cr, 6.5, 6.5, 4.8, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, 13.8, 13.8);
    cairo_stroke(cr);
}

// New drawings below share these: a rounded rectangle path and a vertical or diagonal gradient.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Starts at the top right corner on a new sub-path, so nothing joins it to an earlier point.
    // Each cairo_arc adds the straight edge from the previous corner. With r at half the height,
    // e.g. 36x16 with r 8, the ends become semicircles.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -0.5 * M_PI, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 0.5 * M_PI);
    cairo_arc(cr, x + r, y + h - r, r, 0.5 * M_PI, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void paintGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb from, Rgb to) {
    // cairo_paint fills the whole clip, not only the span between the two points; the points only
    // set the gradient's direction and length.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(gradient, 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, to.r, to.g, to.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
}

// Unpacks 0xRRGGBB into fractions, e.g. rgb(0xF5B400) gives (245, 180, 0) / 255.
constexpr Rgb rgb(unsigned hex) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

constexpr Rgb kMidGrey = rgb(0x999999);
constexpr Rgb kPale = rgb(0xEBF0F1);
constexpr Rgb kGold = rgb(0xF5B400);

// The logo "Z" as a closed outline on a unit square, so it can be filled at any size.
void logoZ(cairo_t* cr, double x, double y, double size) {
    // Ten corners traced from the top left, inset 18% on each side of the unit square. Placed at
    // (20,20) with size 120, the Z spans 41.6 to 118.4 in both directions.
    const double pts[][2] = {{0.18, 0.18}, {0.82, 0.18}, {0.82, 0.32}, {0.42, 0.68}, {0.82, 0.68},
                             {0.82, 0.82}, {0.18, 0.82}, {0.18, 0.68}, {0.58, 0.32}, {0.18, 0.32}};
    // Moving to the first corner makes the loop's first line_to zero length, so one loop can emit
    // every corner.
    cairo_move_to(cr, x + pts[0][0] * size, y + pts[0][1] * size);
    for (const auto& p : pts) {
        cairo_line_to(cr, x + p[0] * size, y + p[1] * size);
    }
    cairo_close_path(cr);
}

// A 160-unit square with corner radius 36, and the Z inset by 20 with size 120. bannerPlaceholder
// and appIcon60 reuse these proportions.
void appIcon(cairo_t* cr) {
    setColour(cr, kOrange);
    roundedRect(cr, 0, 0, 160, 160, 36);
    cairo_fill(cr);
    setColour(cr, kWhite);
    logoZ(cr, 20, 20, 120);
    cairo_fill(cr);
}

// Outline icons of the sign-in and account screens: 40 x 40 with a 2.5-pixel line.
void personOutline(cairo_t* cr) {
    // The person shape of the tab icon, redrawn for a 40-unit canvas with a head of radius 7.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 20, 13, 7, 0, 2 * M_PI);
    cairo_move_to(cr, 7, 35);
    cairo_curve_to(cr, 7, 25, 13, 22, 20, 22);
    cairo_curve_to(cr, 27, 22, 33, 25, 33, 35);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void padlock(cairo_t* cr) {
    // Body 8..32 by 18..35. The shackle is two verticals joined by a half circle of radius 7; π to
    // 2π is the upper half in y-down space. A short keyhole line follows.
    roundedRect(cr, 8, 18, 24, 17, 3);
    cairo_move_to(cr, 13, 18);
    cairo_line_to(cr, 13, 13);
    cairo_arc(cr, 20, 13, 7, M_PI, 2 * M_PI);
    cairo_line_to(cr, 27, 18);
    cairo_move_to(cr, 20, 24);
    cairo_line_to(cr, 20, 29);
    cairo_stroke(cr);
}

void phone(cairo_t* cr) {
    // Phone body with an earpiece line, stroked first.
    roundedRect(cr, 11, 4, 18, 32, 3.5);
    cairo_move_to(cr, 17, 8.5);
    cairo_line_to(cr, 23, 8.5);
    cairo_stroke(cr);
    // The stroke cleared the path, so the home button dot is filled on its own.
    cairo_arc(cr, 20, 31, 1.8, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The avatar of a member without a picture: a person on a pale disc, 100 x 100.
void defaultFace(cairo_t* cr) {
    // A pale disc filling the 100-unit canvas, then a grey head of radius 16.
    setColour(cr, kPale);
    cairo_arc(cr, 50, 50, 50, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kMidGrey);
    cairo_arc(cr, 50, 38, 16, 0, 2 * M_PI);
    cairo_fill(cr);
    // Clipping to the disc trims the shoulders, which run down to y 100, to its round edge; the
    // clip is reset so later drawing is not confined.
    cairo_arc(cr, 50, 50, 50, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_move_to(cr, 18, 100);
    cairo_curve_to(cr, 18, 74, 32, 60, 50, 60);
    cairo_curve_to(cr, 68, 60, 82, 74, 82, 100);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_reset_clip(cr);
}

// Like tabIcon, but with the 2.5 line of the outline icons.
Painter outlineIcon(void (*shape)(cairo_t*), Rgb colour) {
    return [shape, colour](cairo_t* cr) {
        setColour(cr, colour);
        cairo_set_line_width(cr, 2.5);
        shape(cr);
    };
}

// Empty club list: a pale band with three loading dots above a faint list row.
void emptyListPlaceholder(cairo_t* cr) {
    // Pale paint fills all 750x240. Both bars are centred on x 375: 255 + 240/2 and 295 + 160/2.
    setColour(cr, kPale);
    cairo_paint(cr);
    setColour(cr, kMidGrey, 0.35);
    roundedRect(cr, 255, 150, 240, 16, 8);
    cairo_fill(cr);
    roundedRect(cr, 295, 180, 160, 12, 6);
    cairo_fill(cr);
    // Dots at x 345, 375 and 405 fade from 0.9 to 0.3 alpha, left to right.
    const double alphas[] = {0.9, 0.6, 0.3};
    for (int i = 0; i < 3; ++i) {
        setColour(cr, kMidGrey, alphas[i]);
        cairo_arc(cr, 345 + i * 30, 95, 10, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A frame 45..135 by 55..125 on the 180 canvas, with a sun disc and a filled mountain line inside
// it.
void noPicture(cairo_t* cr) {
    setColour(cr, kPale);
    cairo_paint(cr);
    setColour(cr, kMidGrey);
    cairo_set_line_width(cr, 5);
    roundedRect(cr, 45, 55, 90, 70, 8);
    cairo_stroke(cr);
    cairo_arc(cr, 70, 78, 8, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, 52, 118);
    cairo_line_to(cr, 82, 92);
    cairo_line_to(cr, 100, 106);
    cairo_line_to(cr, 112, 96);
    cairo_line_to(cr, 128, 118);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void raceFlag(cairo_t* cr) {
    // The pole is stroked before the flag's closed wave is filled beside it.
    setColour(cr, kOrange);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 10, 5);
    cairo_line_to(cr, 10, 36);
    cairo_stroke(cr);
    cairo_move_to(cr, 11, 6);
    cairo_curve_to(cr, 18, 2, 24, 10, 33, 6);
    cairo_line_to(cr, 33, 21);
    cairo_curve_to(cr, 24, 25, 18, 17, 11, 21);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void vipBadge(cairo_t* cr) {
    // A filled gold shield with a white V stroked over it.
    setColour(cr, kGold);
    cairo_move_to(cr, 15, 1);
    cairo_line_to(cr, 28, 7);
    cairo_curve_to(cr, 28, 19, 23, 25, 15, 29);
    cairo_curve_to(cr, 7, 25, 2, 19, 2, 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 9.5, 9);
    cairo_line_to(cr, 15, 21);
    cairo_line_to(cr, 20.5, 9);
    cairo_stroke(cr);
}

void downTriangle(cairo_t* cr) {
    setColour(cr, kWhite);
    // Fills a triangle with its point at (10,14), centred across the 20-unit canvas.
    cairo_move_to(cr, 4, 7);
    cairo_line_to(cr, 16, 7);
    cairo_line_to(cr, 10, 14);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void bannerPlaceholder(cairo_t* cr) {
    // Diagonal gradient from the top left to the bottom right. The 160 tile is centred at (375,
    // 187.5): 295 + 80 and 107.5 + 80.
    paintGradient(cr, 0, 0, 750, 375, rgb(0x2A2A3A), rgb(0x14141C));
    setColour(cr, kWhite, 0.08);
    roundedRect(cr, 295, 107.5, 160, 160, 36);
    cairo_fill(cr);
    setColour(cr, kWhite, 0.12);
    // The Z is inset 20 in the 160 tile with size 120, the same proportions as appIcon.
    logoZ(cr, 315, 127.5, 120);
    cairo_fill(cr);
}

// Shortcut tiles: a glyph on the left and rounded bars standing in for the title and subtitle.
// Text in the CJK font the app draws with, its top left corner at (x, y).
void text(cairo_t* cr, const char* words, double x, double y, const char* font) {
    // Lays out the words with pango in the given font description and draws them with the layout's
    // top left at (x, y). The description and layout are freed afterwards.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, words, -1);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
}

// The shortcut's name and what it is for, so the two tiles can be told apart.
void tileWords(cairo_t* cr, const char* name, const char* line) {
    // The name sits at x 180, right of the glyph; the subtitle under it is 80% white.
    setColour(cr, kWhite);
    text(cr, name, 180, 38, "WenQuanYi Micro Hei Bold 34px");
    setColour(cr, kWhite, 0.8);
    text(cr, line, 182, 90, "WenQuanYi Micro Hei 17px");
}

void sword(cairo_t* cr, double angle) {
    // Drawn about the origin, then moved to (95, 78.5) and rotated. save/restore keeps the
    // transform from reaching later drawing.
    cairo_save(cr);
    cairo_translate(cr, 95, 78.5);
    cairo_rotate(cr, angle);
    // Blade from the tip at y −58 down to y 20, 12 wide. Then a guard across y 22, a grip down to
    // 40 and a pommel disc at 45.
    cairo_move_to(cr, 0, -58);
    cairo_line_to(cr, 6, -48);
    cairo_line_to(cr, 6, 20);
    cairo_line_to(cr, -6, 20);
    cairo_line_to(cr, -6, -48);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, -16, 22);
    cairo_line_to(cr, 16, 22);
    cairo_move_to(cr, 0, 22);
    cairo_line_to(cr, 0, 40);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 45, 5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void fightTile(cairo_t* cr) {
    paintGradient(cr, 0, 0, 375, 157, rgb(0x4A6CF7), rgb(0x8E44EC));
    setColour(cr, kWhite);
    // Two swords at +45° and −45° cross at the same centre.
    sword(cr, M_PI / 4);
    sword(cr, -M_PI / 4);
    tileWords(cr, "好友", "找好友 一起开黑");
}

void signTile(cairo_t* cr) {
    // A calendar outline with a header line, two binder rings, and a tick, before the words.
    paintGradient(cr, 0, 0, 375, 157, rgb(0xFF9A2E), kOrange);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 6);
    roundedRect(cr, 55, 42, 80, 76, 10);
    cairo_stroke(cr);
    cairo_move_to(cr, 55, 62);
    cairo_line_to(cr, 135, 62);
    cairo_move_to(cr, 75, 32);
    cairo_line_to(cr, 75, 50);
    cairo_move_to(cr, 115, 32);
    cairo_line_to(cr, 115, 50);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, 77, 89);
    cairo_line_to(cr, 90, 102);
    cairo_line_to(cr, 114, 77);
    cairo_stroke(cr);
    tileWords(cr, "签到", "每日签到 领积分");
}

// Guide pages: each a dark gradient with one accent colour and its own geometric motif.
void guideBackground(cairo_t* cr, Rgb top, Rgb bottom) {
    // Corner-to-corner gradient across the full 750x1334 page.
    paintGradient(cr, 0, 0, 750, 1334, top, bottom);
}

void guidePage1(cairo_t* cr) {
    guideBackground(cr, rgb(0x1B1F3B), rgb(0x0B0D1A));
    cairo_set_line_width(cr, 6);
    // Ring radii 110, 180, 250 and 320 fade in alpha from 0.8 to 0.26, outermost faintest.
    for (int i = 0; i < 4; ++i) {
        setColour(cr, kOrange, 0.8 - i * 0.18);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 375, 560, 110 + i * 70, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    setColour(cr, kOrange);
    // A 160 Z at (295,480) whose centre, 295 + 80 and 480 + 80, meets the rings' centre (375,560).
    logoZ(cr, 295, 480, 160);
    cairo_fill(cr);
}

void guidePage2(cairo_t* cr) {
    guideBackground(cr, rgb(0x2B1240), rgb(0x0E0716));
    const Rgb accent = rgb(0xB14CFF);
    // Five nested hexagons: i 0 has radius 280 at alpha 0.15, and i 4 has radius 60 at alpha 0.75.
    for (int i = 0; i < 5; ++i) {
        setColour(cr, accent, 0.15 + i * 0.15);
        const double cx = 375, cy = 600, r = 60 + (4 - i) * 55;
        // Starts at the top vertex (angle −π/2); k 1..5 add the next vertices at 60° steps, and
        // close_path draws the sixth edge.
        cairo_move_to(cr, cx, cy - r);
        for (int k = 1; k < 6; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 3;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    setColour(cr, accent);
    // A play triangle whose middle point, (415,600), is level with the hexagons' centre.
    cairo_move_to(cr, 345, 560);
    cairo_line_to(cr, 415, 600);
    cairo_line_to(cr, 345, 640);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void guidePage3(cairo_t* cr) {
    guideBackground(cr, rgb(0x0C2A33), rgb(0x06121A));
    const Rgb accent = rgb(0x1ED6C4);
    cairo_set_line_width(cr, 5);
    // Six parallel diagonals from the bottom edge up to y 300, shifted 120 right each time, fading
    // in from alpha 0.15 to 0.65.
    for (int i = 0; i < 6; ++i) {
        setColour(cr, accent, 0.15 + i * 0.1);
        cairo_move_to(cr, -100 + i * 120, 1334);
        cairo_line_to(cr, 300 + i * 120, 300);
        cairo_stroke(cr);
    }
    setColour(cr, accent);
    // The path is built under the rotation and cairo keeps it in device space, so filling after
    // restore keeps the 45° turn: a rounded square standing on a corner.
    cairo_save(cr);
    cairo_translate(cr, 375, 600);
    cairo_rotate(cr, M_PI / 4);
    roundedRect(cr, -90, -90, 180, 180, 20);
    cairo_restore(cr);
    cairo_fill(cr);
    // The hole in the middle takes the bottom gradient colour.
    setColour(cr, rgb(0x06121A));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 375, 600, 45, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Club page: drawn in points on "@2x" canvases.
Painter at2x(Painter paint) {
    // Doubles the scale before the painter runs, so a painter written in points fills a canvas
    // twice its size in pixels, e.g. 20x20 points on a 40x40 canvas.
    return [paint](cairo_t* cr) {
        cairo_scale(cr, 2, 2);
        paint(cr);
    };
}

const Rgb kBadgeBlue = rgb(0x2D8CF0);

// Ten vertices 36° apart, alternating between the outer and inner radius from straight up, so even
// k land on the five points. The inner radius is 0.42 × outer, e.g. 8.5 gives 3.57.
void starPath(cairo_t* cr, double cx, double cy, double outer) {
    const double inner = outer * 0.42;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + k * M_PI / 5;
        if (k == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The navigation bar is dark: its icons are light.
void shareArrow(cairo_t* cr) {
    // An open box with a gap at the top, plus an arrow rising from its middle, stroked together.
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 6, 8);
    cairo_line_to(cr, 3.5, 8);
    cairo_line_to(cr, 3.5, 18);
    cairo_line_to(cr, 16.5, 18);
    cairo_line_to(cr, 16.5, 8);
    cairo_line_to(cr, 14, 8);
    cairo_move_to(cr, 10, 13);
    cairo_line_to(cr, 10, 2);
    cairo_move_to(cr, 6.5, 5.5);
    cairo_line_to(cr, 10, 2);
    cairo_line_to(cr, 13.5, 5.5);
    cairo_stroke(cr);
}

void starOutline(cairo_t* cr) {
    // The star is stroked here and filled in starFilled, with the same centre and radius.
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.5);
    starPath(cr, 10, 10.5, 8.5);
    cairo_stroke(cr);
}

void starFilled(cairo_t* cr) {
    setColour(cr, kOrange);
    starPath(cr, 10, 10.5, 8.5);
    cairo_fill(cr);
}

void badgeText(cairo_t* cr, const char* text, double x, double y, double size) {
    // Uses cairo's simple text API; (x, y) is the baseline start, not the top.
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

void approvedBadge(cairo_t* cr) {
    // A 54x17 badge at a half-point inset, filling the 55x18-point canvas (110x36 pixels). A tick
    // is drawn at the left, then the words.
    setColour(cr, kBadgeBlue);
    roundedRect(cr, 0.5, 0.5, 54, 17, 3);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 5, 9);
    cairo_line_to(cr, 8, 12.5);
    cairo_line_to(cr, 13.5, 5.5);
    cairo_stroke(cr);
    badgeText(cr, "官方认证", 16.5, 12.5, 8.5);
}

void top500Badge(cairo_t* cr) {
    // The gradient first covers the whole canvas. DEST_IN then keeps it only where the rounded
    // rectangle is filled, which turns it into a rounded badge.
    paintGradient(cr, 0, 0, 60, 18, kGold, kOrange);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    roundedRect(cr, 0.5, 0.5, 59, 17, 3);
    cairo_fill(cr);
    // Back to OVER; otherwise the star and the text would also cut the badge away.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    setColour(cr, kWhite);
    starPath(cr, 8, 9, 5);
    cairo_fill(cr);
    badgeText(cr, "TOP500", 15, 13, 10);
}

Painter starRow(int filled) {
    // The first `filled` stars are orange and the rest grey, 25 apart. With filled 3, stars at
    // 8.5, 33.5 and 58.5 are orange and those at 83.5 and 108.5 are grey.
    return [filled](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
            setColour(cr, i < filled ? kOrange : rgb(0xDDDDDD));
            starPath(cr, 8.5 + i * 25, 9, 8);
            cairo_fill(cr);
        }
    };
}

void locationPin(cairo_t* cr) {
    setColour(cr, kOrange);
    // A teardrop with its tip at (7.5,14.5) and an upper half circle of radius 5.5, then a white
    // dot in the head.
    cairo_move_to(cr, 7.5, 14.5);
    cairo_curve_to(cr, 3, 9.5, 2, 7.5, 2, 5.7);
    cairo_arc(cr, 7.5, 5.7, 5.5, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 13, 7.5, 12, 9.5, 7.5, 14.5);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_arc(cr, 7.5, 5.7, 2.2, 0, 2 * M_PI);
    cairo_fill(cr);
}

void rightChevron(cairo_t* cr) {
    // A light grey right chevron, 1.5 wide, pointing at (7.5,7.5).
    setColour(cr, rgb(0xBBBBBB));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 2.5, 2);
    cairo_line_to(cr, 7.5, 7.5);
    cairo_line_to(cr, 2.5, 13);
    cairo_stroke(cr);
}

void categoryEvent(cairo_t* cr) {
    // A coloured disc, then a white cup, stem and base; the two rectangles are filled together.
    setColour(cr, rgb(0xFF6F61));
    cairo_arc(cr, 12.5, 12.5, 12.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_move_to(cr, 7.5, 6);
    cairo_line_to(cr, 17.5, 6);
    cairo_curve_to(cr, 17.5, 12, 15, 14.5, 12.5, 14.5);
    cairo_curve_to(cr, 10, 14.5, 7.5, 12, 7.5, 6);
    cairo_fill(cr);
    cairo_rectangle(cr, 11.5, 14, 2, 3.5);
    cairo_rectangle(cr, 8.5, 17.5, 8, 2);
    cairo_fill(cr);
}

void categoryActivity(cairo_t* cr) {
    // The pole is stroked, and a pennant is filled from its top.
    setColour(cr, rgb(0x3FB8AF));
    cairo_arc(cr, 12.5, 12.5, 12.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, 8, 19);
    cairo_line_to(cr, 8, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 8, 6);
    cairo_line_to(cr, 18, 9);
    cairo_line_to(cr, 8, 12.5);
    cairo_fill(cr);
}

void categoryGroup(cairo_t* cr) {
    // Two heads and two shoulder half-discs, the left figure a little larger.
    setColour(cr, rgb(0x5B8DEF));
    cairo_arc(cr, 12.5, 12.5, 12.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_arc(cr, 9.5, 9.5, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 16, 10, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 9.5, 19, 5.5, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 16.5, 18.5, 4.5, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

void chatTarget(cairo_t* cr) {
    // The first bubble is an ellipse from a circle scaled 1.25 wide inside save/restore; the path
    // keeps the stretch, and its tail is filled below it.
    setColour(cr, rgb(0x2DC100));
    cairo_arc(cr, 30, 30, 29, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_save(cr);
    cairo_translate(cr, 25, 26);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 18, 32);
    cairo_line_to(cr, 15, 38);
    cairo_line_to(cr, 23, 34);
    cairo_fill(cr);
    setColour(cr, rgb(0x2DC100));
    cairo_set_line_width(cr, 2);
    cairo_save(cr);
    cairo_translate(cr, 36, 35);
    cairo_scale(cr, 1.2, 1);
    cairo_arc(cr, 0, 0, 8.5, 0, 2 * M_PI);
    cairo_restore(cr);
    // The second bubble is stroked in the disc's green and then filled white. The fill covers the
    // inner half of the line, so a green edge separates it from the first bubble.
    cairo_stroke_preserve(cr);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void momentsTarget(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_arc(cr, 30, 30, 29, 0, 2 * M_PI);
    cairo_fill(cr);
    const Rgb petals[] = {rgb(0xF5B400), rgb(0x2DC100), rgb(0x1AAD19), rgb(0x10AEFF),
                          rgb(0x5B6BF0), rgb(0xE64340), rgb(0xFA9D3B), rgb(0xB26BF2)};
    // Eight 45° wedges of radius 20, each starting at the centre so it fills as a slice, in the
    // colours listed.
    for (int i = 0; i < 8; ++i) {
        setColour(cr, petals[i]);
        const double a = i * M_PI / 4;
        cairo_move_to(cr, 30, 30);
        cairo_arc(cr, 30, 30, 20, a, a + M_PI / 4);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    setColour(cr, kWhite);
    // A white centre disc of radius 7 covers the inner ends of the slices.
    cairo_arc(cr, 30, 30, 7, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Empty-list placeholders: a pale disc with a grey motif and a caption, 300 x 300.
Painter emptyPlaceholder(void (*motif)(cairo_t*), const char* caption) {
    // A pale disc centred at (150,130) with a grey motif. Any non-empty caption is centred by its
    // advance width on a baseline at 275.
    return [motif, caption](cairo_t* cr) {
        setColour(cr, kPale);
        cairo_arc(cr, 150, 130, 95, 0, 2 * M_PI);
        cairo_fill(cr);
        setColour(cr, rgb(0xB8C2C6));
        motif(cr);
        if (caption[0] != '\0') {
            setColour(cr, kMidGrey);
            cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 22);
            cairo_text_extents_t extents;
            cairo_text_extents(cr, caption, &extents);
            cairo_move_to(cr, 150 - extents.x_advance / 2, 275);
            cairo_show_text(cr, caption);
        }
    };
}

void shieldMotif(cairo_t* cr) {
    // A filled shield on the 300 canvas, 100..200 wide and 70..190 high.
    cairo_move_to(cr, 150, 70);
    cairo_line_to(cr, 200, 88);
    cairo_curve_to(cr, 200, 140, 185, 170, 150, 190);
    cairo_curve_to(cr, 115, 170, 100, 140, 100, 88);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void flagMotif(cairo_t* cr) {
    // The pole is filled first, then a waving flag closed against it.
    cairo_rectangle(cr, 112, 70, 8, 125);
    cairo_fill(cr);
    cairo_move_to(cr, 120, 74);
    cairo_curve_to(cr, 150, 62, 165, 92, 195, 80);
    cairo_line_to(cr, 195, 135);
    cairo_curve_to(cr, 165, 147, 150, 117, 120, 129);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void trophyMotif(cairo_t* cr) {
    // The cup is filled, then the stem and base. The left handle arcs clockwise through the left
    // side, and arc_negative turns the right one the other way, through the right side.
    cairo_move_to(cr, 110, 70);
    cairo_line_to(cr, 190, 70);
    cairo_curve_to(cr, 190, 125, 172, 145, 150, 145);
    cairo_curve_to(cr, 128, 145, 110, 125, 110, 70);
    cairo_fill(cr);
    cairo_rectangle(cr, 143, 143, 14, 25);
    cairo_rectangle(cr, 120, 168, 60, 14);
    cairo_fill(cr);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, 110, 95, 17, M_PI / 2, 3 * M_PI / 2);
    cairo_stroke(cr);
    cairo_arc_negative(cr, 190, 95, 17, M_PI / 2, -M_PI / 2);
    cairo_stroke(cr);
}

void playersMotif(cairo_t* cr) {
    // Two heads, then two shoulder half-discs beneath them.
    cairo_arc(cr, 125, 95, 22, 0, 2 * M_PI);
    cairo_arc(cr, 178, 105, 18, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 125, 175, 42, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 178, 175, 34, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

// Team pages: drawn in points on "@2x" canvases unless named otherwise.
void textAt(cairo_t* cr, const char* text, double cx, double baseline, double size, bool bold) {
    // Centres the text on cx by its advance width, with the given baseline.
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, cx - extents.x_advance / 2, baseline);
    cairo_show_text(cr, text);
}

void shieldMotifSmall(cairo_t* cr) {
    // The shield of shieldMotif at a smaller size, inside a box 4..46 by 2..50.
    cairo_move_to(cr, 25, 2);
    cairo_line_to(cr, 46, 10);
    cairo_curve_to(cr, 46, 32, 38, 44, 25, 50);
    cairo_curve_to(cr, 12, 44, 4, 32, 4, 10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The team badge placeholder: a shield on an orange gradient, 90 x 90.
void teamBadgePlaceholder(cairo_t* cr) {
    paintGradient(cr, 0, 0, 90, 90, rgb(0xFFB36B), kOrange);
    setColour(cr, kWhite, 0.9);
    // This shift places the shield's box at 24..66 by 22..70 of the 90-point canvas.
    cairo_translate(cr, 20, 20);
    shieldMotifSmall(cr);
}

// A small pill with a word: win rate "胜率" and points "积分" of the team row, 40 x 20.
Painter rowTag(const char* word, Rgb colour) {
    return [word, colour](cairo_t* cr) {
        setColour(cr, colour);
        roundedRect(cr, 1, 2, 36, 16, 8);
        cairo_fill(cr);
        setColour(cr, kWhite);
        // The word's centre, 19, is the pill's centre: 1 + 36/2.
        textAt(cr, word, 19, 14.5, 10, true);
    };
}

// A message centre icon: a white word on a rounded tile of its colour, 100 x 100.
Painter menuTile(const char* word, Rgb colour) {
    return [word, colour](cairo_t* cr) {
        // A 92-unit tile inset 4 with corner radius 22, and a 44-size word on the baseline at 66.
        setColour(cr, colour);
        roundedRect(cr, 4, 4, 92, 92, 22);
        cairo_fill(cr);
        setColour(cr, kWhite);
        textAt(cr, word, 50, 66, 44, true);
    };
}

// The team page's header backdrop: a dark arena with light beams, 375 x 220.
void teamHeaderBackdrop(cairo_t* cr) {
    paintGradient(cr, 0, 0, 375, 220, rgb(0x1B1F3B), rgb(0x3A1C4A));
    // Five beams from a point above the top centre. Each bottom edge is 40 wide and starts at 20 +
    // 85i, and alpha rises from 0.08 to 0.20.
    for (int i = 0; i < 5; ++i) {
        setColour(cr, kOrange, 0.08 + i * 0.03);
        cairo_move_to(cr, 187.5, -20);
        cairo_line_to(cr, 20 + i * 85, 220);
        cairo_line_to(cr, 60 + i * 85, 220);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Row icons of the team page, 20 x 20: slogan (speech mark), members (people), club (flag).
void sloganIcon(cairo_t* cr) {
    setColour(cr, kOrange);
    // A speech box with a tail at its lower left, and two white lines for text.
    roundedRect(cr, 1.5, 2.5, 17, 12, 3);
    cairo_fill(cr);
    cairo_move_to(cr, 5, 14);
    cairo_line_to(cr, 4, 18.5);
    cairo_line_to(cr, 9.5, 14);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 5, 7);
    cairo_line_to(cr, 15, 7);
    cairo_move_to(cr, 5, 10.5);
    cairo_line_to(cr, 12, 10.5);
    cairo_stroke(cr);
}

void membersIcon(cairo_t* cr) {
    // Two heads and two shoulder half-discs, the left figure larger.
    setColour(cr, kOrange);
    cairo_arc(cr, 7, 6, 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 14, 7, 2.6, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 7, 17, 6, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 14.5, 16.5, 4.5, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

void clubFlagIcon(cairo_t* cr) {
    // A pole with a waving flag.
    setColour(cr, kOrange);
    cairo_rectangle(cr, 3.5, 2, 1.8, 16);
    cairo_fill(cr);
    cairo_move_to(cr, 5.3, 2.5);
    cairo_curve_to(cr, 9, 0.5, 12, 5, 17, 3);
    cairo_line_to(cr, 17, 11);
    cairo_curve_to(cr, 12, 13, 9, 8.5, 5.3, 10.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Section icons, 20 x 20: "对战信息" (crossed bars) and "战队荣耀" (podium).
void rankIcon(cairo_t* cr) {
    setColour(cr, kOrange);
    // Two crossed bars, stroked 2.4 wide, with a disc filled over the crossing point.
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, 4, 4);
    cairo_line_to(cr, 16, 16);
    cairo_move_to(cr, 16, 4);
    cairo_line_to(cr, 4, 16);
    cairo_stroke(cr);
    cairo_arc(cr, 10, 10, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

void podiumIcon(cairo_t* cr) {
    setColour(cr, kOrange);
    // Podium blocks: the centre block is 13 tall, the left 9 and the right 7, all on the line y
    // 18.
    cairo_rectangle(cr, 7, 5, 6, 13);
    cairo_rectangle(cr, 1.5, 9, 5, 9);
    cairo_rectangle(cr, 13.5, 11, 5, 7);
    cairo_fill(cr);
}

// The match card's backdrop: a pale panel with a soft diagonal, 355 x 150 (JPEG).
void fightCardBackdrop(cairo_t* cr) {
    // A pale gradient panel with a slightly darker band across its right side.
    paintGradient(cr, 0, 0, 355, 150, rgb(0xFAFAFC), rgb(0xEEF1F6));
    setColour(cr, rgb(0xE3E7EF));
    cairo_move_to(cr, 220, 0);
    cairo_line_to(cr, 355, 0);
    cairo_line_to(cr, 355, 150);
    cairo_line_to(cr, 160, 150);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void leftStrip(cairo_t* cr) {
    // A 2-point orange strip down the left edge of the 150-point card.
    setColour(cr, kOrange);
    cairo_rectangle(cr, 0, 0, 2, 150);
    cairo_fill(cr);
}

void separatorLine(cairo_t* cr) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, 150);
    // Grey fades from transparent at the ends to opaque at the middle, down a 1-point,
    // 150-point-tall line.
    cairo_pattern_add_color_stop_rgba(fade, 0, 0.8, 0.8, 0.8, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.5, 0.8, 0.8, 0.8, 1);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0.8, 0.8, 0.8, 0);
    cairo_set_source(cr, fade);
    cairo_rectangle(cr, 0, 0, 1, 150);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// A game icon: a gold hexagon with an "L", 35 x 35.
void gameIcon(cairo_t* cr) {
    setColour(cr, rgb(0x0A1428));
    roundedRect(cr, 0, 0, 35, 35, 6);
    cairo_fill(cr);
    setColour(cr, rgb(0xC8AA6E));
    cairo_set_line_width(cr, 2);
    // k runs 0..6, so the seventh point lands on the first and closes the hexagon without
    // close_path.
    for (int k = 0; k <= 6; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 3;
        if (k == 0)
            cairo_move_to(cr, 17.5 + 12 * std::cos(a), 17.5 + 12 * std::sin(a));
        else
            cairo_line_to(cr, 17.5 + 12 * std::cos(a), 17.5 + 12 * std::sin(a));
    }
    cairo_stroke(cr);
    textAt(cr, "L", 17.5, 23, 15, true);
}

// A round portrait frame, 60 x 60.
void portraitRing(cairo_t* cr) {
    setColour(cr, rgb(0xDDE2EA));
    // A grey disc with an orange ring stroked at radius 27, then a head and shoulders inside.
    cairo_arc(cr, 30, 30, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kOrange);
    cairo_set_line_width(cr, 3);
    cairo_arc(cr, 30, 30, 27, 0, 2 * M_PI);
    cairo_stroke(cr);
    setColour(cr, rgb(0xB8C2C6));
    cairo_arc(cr, 30, 24, 9, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 30, 48, 15, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

// The video button: an orange disc with "GO", 44 x 44.
void goButton(cairo_t* cr) {
    setColour(cr, kOrange);
    // An orange disc of radius 18, leaving 4 points of air in the 44 canvas, with "GO" centred on
    // it.
    cairo_arc(cr, 22, 22, 18, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kWhite);
    textAt(cr, "GO", 22, 27, 13, true);
}

// The game icon's placeholder: a grey plus, 35 x 35.
void plusIcon(cairo_t* cr) {
    setColour(cr, rgb(0xDDDDDD));
    // A grey rounded tile with a white plus, 17 long each way, across its middle.
    roundedRect(cr, 0, 0, 35, 35, 6);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 17.5, 9);
    cairo_line_to(cr, 17.5, 26);
    cairo_move_to(cr, 9, 17.5);
    cairo_line_to(cr, 26, 17.5);
    cairo_stroke(cr);
}

// The honour card's sample picture: a stage with lights, 355 x 118.
void eventPicture(cairo_t* cr) {
    paintGradient(cr, 0, 0, 355, 118, rgb(0x0B3D91), rgb(0x6A11CB));
    // Seven faint lights 50 apart, alternating between heights 20 and 32, then a dark band over
    // the bottom 30 points.
    for (int i = 0; i < 7; ++i) {
        setColour(cr, kWhite, 0.12);
        cairo_arc(cr, 30 + i * 50, 20 + (i % 2) * 12, 14, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    setColour(cr, rgb(0x0A1428), 0.8);
    cairo_rectangle(cr, 0, 88, 355, 30);
    cairo_fill(cr);
}

// A film card's picture before its own arrives: a dark still with a play mark, 177 x 120.
void filmStill(cairo_t* cr) {
    paintGradient(cr, 0, 0, 177, 120, rgb(0x1F2A44), rgb(0x3A4A6B));
    // A near-white disc in the middle with a dark play triangle on it.
    setColour(cr, kWhite, 0.85);
    cairo_arc(cr, 88.5, 60, 22, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, rgb(0x1F2A44));
    cairo_move_to(cr, 81, 48);
    cairo_line_to(cr, 101, 60);
    cairo_line_to(cr, 81, 72);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The honour card's divider: a thin gold bar, 1 x 40.
void goldBar(cairo_t* cr) {
    setColour(cr, rgb(0xFFD96B));
    // Fills the whole 1x40 canvas with the pale gold.
    cairo_rectangle(cr, 0, 0, 1, 40);
    cairo_fill(cr);
}

// Trophies, 70 x 70, in the metal's colour.
Painter trophyIn(Rgb metal) {
    return [metal](cairo_t* cr) {
        // The same cup, handles and base as trophyMotif at a smaller size, then a half-white star
        // on the cup.
        setColour(cr, metal);
        cairo_move_to(cr, 20, 12);
        cairo_line_to(cr, 50, 12);
        cairo_curve_to(cr, 50, 36, 43, 44, 35, 44);
        cairo_curve_to(cr, 27, 44, 20, 36, 20, 12);
        cairo_fill(cr);
        cairo_rectangle(cr, 32, 43, 6, 9);
        cairo_rectangle(cr, 24, 52, 22, 6);
        cairo_fill(cr);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, 20, 21, 7, M_PI / 2, 3 * M_PI / 2);
        cairo_stroke(cr);
        cairo_arc_negative(cr, 50, 21, 7, M_PI / 2, -M_PI / 2);
        cairo_stroke(cr);
        setColour(cr, kWhite, 0.5);
        starPath(cr, 35, 24, 6);
        cairo_fill(cr);
    };
}

// Sample photos for the photo library: gradients with a motif, 640 x 480.
Painter samplePhoto(Rgb from, Rgb to, int motif) {
    return [from, to, motif](cairo_t* cr) {
        // Motif 0 is a star and 1 a disc, both filled below. Any other value draws the small
        // shield.
        paintGradient(cr, 0, 0, 640, 480, from, to);
        setColour(cr, kWhite, 0.85);
        if (motif == 0) {
            starPath(cr, 320, 240, 150);
        } else if (motif == 1) {
            cairo_arc(cr, 320, 240, 140, 0, 2 * M_PI);
        } else {
            // The shield's box, 4..46 by 2..50, scaled 4.8 and moved by (200,120), covers about
            // 219..421 by 130..360. It fills itself, so the lambda returns early.
            cairo_translate(cr, 200, 120);
            cairo_scale(cr, 4.8, 4.8);
            shieldMotifSmall(cr);
            return;
        }
        cairo_fill(cr);
    };
}

// A JPEG of the painted canvas (quality 90), for pictures the app names with ".jpg".
bool writeJpeg(const std::string& dir, const std::string& name, int width, int height,
               const Painter& paint) {
    // RGB24 has no alpha, and unpainted pixels stay black. Both JPEG painters begin with a
    // gradient over the whole canvas.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    // Flushing finishes any drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    // The pixbuf has 3 bytes per pixel and no alpha. Rows on either side may be padded, so each
    // side is stepped by its own stride.
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
    const unsigned char* source = cairo_image_surface_get_data(surface);
    const int sourceStride = cairo_image_surface_get_stride(surface);
    unsigned char* target = gdk_pixbuf_get_pixels(pixbuf);
    const int targetStride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < height; ++y) {
        // Each RGB24 pixel is one 32-bit word with red in bits 16..23, green in 8..15 and blue in
        // 0..7. Reading whole words makes these shifts independent of byte order.
        const auto* in = reinterpret_cast<const uint32_t*>(source + y * sourceStride);
        unsigned char* out = target + y * targetStride;
        for (int x = 0; x < width; ++x) {
            out[3 * x] = (in[x] >> 16) & 0xFF;
            out[3 * x + 1] = (in[x] >> 8) & 0xFF;
            out[3 * x + 2] = in[x] & 0xFF;
        }
    }
    const std::string path = dir + "/" + name;
    const bool ok =
        gdk_pixbuf_save(pixbuf, path.c_str(), "jpeg", nullptr, "quality", "90", nullptr);
    g_object_unref(pixbuf);
    cairo_surface_destroy(surface);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// The badge step's upload button: a camera on a pale disc, 125 x 125.
void cameraDisc(cairo_t* cr) {
    setColour(cr, kPale);
    // A pale disc, a grey camera body with a top bump, and a lens drawn as a pale ring around a
    // grey centre.
    cairo_arc(cr, 62.5, 62.5, 62.5, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kMidGrey);
    roundedRect(cr, 40, 38, 45, 32, 5);
    cairo_fill(cr);
    roundedRect(cr, 53, 33, 19, 8, 2);
    cairo_fill(cr);
    setColour(cr, kPale);
    cairo_arc(cr, 62.5, 54, 10, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, kMidGrey);
    cairo_arc(cr, 62.5, 54, 6, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A member's gender badge, 40 x 17.5: the sign at the left, room for the age.
Painter genderBadge(Rgb colour, bool male) {
    return [colour, male](cairo_t* cr) {
        // A pill the badge's colour. The male sign's circle sits lower with an arrow up and right;
        // the female sign's circle sits higher with a cross below.
        setColour(cr, colour);
        roundedRect(cr, 0, 0, 40, 17.5, 8.75);
        cairo_fill(cr);
        setColour(cr, kWhite);
        cairo_set_line_width(cr, 1.4);
        cairo_arc(cr, 9, male ? 9.5 : 7.5, 3.6, 0, 2 * M_PI);
        cairo_stroke(cr);
        if (male) {
            cairo_move_to(cr, 11.6, 6.9);
            cairo_line_to(cr, 15, 3.5);
            cairo_move_to(cr, 12, 3.5);
            cairo_line_to(cr, 15, 3.5);
            cairo_line_to(cr, 15, 6.5);
        } else {
            cairo_move_to(cr, 9, 11.1);
            cairo_line_to(cr, 9, 15.5);
            cairo_move_to(cr, 7, 13.5);
            cairo_line_to(cr, 11, 13.5);
        }
        cairo_stroke(cr);
    };
}

// The promotion mark of a club row, 15 x 15.
void promoMark(cairo_t* cr) {
    setColour(cr, rgb(0xEA6120));
    // A coloured square with one white word centred on it.
    roundedRect(cr, 0, 0, 15, 15, 3);
    cairo_fill(cr);
    setColour(cr, kWhite);
    textAt(cr, "促", 7.5, 11.5, 10, true);
}

// The table club page and the one-page team form.
void starRed(cairo_t* cr) {
    setColour(cr, rgb(0xEA5457));
    // The star of starOutline and starFilled, filled red.
    starPath(cr, 10, 10.5, 8.5);
    cairo_fill(cr);
}

// A small grey sign in a 20 x 20 box, for the link rows.
Painter rowIcon(const char* word, Rgb colour) {
    return [word, colour](cairo_t* cr) {
        // An 18-unit tile inset 1 with a white word at size 11.
        setColour(cr, colour);
        roundedRect(cr, 1, 1, 18, 18, 4);
        cairo_fill(cr);
        setColour(cr, kWhite);
        textAt(cr, word, 10, 14, 11, true);
    };
}

void distancePin(cairo_t* cr) {
    // The location pin's teardrop, resized for a 20-unit canvas and drawn grey.
    setColour(cr, kGrey);
    cairo_move_to(cr, 10, 18);
    cairo_curve_to(cr, 5, 12, 4, 10, 4, 8);
    cairo_arc(cr, 10, 8, 6, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 16, 10, 15, 12, 10, 18);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_arc(cr, 10, 8, 2.4, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A grey caption in a pale box: a list with nothing to show.
Painter emptyCaption(const char* caption, double width, double height) {
    return [caption, width, height](cairo_t* cr) {
        // The caption is centred across the box. Its baseline sits 4 below the middle, so size-11
        // text looks centred vertically.
        setColour(cr, rgb(0xF2F2F2));
        roundedRect(cr, 0, 0, width, height, 5);
        cairo_fill(cr);
        setColour(cr, kGrey);
        textAt(cr, caption, width / 2, height / 2 + 4, 11, false);
    };
}

void addBadge(cairo_t* cr) {
    // A pale rounded square with a grey plus, 40 long each way, across its middle.
    setColour(cr, rgb(0xF2F2F2));
    roundedRect(cr, 0, 0, 100, 100, 5);
    cairo_fill(cr);
    setColour(cr, kGrey);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 50, 30);
    cairo_line_to(cr, 50, 70);
    cairo_move_to(cr, 30, 50);
    cairo_line_to(cr, 70, 50);
    cairo_stroke(cr);
}

// Event screens: drawn in points on "@2x" canvases.
Painter stateBadge(const char* word, Rgb colour) {
    return [word, colour](cairo_t* cr) {
        // An 80x23 pill (radius 11.5, half the height) with a 12-size word centred on it.
        setColour(cr, colour);
        roundedRect(cr, 0, 0, 80, 23, 11.5);
        cairo_fill(cr);
        setColour(cr, kWhite);
        textAt(cr, word, 40, 16, 12, true);
    };
}

// A word centred in a circle, at the largest size (up to `size`) whose ink box
// keeps `clearance` from the circle everywhere.
void textInCircle(cairo_t* cr, const char* text, double cx, double cy, double radius,
                  double clearance, double size) {
    cairo_select_font_face(cr, "WenQuanYi Micro Hei", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    // Measures first at the largest size allowed.
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // The ink box's corner lies on its half-diagonal, which grows with the size.
    const double halfDiagonal = std::hypot(extents.width, extents.height) / 2;
    // For stateSeal, room is 17 − 2 = 15. If the ink box at size 11 were 40 by 12, the half
    // diagonal would be hypot(40, 12)/2 ≈ 20.9 > 15, so the size drops to 11 × 15 / 20.9 ≈ 7.9.
    const double room = radius - clearance;
    if (halfDiagonal > room) {
        cairo_set_font_size(cr, size * room / halfDiagonal);
        // Measured again at the new size, so the centring below uses the box actually drawn.
        cairo_text_extents(cr, text, &extents);
    }
    // Subtracting the bearings and half the ink size puts the ink box's centre, not the baseline
    // origin, on (cx, cy).
    cairo_move_to(cr, cx - extents.x_bearing - extents.width / 2,
                  cy - extents.y_bearing - extents.height / 2);
    cairo_show_text(cr, text);
}

Painter stateSeal(const char* word, Rgb colour) {
    return [word, colour](cairo_t* cr) {
        setColour(cr, colour);
        cairo_set_line_width(cr, 2);
        // Ring of radius 18 with a 2-point line, so its inner edge lies at 17.
        cairo_arc(cr, 20, 20, 18, 0, 2 * M_PI);
        cairo_stroke(cr);
        // Inside the ring's inner edge (17) with 2 points of air.
        textInCircle(cr, word, 20, 20, 17, 2, 11);
    };
}

Painter smallIcon(const char* word, Rgb colour) {
    // A 15-unit coloured square with one white 10-size word, the same layout as promoMark.
    return [word, colour](cairo_t* cr) {
        setColour(cr, colour);
        roundedRect(cr, 0, 0, 15, 15, 3);
        cairo_fill(cr);
        setColour(cr, kWhite);
        textAt(cr, word, 7.5, 11.5, 10, true);
    };
}

void shareNodes(cairo_t* cr) {
    setColour(cr, rgb(0x666666));
    cairo_set_line_width(cr, 1.2);
    // Two lines join the three nodes, then each node is filled as its own disc.
    cairo_move_to(cr, 11.5, 3.5);
    cairo_line_to(cr, 3.5, 7.5);
    cairo_line_to(cr, 11.5, 11.5);
    cairo_stroke(cr);
    for (const auto& [x, y] : {std::pair{11.5, 3.5}, std::pair{3.5, 7.5}, std::pair{11.5, 11.5}}) {
        cairo_arc(cr, x, y, 2.3, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

Painter joinButton(bool joined) {
    // Grey with one word once joined, orange with another otherwise, on the same 54x21.5 button.
    return [joined](cairo_t* cr) {
        setColour(cr, joined ? rgb(0xBBBBBB) : rgb(0xEA6120));
        roundedRect(cr, 0.5, 0.5, 54, 21.5, 4);
        cairo_fill(cr);
        setColour(cr, kWhite);
        textAt(cr, joined ? "已加入" : "加入", 27.5, 15.5, 11, true);
    };
}

void crossedSwords(cairo_t* cr) {
    // Two grey bars 10 wide crossing in the middle of the placeholder disc.
    setColour(cr, rgb(0xB8C2C6));
    cairo_set_line_width(cr, 10);
    cairo_move_to(cr, 95, 75);
    cairo_line_to(cr, 200, 180);
    cairo_move_to(cr, 205, 75);
    cairo_line_to(cr, 100, 180);
    cairo_stroke(cr);
}

// The me tab and my page.
void avatarFace(cairo_t* cr) {
    // Pale paint over the whole 120 canvas, then a head and the shoulders' half disc.
    setColour(cr, rgb(0xDDE3E6));
    cairo_paint(cr);
    setColour(cr, rgb(0xA9B4B9));
    cairo_arc(cr, 60, 46, 22, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, 60, 120, 44, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

void pencil(cairo_t* cr) {
    // A closed pencil outline: the two long sides, the butt end and the tip.
    setColour(cr, kMidGrey);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 8, 22);
    cairo_line_to(cr, 20, 10);
    cairo_line_to(cr, 23, 13);
    cairo_line_to(cr, 11, 25);
    cairo_line_to(cr, 7, 26);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void navBackdrop(cairo_t* cr) {
    // A vertical gradient 128 high. paint covers the full width whatever the canvas.
    paintGradient(cr, 0, 0, 0, 128, rgb(0x1B1F2A), rgb(0x3A2A4A));
}

void profileHeader(cairo_t* cr) {
    paintGradient(cr, 0, 0, 750, 448, rgb(0x23283A), rgb(0xB8452C));
    setColour(cr, kWhite, 0.08);
    // Five rings around (620,80) of radius 60 to 280, each 14 wide at 8% white. They are 55 apart,
    // so they never overlap.
    for (int ring = 0; ring < 5; ++ring) {
        cairo_arc(cr, 620, 80, 60 + ring * 55, 0, 2 * M_PI);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
    }
}

void emptyTab(cairo_t* cr) {
    setColour(cr, kPale);
    cairo_arc(cr, 150, 150, 110, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, rgb(0xB8C2C6));
    // The shift moves the shield's 70..190 span to 90..210, centring it on the disc at y 150.
    cairo_translate(cr, 0, 20);
    shieldMotif(cr);
}

void coinTile(cairo_t* cr) {
    // A light grey tile filling the canvas, with a gold disc in the middle.
    setColour(cr, rgb(0xF2F2F2));
    cairo_paint(cr);
    setColour(cr, kGold);
    cairo_arc(cr, 50, 50, 26, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace

// Player page: the header's follow and friend buttons on orange, the empty tab.
void heartPath(cairo_t* cr) {
    // Two mirrored lobes meeting at a dip (11,7) and at a point (11,18.5), closed so it can be
    // stroked or filled.
    cairo_move_to(cr, 11, 18.5);
    cairo_curve_to(cr, 2, 12.5, 2.5, 4, 7, 4);
    cairo_curve_to(cr, 9, 4, 10.5, 5.5, 11, 7);
    cairo_curve_to(cr, 11.5, 5.5, 13, 4, 15, 4);
    cairo_curve_to(cr, 19.5, 4, 20, 12.5, 11, 18.5);
    cairo_close_path(cr);
}

void heartOutline(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    heartPath(cr);
    cairo_stroke(cr);
}

void heartFilled(cairo_t* cr) {
    setColour(cr, kWhite);
    heartPath(cr);
    cairo_fill(cr);
}

void addFriend(cairo_t* cr) {
    // A head and open shoulders on the left, and a plus on the right.
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 9, 7, 3.5, 0, 2 * M_PI);
    cairo_move_to(cr, 2.5, 19);
    cairo_curve_to(cr, 2.5, 14, 5.5, 12, 9, 12);
    cairo_curve_to(cr, 11, 12, 12.5, 12.5, 13.5, 13.5);
    cairo_move_to(cr, 17, 12);
    cairo_line_to(cr, 17, 20);
    cairo_move_to(cr, 13, 16);
    cairo_line_to(cr, 21, 16);
    cairo_stroke(cr);
}

void boxMotif(cairo_t* cr) {
    // A filled hexagon seen as a box; pale lines then mark its top edges and the front corner.
    cairo_move_to(cr, 95, 110);
    cairo_line_to(cr, 150, 85);
    cairo_line_to(cr, 205, 110);
    cairo_line_to(cr, 205, 170);
    cairo_line_to(cr, 150, 195);
    cairo_line_to(cr, 95, 170);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, kPale);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, 95, 110);
    cairo_line_to(cr, 150, 135);
    cairo_line_to(cr, 205, 110);
    cairo_move_to(cr, 150, 135);
    cairo_line_to(cr, 150, 195);
    cairo_stroke(cr);
}

// The friend list's add menu: a white card with a pointer to the add button, 140 x 100.
void menuFrame(cairo_t* cr) {
    // The grey card and pointer are drawn one unit larger than the white ones laid over them,
    // leaving a thin grey edge.
    setColour(cr, rgb(0xCCCCCC));
    roundedRect(cr, 2, 6, 136, 92, 5);
    cairo_fill(cr);
    cairo_move_to(cr, 112, 0.5);
    cairo_line_to(cr, 120, 7);
    cairo_line_to(cr, 104, 7);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, kWhite);
    roundedRect(cr, 3, 7, 134, 90, 4.5);
    cairo_fill(cr);
    cairo_move_to(cr, 112, 2);
    cairo_line_to(cr, 118.5, 8);
    cairo_line_to(cr, 105.5, 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, rgb(0xE5E5E5));
    // A 1-point divider across the middle splits the card into two rows.
    cairo_rectangle(cr, 10, 52.5, 120, 1);
    cairo_fill(cr);
}

// The conversation's settings button, in points.
void gear(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 2);
    const double cx = 11, cy = 11;
    // Eight teeth from radius 6 to 9.5 at 45° steps, all stroked at once, then the rim and the
    // hub.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_move_to(cr, cx + 6 * std::cos(a), cy + 6 * std::sin(a));
        cairo_line_to(cr, cx + 9.5 * std::cos(a), cy + 9.5 * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 6.5, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 2.5, 0, 2 * M_PI);
    cairo_stroke(cr);
}

// GIF files: gdk-pixbuf reads them but cannot write them, so giflib encodes them.
// Pixels with less than half their alpha are transparent; the rest are laid on white
// (the rows they sit on) and take the nearest of the 255 most used colours.
bool encodeGif(const std::string& path, int width, int height, const std::vector<uint32_t>& palette,
               std::vector<uint8_t>& indices) {
    // Writes one 8-bit frame from a 256-entry 0xRRGGBB palette and one index per pixel in row
    // order. Each step runs only while the earlier ones succeeded, and the file is closed either
    // way.
    int error = 0;
    // Readable by all, as the other images are written.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // From here on the gif handle owns the descriptor, so only this failure path closes it
    // directly.
    GifFileType* gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        return false;
    }
    std::vector<GifColorType> entries;
    // Splits each 0xRRGGBB into bytes; each cast keeps the low 8 bits, e.g. 0xF5B400 >> 8 = 0xF5B4
    // gives 0xB4.
    for (const uint32_t colour : palette)
        entries.push_back({static_cast<GifByteType>(colour >> 16),
                           static_cast<GifByteType>(colour >> 8),
                           static_cast<GifByteType>(colour)});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
    // Asks for GIF89a, the version that can carry the graphics control extension written below.
    EGifSetGifVersion(gif, true);
    // Colour resolution 8 and background index 0, the transparent entry.
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
    // Colour 0 is transparent.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = 0;
    GifByteType extension[4];
    // Encodes the control block into the 4-byte extension body that marks index 0 as transparent.
    const auto length = EGifGCBToExtension(&control, extension);
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                   GIF_OK;
    // No interlacing and no local colour map, so the image uses the global palette given above.
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    // Row y starts y × width into the indices; in a 130-wide image, row 2 starts at 260.
    for (int y = 0; ok && y < height; ++y)
        ok =
            EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
    GifFreeMapObject(map);
    // Closing writes the end of the file and closes the handle. It runs even after a failure, and
    // &= makes a failed close count too.
    ok &= EGifCloseFile(gif, &error) == GIF_OK;
    return ok;
}

// Paints on the same canvas as writePng, then reduces it to at most 255 opaque colours plus one
// transparent entry for encodeGif. The result is printed and returned as writePng does.
bool writeGif(const std::string& dir, const std::string& name, int width, int height,
              const Painter& paint) {
    cairo_surface_t* surface = painted(width, height, paint);
    // Flushing finishes any drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // An opaque colour uses only the low 24 bits, so all ones can only mean a transparent pixel.
    constexpr uint32_t kTransparent = 0xFFFFFFFF;
    std::vector<uint32_t> colours;  // 0xRRGGBB, or kTransparent
    std::map<uint32_t, int> uses;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = row[x];
            const unsigned alpha = pixel >> 24;
            // Alpha 0..127 becomes transparent and 128..255 is kept opaque, so half-covered edge
            // pixels either vanish or turn solid.
            if (alpha < 128) {
                colours.push_back(kTransparent);
                continue;
            }
            // Premultiplied: laying on white adds the uncovered part.
            uint32_t colour = 0;
            // On white, each premultiplied channel gains 255 − alpha, capped at 255. With alpha
            // 200 and stored red 150, red becomes 150 + 55 = 205.
            for (int shift : {16, 8, 0})
                colour |= std::min(255u, ((pixel >> shift) & 0xFF) + 255 - alpha) << shift;
            colours.push_back(colour);
            // Uses are counted only for opaque pixels; the order of use decides which colours make
            // the palette.
            ++uses[colour];
        }
    }
    std::vector<std::pair<int, uint32_t>> byUse;
    for (const auto& [colour, count] : uses)
        byUse.push_back({-count, colour});
    std::sort(byUse.begin(), byUse.end());
    // 255 colours, leaving one index for transparency.
    if (byUse.size() > 255)
        byUse.resize(255);
    std::vector<uint32_t> palette;  // index 0 is the transparent entry
    // Entry 0 is white and stands for transparency, so a reader that ignores transparency shows
    // white. The opaque colours take 1..255 in order of use.
    palette.push_back(0xFFFFFF);
    for (const auto& entry : byUse)
        palette.push_back(entry.second);
    std::map<uint32_t, uint8_t> nearest;
    // Transparent pixels map to 0. Others take the nearest palette colour by squared RGB distance,
    // searched from index 1, so an opaque pixel never gets the transparent entry. The result is
    // cached per distinct colour.
    const auto indexOf = [&palette, &nearest](uint32_t colour) -> uint8_t {
        if (colour == kTransparent)
            return 0;
        if (const auto found = nearest.find(colour); found != nearest.end())
            return found->second;
        long best = -1;
        uint8_t bestIndex = 1;
        for (std::size_t i = 1; i < palette.size(); ++i) {
            long distance = 0;
            for (int shift : {16, 8, 0}) {
                const long d = static_cast<long>((colour >> shift) & 0xFF) -
                               static_cast<long>((palette[i] >> shift) & 0xFF);
                distance += d * d;
            }
            // A strict < keeps the earlier, more used entry on a tie. A colour in the palette
            // matches itself at distance 0, while a dropped (250,0,0) takes (255,0,0) at 25 over
            // (200,0,0) at 2500.
            if (best < 0 || distance < best) {
                best = distance;
                bestIndex = static_cast<uint8_t>(i);
            }
        }
        nearest[colour] = bestIndex;
        return bestIndex;
    };
    std::vector<uint8_t> indices;
    for (const uint32_t colour : colours)
        indices.push_back(indexOf(colour));
    // The indices already hold every pixel, so the surface can go before encoding.
    cairo_surface_destroy(surface);

    // Pads with black to 256 entries, a full table for the 8-bit resolution encodeGif declares. No
    // index points at the padding.
    palette.resize(256, 0);
    const std::string path = dir + "/" + name;
    const bool ok = encodeGif(path, width, height, palette, indices);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

// The check-in header, 375 x 188: a dark arena under a calendar page, with room in
// the middle for the check-in button.
void checkInHeader(cairo_t* cr) {
    // A dark gradient across the 375x188-point header, then faint rings around (187.5,125) of
    // radius 40 to 142, each 9 wide.
    paintGradient(cr, 0, 0, 375, 188, rgb(0x1B1F3B), rgb(0x5A2630));
    setColour(cr, kWhite, 0.06);
    for (int ring = 0; ring < 4; ++ring) {
        cairo_arc(cr, 187.5, 125, 40 + ring * 34, 0, 2 * M_PI);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    // A calendar page at either side.
    for (double x : {36.0, 291.0}) {
        setColour(cr, kWhite, 0.9);
        roundedRect(cr, x, 58, 48, 52, 6);
        cairo_fill(cr);
        setColour(cr, kOrange);
        // A rounded orange header band. The rectangle over its lower 6 points squares off the
        // bottom corners, so it meets the white page in a straight edge.
        roundedRect(cr, x, 58, 48, 14, 6);
        cairo_fill(cr);
        cairo_rectangle(cr, x, 66, 48, 6);
        cairo_fill(cr);
        setColour(cr, rgb(0x23283A));
        // Two binder rings at 13 and 35 along each page, reaching above its top edge.
        for (double ringX : {x + 13, x + 35}) {
            roundedRect(cr, ringX - 2, 53, 4, 10, 2);
            cairo_fill(cr);
        }
    }
    setColour(cr, kOrange);
    cairo_set_line_width(cr, 4);
    // The tick sits on the left page (36..84); the "+5" below is centred on the right page at 291
    // + 48/2 = 315.
    cairo_move_to(cr, 48, 91);
    cairo_line_to(cr, 57, 100);
    cairo_line_to(cr, 73, 82);
    cairo_stroke(cr);
    setColour(cr, rgb(0x23283A));
    textAt(cr, "+5", 315, 101, 20, true);
}

// The "已签到" badge of a check-in row, 65 x 40: an orange tag the white word sits on.
void checkedInTag(cairo_t* cr) {
    // A 56x20 orange tag with a pointed end out to x 64 and a white dot near the tip.
    setColour(cr, kOrange);
    roundedRect(cr, 2, 7, 56, 20, 4);
    cairo_fill(cr);
    cairo_move_to(cr, 56, 7);
    cairo_line_to(cr, 64, 17);
    cairo_line_to(cr, 56, 27);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, kWhite);
    cairo_arc(cr, 57, 17, 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The scanner's frame, 280 x 280: orange corners around a faint square.
void scannerFrame(cairo_t* cr) {
    // A faint 271-square outline 4.5 in from each side, under the corners.
    setColour(cr, kWhite, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 4.5, 4.5, 271, 271);
    cairo_stroke(cr);
    setColour(cr, kOrange);
    cairo_set_line_width(cr, 5);
    // Square caps make each corner arm end flat; this painter's fresh context keeps the change
    // from reaching other images.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    const double near = 4.5, far = 275.5, arm = 28;
    // For each of the four corners, both arms run 28 inward along the edges. The sign of each arm
    // comes from whether the corner is on the near or the far side.
    for (double x : {near, far}) {
        for (double y : {near, far}) {
            const double dx = x == near ? arm : -arm;
            const double dy = y == near ? arm : -arm;
            cairo_move_to(cr, x + dx, y);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x, y + dy);
        }
    }
    cairo_stroke(cr);
}

// The scanner's moving line, 280 x 2: orange, fading out at both ends.
void scannerLine(cairo_t* cr) {
    // The orange fades from transparent at both ends to opaque in the middle, across 280 points.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 280, 0);
    cairo_pattern_add_color_stop_rgba(gradient, 0, kOrange.r, kOrange.g, kOrange.b, 0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.5, kOrange.r, kOrange.g, kOrange.b, 1);
    cairo_pattern_add_color_stop_rgba(gradient, 1, kOrange.r, kOrange.g, kOrange.b, 0);
    cairo_set_source(cr, gradient);
    cairo_rectangle(cr, 0, 0, 280, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

// The app's icon at 60 x 60 points, as the about page shows it.
void appIcon60(cairo_t* cr) {
    // Scales the 160-unit icon by 0.375; with at2x that is 160 × 0.375 × 2 = 120 pixels, filling
    // the 120x120 canvas.
    cairo_scale(cr, 60.0 / 160, 60.0 / 160);
    appIcon(cr);
}

int main(int argc, char** argv) {
    // The output folder is the first argument, else resources/images relative to the working
    // folder; nothing here creates it.
    const std::string dir = argc > 1 ? argv[1] : "resources/images";
    // A tab's file name part and the function that adds its path; tabIcon supplies the colour and
    // line width.
    struct Tab {
        const char* name;
        void (*shape)(cairo_t*);
    };
    const Tab tabs[] = {
        {"home", house}, {"team", shield}, {"player", person}, {"event", trophy}, {"me", face}};
    bool ok = true;
    for (const Tab& tab : tabs) {
        const std::string base = std::string("Tab_") + tab.name;
        // &= keeps writing after a failure, so one run reports every file that failed, and the
        // exit status still shows it.
        ok &= writePng(dir, base + "_unselected@2x.png", 50, 50, tabIcon(tab.shape, kGrey));
        ok &= writePng(dir, base + "_selected@2x.png", 50, 50, tabIcon(tab.shape, kOrange));
    }
    ok &= writePng(dir, "tabbar_bg.png", 750, 128, tabBarBackground);
    // chevron scales with its canvas, so the 1x and 2x files use separate painters rather than
    // at2x.
    ok &= writePng(dir, "back.png", 12, 21, chevron(12, 21));
    ok &= writePng(dir, "back@2x.png", 24, 42, chevron(24, 42));
    ok &= writePng(dir, "chat@2x.png", 42, 38, chatBubble);
    ok &= writePng(dir, "error.png", 37, 37, cross);
    ok &= writePng(dir, "success.png", 37, 37, tick);
    ok &= writePng(dir, "unchecked.png", 20, 20, uncheckedCircle);
    ok &= writePng(dir, "checked.png", 20, 20, checkedCircle);
    ok &= writePng(dir, "more.png", 15, 15, moreDots);
    ok &= writePng(dir, "search.png", 15, 15, magnifier);
    ok &= writePng(dir, "icon.png", 160, 160, appIcon);
    ok &= writePng(dir, "count.png", 40, 40, outlineIcon(personOutline, kMidGrey));
    ok &= writePng(dir, "lock.png", 40, 40, outlineIcon(padlock, kMidGrey));
    ok &= writePng(dir, "my_password.png", 40, 40, outlineIcon(padlock, kOrange));
    ok &= writePng(dir, "my_phone.png", 40, 40, outlineIcon(phone, kOrange));
    ok &= writePng(dir, "my_face.png", 100, 100, defaultFace);
    ok &= writePng(dir, "rph.png", 750, 240, emptyListPlaceholder);
    ok &= writePng(dir, "no-picture.png", 180, 180, noPicture);
    ok &= writePng(dir, "race_num.png", 40, 40, raceFlag);
    ok &= writePng(dir, "vip.png", 30, 30, vipBadge);
    ok &= writePng(dir, "drow.png", 20, 20, downTriangle);
    ok &= writePng(dir, "placeholder.png", 750, 375, bannerPlaceholder);
    ok &= writePng(dir, "fight_btn.png", 375, 157, fightTile);
    ok &= writePng(dir, "sign_btn.png", 375, 157, signTile);
    ok &= writePng(dir, "引导图1.png", 750, 1334, guidePage1);
    ok &= writePng(dir, "引导图2.png", 750, 1334, guidePage2);
    ok &= writePng(dir, "引导图3.png", 750, 1334, guidePage3);
    // Canvases for at2x painters are twice their size in points: 40x40 pixels for the 20x20 points
    // of shareArrow.
    ok &= writePng(dir, "club_share@2x.png", 40, 40, at2x(shareArrow));
    ok &= writePng(dir, "club_star@2x.png", 40, 40, at2x(starOutline));
    ok &= writePng(dir, "club_star2@2x.png", 40, 40, at2x(starFilled));
    ok &= writePng(dir, "club_renzheng2@2x.png", 110, 36, at2x(approvedBadge));
    ok &= writePng(dir, "club_jlb500_1@2x.png", 120, 36, at2x(top500Badge));
    for (int stars = 1; stars <= 5; ++stars) {
        const std::string name = "star_" + std::to_string(stars) + "@2x.png";
        ok &= writePng(dir, name, 234, 34, at2x(starRow(stars)));
    }
    ok &= writePng(dir, "event_Location1@2x.png", 30, 30, at2x(locationPin));
    ok &= writePng(dir, "ing@2x.png", 160, 46, at2x(stateBadge("进行中", kOrange)));
    ok &= writePng(dir, "pending@2x.png", 160, 46, at2x(stateBadge("未开始", rgb(0x3FB8AF))));
    ok &= writePng(dir, "end@2x.png", 160, 46, at2x(stateBadge("已结束", kMidGrey)));
    ok &= writePng(dir, "staring.PNG@2x.png", 80, 80, at2x(stateSeal("进行中", kOrange)));
    ok &= writePng(dir, "stop@2x.png", 80, 80, at2x(stateSeal("已结束", kMidGrey)));
    ok &= writePng(dir, "event_share@2x.png", 30, 30, at2x(shareNodes));
    ok &= writePng(dir, "event_Flag@2x.png", 30, 30, at2x(smallIcon("队", rgb(0xEA6120))));
    ok &= writePng(dir, "event_time@2x.png", 30, 30, at2x(smallIcon("时", rgb(0x2D8CF0))));
    ok &= writePng(dir, "event_Reward@2x.png", 30, 30, at2x(smallIcon("奖", rgb(0xF5A623))));
    ok &= writePng(dir, "event_Label@2x.png", 30, 30, at2x(smallIcon("详", rgb(0x3FB8AF))));
    ok &= writePng(dir, "event_Detail@2x.png", 30, 30, at2x(smallIcon("视", rgb(0x9B59B6))));
    ok &= writePng(dir, "Team_join@2x.png", 110, 45, at2x(joinButton(false)));
    ok &= writePng(dir, "Team_joined@2x.png", 110, 45, at2x(joinButton(true)));
    // Placeholders of 300x300 are drawn directly in pixels, without at2x.
    ok &= writePng(dir, "icon_fight.png", 300, 300, emptyPlaceholder(crossedSwords, "加载失败"));
    ok &= writePng(dir, "right@2x.png", 20, 30, at2x(rightChevron));
    ok &= writePng(dir, "club_Event@2x.png", 50, 50, at2x(categoryEvent));
    ok &= writePng(dir, "club_activity@2x.png", 50, 50, at2x(categoryActivity));
    ok &= writePng(dir, "club_group@2x.png", 50, 50, at2x(categoryGroup));
    ok &= writePng(dir, "sns_icon_22@2x.png", 120, 120, at2x(chatTarget));
    ok &= writePng(dir, "sns_icon_23@2x.png", 120, 120, at2x(momentsTarget));
    ok &= writePng(dir, "empty_team.png", 300, 300, emptyPlaceholder(shieldMotif, "暂无战队"));
    ok &= writePng(dir, "icon_club.png", 300, 300, emptyPlaceholder(flagMotif, "暂无俱乐部战队"));
    ok &= writePng(dir, "empty_event.png", 300, 300, emptyPlaceholder(trophyMotif, "暂无赛事"));
    ok &= writePng(dir, "no_data.png", 300, 300, emptyPlaceholder(playersMotif, "暂无玩家"));
    // Team tab and team page.
    ok &= writePng(dir, "money@2x.png", 180, 180, at2x(teamBadgePlaceholder));
    ok &= writePng(dir, "yyz(2)@2x.png", 80, 40, at2x(rowTag("胜率", rgb(0x3FB8AF))));
    ok &= writePng(dir, "jf@2x.png", 80, 40, at2x(rowTag("积分", kOrange)));
    ok &= writePng(dir, "player_shenglv@2x.png", 90, 40, at2x(rowTag("胜率", rgb(0x3FB8AF))));
    ok &= writePng(dir, "player_jifen(1)@2x.png", 80, 35, at2x(rowTag("积分", kOrange)));
    ok &= writePng(dir, "demobg@2x.png", 750, 440, at2x(teamHeaderBackdrop));
    ok &= writePng(dir, "team_icon1@2x.png", 40, 40, at2x(sloganIcon));
    ok &= writePng(dir, "team_icon2@2x.png", 40, 40, at2x(membersIcon));
    ok &= writePng(dir, "team_icon3@2x.png", 40, 40, at2x(clubFlagIcon));
    ok &= writePng(dir, "rank@2x.png", 40, 40, at2x(rankIcon));
    ok &= writePng(dir, "iconfont-paiming@2x.png", 40, 40, at2x(podiumIcon));
    // A JPEG, so the card backdrop has no transparency.
    ok &= writeJpeg(dir, "teamFightBG.jpg", 355, 150, fightCardBackdrop);
    ok &= writePng(dir, "leftSlide@2x.png", 4, 300, at2x(leftStrip));
    ok &= writePng(dir, "sepLine@2x.png", 2, 300, at2x(separatorLine));
    ok &= writePng(dir, "lol@2x.png", 70, 70, at2x(gameIcon));
    ok &= writePng(dir, "yuanhuan@2x.png", 120, 120, at2x(portraitRing));
    ok &= writePng(dir, "GO@2x.png", 88, 88, at2x(goButton));
    ok &= writePng(dir, "actionbar_add_icon@2x.png", 70, 70, at2x(plusIcon));
    ok &= writePng(dir, "LOLEvent@2x.png", 710, 236, at2x(eventPicture));
    // Event films and my events.
    ok &= writePng(dir, "IMG_0150@2x.png", 354, 240, at2x(filmStill));
    ok &= writePng(dir, "addTeamIcon@2x.png", 70, 70, at2x(plusIcon));
    ok &= writePng(dir, "Rectangle@2x.png", 2, 80, at2x(goldBar));
    ok &= writePng(dir, "Trophy_gold@2x.png", 140, 140, at2x(trophyIn(kGold)));
    ok &= writePng(dir, "Trophy_silver@2x.png", 140, 140, at2x(trophyIn(rgb(0xC0C6CE))));
    ok &= writePng(dir, "Trophy_bronze@2x.png", 140, 140, at2x(trophyIn(rgb(0xCD7F32))));
    // Team creation, members and clubs to join.
    ok &= writePng(dir, "camera@2x.png", 250, 250, at2x(cameraDisc));
    ok &= writePng(dir, "man@2x.png", 80, 35, at2x(genderBadge(rgb(0x4A90E2), true)));
    ok &= writePng(dir, "woman@2x.png", 80, 35, at2x(genderBadge(rgb(0xF06292), false)));
    ok &= writePng(dir, "Rectangle1@2x.png", 30, 30, at2x(promoMark));
    ok &= writePng(dir, "Rectangle2@2x.png", 120, 35, at2x(top500Badge));
    ok &= writePng(dir, "Rectangle3@2x.png", 110, 35, at2x(approvedBadge));
    ok &= writePng(dir, "star-white@2x.png", 40, 40, at2x(starOutline));
    ok &= writePng(dir, "star-red@2x.png", 40, 40, at2x(starRed));
    ok &= writePng(dir, "share1@2x.png", 40, 40, at2x(shareArrow));
    ok &= writePng(dir, "no_record@2x.png", 160, 120, at2x(emptyCaption("暂无战绩", 80, 60)));
    ok &= writePng(dir, "no_user@2x.png", 166, 126, at2x(emptyCaption("暂无成员", 83, 63)));
    ok &= writePng(dir, "club_introduce@2x.png", 40, 40, at2x(rowIcon("介", rgb(0x4A90E2))));
    ok &= writePng(dir, "club_team@2x.png", 40, 40, at2x(rowIcon("队", kOrange)));
    ok &= writePng(dir, "ewm@2x.png", 40, 40, at2x(rowIcon("码", rgb(0x3FB8AF))));
    ok &= writePng(dir, "club_location@2x.png", 40, 40, at2x(locationPin));
    ok &= writePng(dir, "race_distance@2x.png", 40, 40, at2x(distancePin));
    ok &= writePng(dir, "addTeamIcon@2x.png", 200, 200, at2x(addBadge));
    // The message centre's menu.
    ok &= writePng(dir, "yellow.png", 100, 100, menuTile("申", rgb(0xF5B800)));
    ok &= writePng(dir, "pink.png", 100, 100, menuTile("邀", rgb(0xF06292)));
    ok &= writePng(dir, "system.png", 100, 100, menuTile("系", rgb(0x4CAF7A)));
    ok &= writePng(dir, "blue.png", 100, 100, menuTile("推", rgb(0x4A90E2)));
    ok &= writePng(dir, "orange.png", 100, 100, menuTile("赛", kOrange));
    // Player page.
    ok &= writePng(dir, "empty_remind.png", 300, 300, emptyPlaceholder(boxMotif, "暂无内容"));
    ok &= writePng(dir, "cancel@2x.png", 44, 44, at2x(heartOutline));
    ok &= writePng(dir, "follow@2x.png", 44, 44, at2x(heartFilled));
    ok &= writePng(dir, "add_friend_clc@2x.png", 44, 44, at2x(addFriend));
    ok &= writePng(dir, "player_duizhang@2x.png", 76, 40, at2x(rowTag("队长", kOrange)));
    ok &= writePng(dir, "player_xuanshou1@2x.png", 76, 40, at2x(rowTag("选手", kBadgeBlue)));
    ok &= writePng(dir, "player_jifen1@2x.png", 76, 40, at2x(rowTag("积分", rgb(0xF5A623))));
    // The friend list's fixed rows and add menu.
    ok &= writePng(dir, "newfriend@2x.png", 100, 100, menuTile("申", kOrange));
    ok &= writePng(dir, "group@2x.png", 100, 100, menuTile("群", rgb(0x4A90E2)));
    ok &= writePng(dir, "Conversation@2x.png", 100, 100, menuTile("聊", rgb(0x4CAF7A)));
    ok &= writePng(dir, "talk@2x.png", 40, 40, at2x(rowIcon("聊", rgb(0x4CAF7A))));
    ok &= writePng(dir, "add_friend@2x.png", 40, 40, at2x(rowIcon("加", kOrange)));
    ok &= writePng(dir, "kuang@2x.png", 280, 200, at2x(menuFrame));
    ok &= writePng(dir, "mail_list@2x.png", 40, 40, at2x(rowIcon("友", rgb(0x4A90E2))));
    ok &= writePng(dir, "Setting@2x.png", 44, 44, at2x(gear));
    // The me tab's menu and my page.
    ok &= writePng(dir, "my_friend@2x.png", 40, 40, at2x(rowIcon("友", rgb(0x4A90E2))));
    ok &= writePng(dir, "my_score@2x.png", 40, 40, at2x(rowIcon("分", kGold)));
    ok &= writePng(dir, "my_team@2x.png", 40, 40, at2x(rowIcon("队", kOrange)));
    ok &= writePng(dir, "my_event@2x.png", 40, 40, at2x(rowIcon("赛", rgb(0xEF5344))));
    ok &= writePng(dir, "my_club@2x.png", 40, 40, at2x(rowIcon("俱", rgb(0x3FB8AF))));
    ok &= writePng(dir, "my_news@2x.png", 40, 40, at2x(rowIcon("信", rgb(0x4CAF7A))));
    ok &= writePng(dir, "my_password@2x.png", 40, 40, at2x(rowIcon("安", rgb(0x8E44EC))));
    ok &= writePng(dir, "my_setting@2x.png", 40, 40, at2x(rowIcon("设", kMidGrey)));
    ok &= writePng(dir, "default_person.png", 120, 120, avatarFace);
    ok &= writePng(dir, "my_edit.png", 30, 30, pencil);
    ok &= writePng(dir, "nav_BGImg.png", 750, 128, navBackdrop);
    ok &= writeJpeg(dir, "C75[Q[9E4D)8Q9(67Y5YUU2.jpg", 750, 448, profileHeader);
    ok &= writePng(dir, "icon_club1.png", 300, 300, emptyTab);
    ok &= writePng(dir, "roominfo_add_btn_normal.png", 100, 100, addBadge);
    ok &= writePng(dir, "money.png", 100, 100, coinTile);
    // Check-in, the scanner, the settings and the about page.
    ok &= writePng(dir, "background@2x.png", 750, 376, at2x(checkInHeader));
    // The GIF: 130x80 pixels for the 65x40-point tag. Its corners turn transparent through
    // writeGif's half-alpha rule.
    ok &= writeGif(dir, "attendance@2x.gif", 130, 80, at2x(checkedInTag));
    ok &= writePng(dir, "pick_bg@2x.png", 560, 560, at2x(scannerFrame));
    ok &= writePng(dir, "line@2x.png", 560, 4, at2x(scannerLine));
    ok &= writePng(dir, "feedback@2x.png", 40, 40, at2x(rowIcon("反", rgb(0x4A90E2))));
    ok &= writePng(dir, "score@2x.png", 40, 40, at2x(rowIcon("评", kGold)));
    ok &= writePng(dir, "about@2x.png", 40, 40, at2x(rowIcon("关", kOrange)));
    ok &= writePng(dir, "icon60pt@2x.png", 120, 120, at2x(appIcon60));
    // The photo library's sample pictures, beside the images.
    const std::string photos = dir + "/../photos";
    ok &= writePng(photos, "sample-1.png", 640, 480, samplePhoto(rgb(0xFF9A2E), kOrange, 0));
    ok &= writePng(photos, "sample-2.png", 640, 480, samplePhoto(rgb(0x4A6CF7), rgb(0x8E44EC), 1));
    ok &= writePng(photos, "sample-3.png", 480, 640, samplePhoto(rgb(0x1ED6C4), rgb(0x0C2A33), 2));
    // Exit status 1 when any image failed to write, 0 otherwise.
    return ok ? 0 : 1;
}
