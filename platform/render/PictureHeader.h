#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The pixel size a picture's header declares, read without decoding the picture:
// PNG (its IHDR chunk), JPEG (its first frame header, SOF0-SOF15) and GIF (its
// logical screen). Pictures are decoded only within a budget of pixels, so that a
// small file declaring a huge picture cannot take the memory and the time.
namespace PictureHeader {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// 4096 x 4096 pixels (64 MB decoded), in any shape.
constexpr std::uint64_t kPixelBudget = 4096ull * 4096ull;

enum class Kind { Png, Jpeg, Gif, Other };

// What the bytes start as.
Kind kindOf(const unsigned char* data, std::size_t size);
// The declared size; none when the bytes are none of the formats above or their
// header is cut short or damaged.
std::optional<PixelSize> read(const unsigned char* data, std::size_t size);
// Both sides at least one pixel and the picture within the budget.
bool withinBudget(std::uint64_t width, std::uint64_t height);

// The work of decoding, bounded before decoding. A progressive JPEG is decoded
// again for every scan (its loader shows each one): a few thousand scans of a few
// bytes each take minutes. Encoders write ten or so.
constexpr std::size_t kMaxJpegScans = 100;
// The scans of a JPEG (its start-of-scan segments), counted up to the end of the
// bytes or of the picture; entropy-coded data is skipped without decoding.
std::size_t jpegScans(const unsigned char* data, std::size_t size);
// Where a JPEG's EXIF data (its first APP1 segment that starts "Exif\0\0") lies in
// its bytes, before its first scan: read in place, never copied, and at most one
// segment (64 KB) however much other metadata (XMP, ICC) the picture carries.
struct Span {
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::optional<Span> jpegExif(const unsigned char* data, std::size_t size);
// A GIF is shown as its first frame, but its loader decodes every frame: where the
// first frame's data ends (after its last sub-block), so that the bytes up to there
// and a trailer make the same picture of one frame. None when the bytes end before.
std::optional<std::size_t> gifFirstFrameEnd(const unsigned char* data, std::size_t size);

}  // namespace PictureHeader
