/*
 * Draws camera frames for tests with cairo and saves them as PNG files. Each frame is a white ARGB
 * surface, and withCode adds a QR code that ZXing encodes with no margin. The code is scaled to
 * whole-pixel modules, centered, and every dark module is added as a rectangle before one fill
 * paints them all black.
 */
#include "tests/support/QrPictures.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace QrPictures {

namespace {

cairo_surface_t* whiteSurface(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

}  // namespace

ImagePtr withCode(const std::string& text, int width, int height) {
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(0).setEncoding(ZXing::CharacterSet::UTF8);
    // A requested size of 0 by 0 yields the code's natural matrix, with one cell per module.
    const ZXing::BitMatrix modules = writer.encode(text, 0, 0);
    cairo_surface_t* surface = whiteSurface(width, height);
    const int side = std::min(width, height) / 2;
    // For example, in 640 by 480 with a 21-module code, side is 240, module is 240/21 = 11, the
    // code spans 231 pixels, left is (640-231)/2 = 204 and top is (480-231)/2 = 124. The max(1, …)
    // guards keep a module at least one pixel wide and avoid dividing by zero.
    const int module = std::max(1, side / std::max(1, modules.width()));
    const int left = (width - module * modules.width()) / 2;
    const int top = (height - module * modules.height()) / 2;
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int y = 0; y < modules.height(); ++y) {
        for (int x = 0; x < modules.width(); ++x) {
            if (modules.get(x, y))
                cairo_rectangle(cr, left + x * module, top + y * module, module, module);
        }
    }
    // Every rectangle is part of one path, filled once.
    cairo_fill(cr);
    cairo_destroy(cr);
    return std::make_shared<Image>(surface, 1, "qr");
}

ImagePtr blank(int width, int height) {
    return std::make_shared<Image>(whiteSurface(width, height), 1, "blank");
}

bool writePng(const ImagePtr& picture, const std::string& path) {
    if (!picture)
        return false;
    const Bytes png = picture->pngBytes();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed even after a short write; success needs both the full write and the
    // close.
    return std::fclose(file) == 0 && written;
}

}  // namespace QrPictures
