#pragma once

#include <string>

// Small pictures red on their left half and blue on their right, in each format
// the app decodes, so that a decoder that swaps channels or ignores a turn shows.
namespace colour_pictures {

std::string redBluePng(int width, int height);
// Stored as drawn above; with an EXIF orientation other than 1 the picture is to be
// shown turned (6: a quarter clockwise, so red on top and blue below).
std::string redBlueJpeg(int width, int height, int orientation = 1);
// Two colours, red and blue, in its global table.
std::string redBlueGif(int width, int height);

}  // namespace colour_pictures
