/*
 * Test helpers that build response bodies: page text re-encoded from UTF-8 to GBK through iconv,
 * and PNG bytes of a one-colour picture painted with cairo and encoded through Image.
 */
#pragma once

#include <cairo.h>
#include <iconv.h>

#include <string>

#include "platform/render/Image.h"

// The text in GBK, for pages that come in it.
inline std::string gbkBytes(const std::string& utf8) {
    iconv_t converter = iconv_open("GBK", "UTF-8");
    // GBK takes at most two bytes a character, and UTF-8 at least one, so twice the input plus
    // slack always fits.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    // Keeps only the bytes iconv wrote.
    out.resize(out.size() - outLeft);
    return out;
}

// PNG bytes of a picture of one colour.
inline std::string pngOfSize(int width, int height, double red = 0, double green = 0.5,
                             double blue = 0) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_paint(cr);
    cairo_destroy(cr);
    Image image(surface, 1, "");
    const Bytes bytes = image.pngBytes();
    return std::string(bytes.begin(), bytes.end());
}
