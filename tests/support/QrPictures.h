#pragma once

#include <string>

#include "platform/render/Image.h"

// Camera frames for tests and benchmarks: white pictures, with a QR code of a
// text in the middle or without one.
namespace QrPictures {

// A width × height pixel picture with the code as large as half its shorter side.
ImagePtr withCode(const std::string& text, int width = 640, int height = 480);
ImagePtr blank(int width = 640, int height = 480);
// Writes the picture as a PNG file; false when it could not.
bool writePng(const ImagePtr& picture, const std::string& path);

}  // namespace QrPictures
