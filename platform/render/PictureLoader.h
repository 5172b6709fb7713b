#pragma once

#include <cstddef>

#include "platform/render/PictureHeader.h"

typedef struct _cairo_surface cairo_surface_t;

// Decodes JPEG (libjpeg, JpegDecoder) and GIF (giflib, GifDecoder); PNG goes to
// cairo, other formats are never decoded. Each decode counts its memory from the
// picture's header before it starts, within DecodeMemory (it waits for its turn,
// and what could never fit is refused), and a picture past the pixel budget is
// refused before anything is allocated. The work is bounded too: a JPEG of more
// scans than PictureHeader allows is refused, and of a GIF only the first frame
// (the one shown) is read.
namespace PictureLoader {

struct Decoded {
    cairo_surface_t* surface = nullptr;  // the caller owns it
    // The whole picture's size, turned as it is shown (the surface may be smaller).
    int width = 0;
    int height = 0;
};

// Decodes at about `factor` times the picture's size (at most 1): the JPEG decoder
// scales down while it decodes (to the eighth at or above it, or smaller where that
// would not fit in the decode memory), the GIF one samples its lines to that size,
// so that a photo shown small never takes its whole pixels.
Decoded decodeAt(const unsigned char* data, std::size_t size, PictureHeader::Kind kind,
                 double factor);

// Premultiplied ARGB32 pixels, turned by a JPEG's embedded orientation; null for a
// picture of another kind, a damaged one or one beyond the budget. The caller owns
// the surface, which may be smaller than the picture where a JPEG's whole decode
// would not fit in the decode memory.
cairo_surface_t* decode(const unsigned char* data, std::size_t size, PictureHeader::Kind kind);

}  // namespace PictureLoader
