#include "platform/render/PictureLoader.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace PictureLoader {

namespace {

std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
    return static_cast<std::uint8_t>((c * a + 127) / 255);
}

// Copies a pixbuf into a premultiplied ARGB32 surface (cairo's native order).
cairo_surface_t* surfaceFromPixbuf(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int sourceStride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* source = gdk_pixbuf_read_pixels(pixbuf);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const guchar* in = source + y * sourceStride;
        auto* out = reinterpret_cast<std::uint32_t*>(target + y * targetStride);
        for (int x = 0; x < width; ++x, in += channels) {
            const std::uint8_t a = alpha ? in[3] : 255;
            out[x] = (std::uint32_t(a) << 24) | (std::uint32_t(premultiply(in[0], a)) << 16) |
                     (std::uint32_t(premultiply(in[1], a)) << 8) | premultiply(in[2], a);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Orientations 5 to 8 turn the picture a quarter: its sides swap.
bool turnsAQuarter(GdkPixbuf* pixbuf) {
    const gchar* orientation = gdk_pixbuf_get_option(pixbuf, "orientation");
    const int value = orientation ? std::atoi(orientation) : 1;
    return value >= 5 && value <= 8;
}

const char* loaderType(PictureHeader::Kind kind) {
    switch (kind) {
        case PictureHeader::Kind::Jpeg:
            return "jpeg";
        case PictureHeader::Kind::Gif:
            return "gif";
        case PictureHeader::Kind::Png:
        case PictureHeader::Kind::Other:
            break;
    }
    return nullptr;
}

struct SizeCheck {
    double factor = 1;
    int width = 0;  // as the loader reports it, before any turn
    int height = 0;
    bool beyondBudget = false;
};

// A size of 0 x 0 makes the loader stop before it allocates the pixels (as
// gdk_pixbuf_get_file_info does); the flag keeps the loader from being fed more.
void checkSize(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
    auto* check = static_cast<SizeCheck*>(data);
    if (width > 0 && height > 0 &&
        PictureHeader::withinBudget(std::uint64_t(width), std::uint64_t(height))) {
        check->width = width;
        check->height = height;
        if (check->factor < 1) {
            gdk_pixbuf_loader_set_size(
                loader, std::max(1, static_cast<int>(std::ceil(width * check->factor))),
                std::max(1, static_cast<int>(std::ceil(height * check->factor))));
        }
        return;
    }
    check->beyondBudget = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// Fed a piece at a time, so that a refusal ends the work early.
GdkPixbuf* loaderPixbuf(const unsigned char* data, std::size_t size, const char* type,
                        SizeCheck& check) {
    constexpr std::size_t kPiece = 16 << 10;
    GError* error = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(type, &error);
    if (!loader) {
        g_clear_error(&error);
        return nullptr;
    }
    g_signal_connect(loader, "size-prepared", G_CALLBACK(checkSize), &check);
    bool written = true;
    for (std::size_t at = 0; written && !check.beyondBudget && at < size; at += kPiece) {
        const std::size_t piece = std::min(kPiece, size - at);
        written = gdk_pixbuf_loader_write(loader, data + at, piece, &error);
    }
    written = written && !check.beyondBudget;
    // Closing a loader fed only part of a picture reports an error: ignored then.
    const bool closed = gdk_pixbuf_loader_close(loader, written ? &error : nullptr);
    g_clear_error(&error);
    GdkPixbuf* pixbuf = nullptr;
    if (written && closed && !check.beyondBudget) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        if (pixbuf)
            g_object_ref(pixbuf);
    }
    g_object_unref(loader);
    return pixbuf;
}

}  // namespace

Decoded decodeAt(const unsigned char* data, std::size_t size, PictureHeader::Kind kind,
                 double factor) {
    const char* type = loaderType(kind);
    if (!type || PictureHeader::kindOf(data, size) != kind)
        return {};
    if (kind == PictureHeader::Kind::Jpeg &&
        PictureHeader::jpegScans(data, size) > PictureHeader::kMaxJpegScans)
        return {};
    std::string firstFrame;
    if (kind == PictureHeader::Kind::Gif) {
        if (const auto end = PictureHeader::gifFirstFrameEnd(data, size)) {
            firstFrame.assign(reinterpret_cast<const char*>(data), *end);
            firstFrame.push_back(';');
            data = reinterpret_cast<const unsigned char*>(firstFrame.data());
            size = firstFrame.size();
        }
    }
    SizeCheck check;
    check.factor = std::clamp(factor, 0.0, 1.0);
    GdkPixbuf* pixbuf = loaderPixbuf(data, size, type, check);
    if (!pixbuf)
        return {};
    const bool turned = turnsAQuarter(pixbuf);
    GdkPixbuf* oriented = gdk_pixbuf_apply_embedded_orientation(pixbuf);
    g_object_unref(pixbuf);
    if (!oriented)
        return {};
    Decoded decoded{surfaceFromPixbuf(oriented), turned ? check.height : check.width,
                    turned ? check.width : check.height};
    g_object_unref(oriented);
    return decoded.surface ? decoded : Decoded{};
}

cairo_surface_t* decode(const unsigned char* data, std::size_t size, PictureHeader::Kind kind) {
    return decodeAt(data, size, kind, 1).surface;
}

}  // namespace PictureLoader
