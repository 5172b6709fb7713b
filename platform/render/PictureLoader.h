#pragma once

#include <cstddef>

#include "platform/render/PictureHeader.h"

typedef struct _cairo_surface cairo_surface_t;

// Decodes JPEG and GIF pictures with gdk-pixbuf's loader of that format alone (PNG
// goes to cairo; other formats are never decoded). The loader is asked to stop as
// soon as it reports a size beyond the pixel budget, before it allocates the pixels.
namespace PictureLoader {

// Premultiplied ARGB32 pixels, turned by a JPEG's embedded orientation; null for a
// picture of another kind, a damaged one or one beyond the budget. The caller owns
// the surface.
cairo_surface_t* decode(const unsigned char* data, std::size_t size, PictureHeader::Kind kind);

}  // namespace PictureLoader
