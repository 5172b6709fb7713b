#pragma once

#include <cstddef>
#include <string>

// Small pictures red on their left half and blue on their right, in each format
// the app decodes, so that a decoder that swaps channels or ignores a turn shows.
namespace colour_pictures {

std::string redBluePng(int width, int height);
// Stored as drawn above; with an EXIF orientation other than 1 the picture is to be
// shown turned (6: a quarter clockwise, so red on top and blue below).
std::string redBlueJpeg(int width, int height, int orientation = 1);
// The same as a progressive JPEG whose EXIF segment (when turned) comes after XMP
// segments of this many bytes in all, as photo editors write them.
std::string redBlueProgressiveJpeg(int width, int height, int orientation, std::size_t xmpBytes);
// Two colours, red and blue, in its global table; its frame on a logical screen of
// this size (0: the frame's), as some encoders write one smaller than the frame.
std::string redBlueGif(int width, int height, int screenWidth = 0, int screenHeight = 0);

}  // namespace colour_pictures
