// Picture headers as a hostile service sends them: the size read before decoding
// decides whether a picture is decoded at all, and the walks over a JPEG's scans and
// to a GIF's first frame bound its work. Nothing may crash, hang or read past the
// bytes, the budget must agree with the size read, and a first frame and the EXIF
// data lie within the bytes.
#include <cstddef>
#include <cstdint>

#include "platform/render/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PictureHeader::Kind kind = PictureHeader::kindOf(data, size);
    if (PictureHeader::jpegScans(data, size) > size) {
        __builtin_trap();  // every scan takes bytes of its own
    }
    if (const auto exif = PictureHeader::jpegExif(data, size)) {
        if (kind != PictureHeader::Kind::Jpeg || exif->length < 6 || exif->offset > size ||
            exif->length > size - exif->offset) {
            __builtin_trap();  // the EXIF data lies within the bytes, after its name
        }
    }
    if (const auto end = PictureHeader::gifFirstFrameEnd(data, size)) {
        if (kind != PictureHeader::Kind::Gif || *end > size) {
            __builtin_trap();
        }
    }
    const auto declared = PictureHeader::read(data, size);
    if (!declared) {
        return 0;
    }
    if (kind == PictureHeader::Kind::Other) {
        __builtin_trap();  // a size from bytes of no known format
    }
    const unsigned __int128 pixels =
        static_cast<unsigned __int128>(declared->width) * declared->height;
    const bool within =
        declared->width > 0 && declared->height > 0 && pixels <= PictureHeader::kPixelBudget;
    if (PictureHeader::withinBudget(declared->width, declared->height) != within) {
        __builtin_trap();
    }
    return 0;
}
