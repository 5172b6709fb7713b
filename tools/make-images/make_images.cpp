// clang-format off
// Draws the app's bundle images into resources/images/. From the repository root:
//   g++ -std=c++20 -O2 tools/make-images/make_images.cpp -o /tmp/make_images $(pkg-config --cflags --libs cairo) && /tmp/make_images resources/images
// clang-format on
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kGrey{0xAC / 255.0, 0xAC / 255.0, 0xAC / 255.0};
constexpr Rgb kOrange{0xFF / 255.0, 0x66 / 255.0, 0x00 / 255.0};
constexpr Rgb kWhite{1, 1, 1};

using Painter = std::function<void(cairo_t*)>;

bool writePng(const std::string& dir, const std::string& name, int width, int height,
              const Painter& paint) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    paint(cr);
    cairo_destroy(cr);
    const std::string path = dir + "/" + name;
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

void setColour(cairo_t* cr, Rgb c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Tab icons: drawn on a 50 x 50 pixel canvas with a 3-pixel line.
void house(cairo_t* cr) {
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
    cairo_new_sub_path(cr);
    cairo_arc(cr, 25, 16, 8, 0, 2 * M_PI);
    cairo_move_to(cr, 9, 43);
    cairo_curve_to(cr, 9, 31, 17, 27, 25, 27);
    cairo_curve_to(cr, 33, 27, 41, 31, 41, 43);
    cairo_close_path(cr);
    cairo_stroke(cr);
}

void trophy(cairo_t* cr) {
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

Painter tabIcon(void (*shape)(cairo_t*), Rgb colour) {
    return [shape, colour](cairo_t* cr) {
        setColour(cr, colour);
        cairo_set_line_width(cr, 3);
        shape(cr);
    };
}

void tabBarBackground(cairo_t* cr) {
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
    for (double x : {13.0, 21.0, 29.0}) {
        cairo_arc(cr, x, 15.5, 2, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void cross(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 9, 9);
    cairo_line_to(cr, 28, 28);
    cairo_move_to(cr, 28, 9);
    cairo_line_to(cr, 9, 28);
    cairo_stroke(cr);
}

void tick(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 7, 19);
    cairo_line_to(cr, 15, 27);
    cairo_line_to(cr, 30, 10);
    cairo_stroke(cr);
}

// Check marks of the choosing rows, 20 x 20.
void uncheckedCircle(cairo_t* cr) {
    setColour(cr, kGrey);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, 10, 10, 8.5, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void checkedCircle(cairo_t* cr) {
    setColour(cr, kOrange);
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
    for (double x : {2.5, 7.5, 12.5}) {
        cairo_arc(cr, x, 7.5, 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void magnifier(cairo_t* cr) {
    setColour(cr, kWhite);
    cairo_set_line_width(cr, 1.6);
    cairo_arc(cr, 6.5, 6.5, 4.8, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, 13.8, 13.8);
    cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "resources/images";
    struct Tab {
        const char* name;
        void (*shape)(cairo_t*);
    };
    const Tab tabs[] = {
        {"home", house}, {"team", shield}, {"player", person}, {"event", trophy}, {"me", face}};
    bool ok = true;
    for (const Tab& tab : tabs) {
        const std::string base = std::string("Tab_") + tab.name;
        ok &= writePng(dir, base + "_unselected@2x.png", 50, 50, tabIcon(tab.shape, kGrey));
        ok &= writePng(dir, base + "_selected@2x.png", 50, 50, tabIcon(tab.shape, kOrange));
    }
    ok &= writePng(dir, "tabbar_bg.png", 750, 128, tabBarBackground);
    ok &= writePng(dir, "back.png", 12, 21, chevron(12, 21));
    ok &= writePng(dir, "back@2x.png", 24, 42, chevron(24, 42));
    ok &= writePng(dir, "chat@2x.png", 42, 38, chatBubble);
    ok &= writePng(dir, "error.png", 37, 37, cross);
    ok &= writePng(dir, "success.png", 37, 37, tick);
    ok &= writePng(dir, "unchecked.png", 20, 20, uncheckedCircle);
    ok &= writePng(dir, "checked.png", 20, 20, checkedCircle);
    ok &= writePng(dir, "more.png", 15, 15, moreDots);
    ok &= writePng(dir, "search.png", 15, 15, magnifier);
    return ok ? 0 : 1;
}
