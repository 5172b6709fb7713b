/*
 * Draws the placeholder pictures of the sample answers and redirects the answers' picture
 * addresses to them. pointedAt swaps every kSampleHost in an answer text for the service's own
 * base plus kPath, and isPicture later recognises such paths in requests. png splits a path into a
 * kind and a name, picks colours from a hash of the whole path, paints a gradient with the two
 * texts on it through Pango, and hands back the encoded PNG as a string. The functions keep no
 * state between calls.
 */
#include "tools/sample-service/SamplePictures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <functional>

namespace {

// Every picture is a kSide×kSide square; writeCentred centres its text across this same width.
constexpr int kSide = 240;

// Cairo's PNG stream callback: each chunk is appended to the std::string passed as the closure,
// and it always reports success.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// "/pictures/clubs/1024.jpg" -> "clubs", "1024".
std::pair<std::string, std::string> kindAndName(const std::string& path) {
    // The path must begin with kPath, as isPicture checks; a path shorter than kPath makes substr
    // throw std::out_of_range.
    std::string rest = path.substr(std::string(SamplePictures::kPath).size());
    // Everything up to the last slash is the kind: "/pictures/a/b/c.png" gives "a/b" and "c", and
    // "/pictures/1024.jpg" gives an empty kind and "1024".
    const auto slash = rest.rfind('/');
    std::string kind = slash == std::string::npos ? "" : rest.substr(0, slash);
    std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
    // Only the last extension goes: "x.tar.gz" becomes "x.tar".
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return {kind, name};
}

// Measures the laid-out text and moves to its top-left corner so that it sits centred across kSide
// and vertically around y.
void writeCentred(cairo_t* cr, const std::string& text, const char* font, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.c_str(), -1);
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // A text 100 px wide and 30 px high at y = 110 starts at (70, 95).
    cairo_move_to(cr, (kSide - width) / 2.0, y - height / 2.0);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
}

}  // namespace

std::string SamplePictures::pointedAt(const std::string& body, const std::string& serviceBase) {
    const std::string from = kSampleHost;
    const std::string to = serviceBase + kPath;
    std::string out;
    std::size_t start = 0;
    for (std::size_t found; (found = body.find(from, start)) != std::string::npos;) {
        out.append(body, start, found - start);
        out += to;
        start = found + from.size();
    }
    out.append(body, start, std::string::npos);
    return out;
}

// A prefix test through rfind at position 0; the size check rejects "/pictures/" on its own, so a
// name must follow.
bool SamplePictures::isPicture(const std::string& path) {
    return path.rfind(kPath, 0) == 0 && path.size() > std::string(kPath).size();
}

std::string SamplePictures::png(const std::string& path) {
    const auto [kind, name] = kindAndName(path);
    // The same picture for the same path, a different colour for each.
    const std::size_t hash = std::hash<std::string>{}(path);
    // Each channel takes one of seven steps of 0.1: 0.25–0.85, 0.2–0.8 and 0.3–0.9. For example
    // hash % 7 == 3 gives a red of 0.55.
    const double hue[3] = {0.25 + (hash % 7) / 10.0, 0.2 + (hash / 7 % 7) / 10.0,
                           0.3 + (hash / 49 % 7) / 10.0};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, kSide, kSide);
    cairo_pattern_add_color_stop_rgb(gradient, 0, hue[0], hue[1], hue[2]);
    // The far corner rotates the channels and darkens them to 60%, so the gradient also changes
    // hue.
    cairo_pattern_add_color_stop_rgb(gradient, 1, hue[2] * 0.6, hue[0] * 0.6, hue[1] * 0.6);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    // The name is large, just above the centre; the kind is smaller, 40 px below it.
    writeCentred(cr, name, "WenQuanYi Micro Hei Bold 44px", kSide / 2.0 - 10);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    writeCentred(cr, kind, "WenQuanYi Micro Hei 22px", kSide / 2.0 + 40);
    cairo_destroy(cr);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}
