#pragma once

#include <cstddef>

#include "platform/render/PictureHeader.h"

typedef struct _cairo_surface cairo_surface_t;

// Decodes JPEG and GIF pictures with gdk-pixbuf's loader of that format alone (PNG
// goes to cairo; other formats are never decoded). The loader is asked to stop as
// soon as it reports a size beyond the pixel budget, before it allocates the pixels.
// The work is bounded too: a JPEG of more scans than PictureHeader allows is
// refused, and of a GIF only the first frame (the one shown) is decoded.
namespace PictureLoader {

struct Decoded {
    cairo_surface_t* surface = nullptr;  // the caller owns it
    // The whole picture's size, turned as it is shown (the surface may be smaller).
    int width = 0;
    int height = 0;
};

// Decodes at `factor` times the picture's size (at most 1), as its loader is asked
// to: the JPEG decoder scales down while it decodes, so that a photo shown small
// never takes its whole pixels.
Decoded decodeAt(const unsigned char* data, std::size_t size, PictureHeader::Kind kind,
                 double factor);

// Premultiplied ARGB32 pixels, turned by a JPEG's embedded orientation; null for a
// picture of another kind, a damaged one or one beyond the budget. The caller owns
// the surface.
cairo_surface_t* decode(const unsigned char* data, std::size_t size, PictureHeader::Kind kind);

}  // namespace PictureLoader
