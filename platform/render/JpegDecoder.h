#pragma once

#include <cstddef>

#include "platform/render/PictureLoader.h"

// JPEG by libjpeg. Before a decode starts its memory is counted from the headers
// (jpeg_calc_output_dimensions at the scale chosen; the whole coefficient buffer
// of a picture of several scans: progressive, or one scan per component) and taken
// from DecodeMemory, which it waits for; libjpeg's own limit (max_memory_to_use)
// holds it to that count.
namespace JpegDecoder {

// At the smallest of libjpeg's scales (eighths) at least `factor` of the picture,
// or a smaller one while that would not fit in DecodeMemory's budget, never below
// an eighth: refused when even that does not fit. Turned by its EXIF orientation.
PictureLoader::Decoded decode(const unsigned char* data, std::size_t size, double factor);

// What decoding at `factor` holds at most (decoder and pixels); 0 when the header
// cannot be read or declares more pixels than the budget.
std::size_t memoryNeeded(const unsigned char* data, std::size_t size, double factor);

}  // namespace JpegDecoder
