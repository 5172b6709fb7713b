// Picture headers as a hostile service sends them: the size read before decoding
// decides whether a picture is decoded at all. Nothing may crash, hang or read past
// the bytes, and the budget must agree with the size read.
#include <cstddef>
#include <cstdint>

#include "platform/render/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PictureHeader::Kind kind = PictureHeader::kindOf(data, size);
    const auto declared = PictureHeader::read(data, size);
    if (!declared) {
        return 0;
    }
    if (kind == PictureHeader::Kind::Other) {
        __builtin_trap();  // a size from bytes of no known format
    }
    const unsigned __int128 pixels =
        static_cast<unsigned __int128>(declared->width) * declared->height;
    const bool within = declared->width > 0 && declared->height > 0 &&
                        pixels <= PictureHeader::kPixelBudget;
    if (PictureHeader::withinBudget(declared->width, declared->height) != within) {
        __builtin_trap();
    }
    return 0;
}
