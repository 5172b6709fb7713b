#pragma once

#include <string>

// Pictures that declare many pixels in few bytes, as a hostile service sends them.
namespace large_pictures {

// A valid black PNG of this size (one bit a pixel, grey), its rows deflated as long
// runs: a 16000 x 16000 picture is about 200 KB.
std::string blackPng(int width, int height);

// The bytes of a JPEG's start up to its frame header, declaring this size (no scan).
std::string jpegHeader(int width, int height);

}  // namespace large_pictures
