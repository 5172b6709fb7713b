#pragma once

#include <string>

// Films that declare many pixels in few bytes, as a hostile service sends them.
namespace large_films {

// An AVI of `frames` copies of one motion-JPEG picture at 25 a second, its headers
// declaring the size given (which a hostile film need not tell truly).
std::string mjpegAvi(int declaredWidth, int declaredHeight, const std::string& jpeg, int frames);

}  // namespace large_films
