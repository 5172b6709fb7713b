#pragma once

#include <string>

// Pictures that declare many pixels in few bytes, as a hostile service sends them.
namespace large_pictures {

// A valid black PNG of this size (one bit a pixel, grey), its rows deflated as long
// runs: a 16000 x 16000 picture is about 200 KB.
std::string blackPng(int width, int height);

// The bytes of a JPEG's start up to its frame header, declaring this size (no scan).
std::string jpegHeader(int width, int height);

// A valid black baseline JPEG of this size (grey, every block two bits): a 6000 x
// 6000 picture is about 140 KB.
std::string blackJpeg(int width, int height);

// A black progressive JPEG of this size (grey) of this many scans: its DC scan,
// then the first AC scan again and again, each a few bytes of end-of-band runs. Its
// loader shows every scan: 1,900 scans of 4096 x 4096 pixels take about a minute.
std::string progressiveJpeg(int width, int height, int scans);

// A GIF of this size of this many frames of one pixel each, about 23 bytes a frame.
// Its loader decodes every frame, in time growing faster than their number.
std::string onePixelFramesGif(int width, int height, int frames);

// A GIF of this size: its screen and one frame, the frame's data ending at once.
std::string emptyGif(int width, int height);

// A BMP of this size, 8 bits a pixel run-length coded, whose data ends at once: a
// few dozen bytes. Its loader allocates and clears the whole picture on its header.
std::string rle8Bmp(int width, int height);

// A black TIFF of this size, one bit a pixel in one deflated strip: a 16000 x 16000
// picture is about 200 KB. Its loader decodes the whole picture at its end.
std::string deflatedTiff(int width, int height);

// An SVG drawing of this size, filled black.
std::string filledSvg(int width, int height);

// An Apple icon file holding this PNG as its 512-pixel icon.
std::string icnsHolding(const std::string& png);

}  // namespace large_pictures
