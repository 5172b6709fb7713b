#pragma once

#include <cstddef>

#include "platform/render/PictureLoader.h"

// GIF by giflib, its first frame alone (the one shown): read from memory up to that
// frame, a line at a time, and sampled straight to the size asked for, so that
// neither the frames after it nor the whole of a large frame are ever held. The
// lines and the pixels are taken from DecodeMemory first. A frame reaching past
// the picture's screen is refused.
namespace GifDecoder {

// At `factor` of the picture's size (at most 1), rounded up.
PictureLoader::Decoded decode(const unsigned char* data, std::size_t size, double factor);

}  // namespace GifDecoder
