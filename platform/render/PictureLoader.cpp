/*
 * Checks that the bytes really start as the kind the caller names, then passes them to the JPEG or
 * GIF decoder at a factor clamped to 0..1. PNG and other kinds give an empty result here.
 */
#include "platform/render/PictureLoader.h"

#include <algorithm>

#include "platform/render/GifDecoder.h"
#include "platform/render/JpegDecoder.h"

namespace PictureLoader {

Decoded decodeAt(const unsigned char* data, std::size_t size, PictureHeader::Kind kind,
                 double factor) {
    if (PictureHeader::kindOf(data, size) != kind)
        return {};
    const double shown = std::clamp(factor, 0.0, 1.0);
    switch (kind) {
        case PictureHeader::Kind::Jpeg:
            // A JPEG with more scans than the limit is refused before decoding, because each scan
            // would be decoded again.
            if (PictureHeader::jpegScans(data, size) > PictureHeader::kMaxJpegScans)
                return {};
            return JpegDecoder::decode(data, size, shown);
        case PictureHeader::Kind::Gif:
            return GifDecoder::decode(data, size, shown);
        case PictureHeader::Kind::Png:
        case PictureHeader::Kind::Other:
            break;
    }
    return {};
}

cairo_surface_t* decode(const unsigned char* data, std::size_t size, PictureHeader::Kind kind) {
    return decodeAt(data, size, kind, 1).surface;
}

}  // namespace PictureLoader
