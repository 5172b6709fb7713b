#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/Image.h"

// Finds QR codes in camera frames.
namespace QrDecoder {

// The text of the first QR code found in the picture; none when it holds none.
std::optional<std::string> decode(const Image& image);
// The same over 8-bit grey pixels, rows `rowStride` bytes apart.
std::optional<std::string> decodeGrey(const std::uint8_t* pixels, int width, int height,
                                      int rowStride);

}  // namespace QrDecoder
