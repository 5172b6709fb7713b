#pragma once

#include <string>

// Pictures made by the formats' own encoders (libjpeg's compressor, giflib), in the
// layouts that cost a decoder most: made when a test or benchmark runs, not kept.
namespace encoded_pictures {

enum class JpegLayout {
    Baseline,          // one interleaved scan, 4:2:0
    Progressive,       // libjpeg's progression, 4:2:0
    Progressive444,    // libjpeg's progression, no colour subsampling
    ProgressiveCmyk,   // four components, Adobe's marker
    ScanPerComponent,  // sequential, one scan per component, 4:4:4
};

// A photo-like picture of soft bands in the layout, at libjpeg's quality 85.
std::string jpeg(int width, int height, JpegLayout layout);

// A GIF of one frame filling its screen, rows black and white by turns every
// `stripe` rows (lossless: a decoder that skips rows shows it).
std::string stripedGif(int width, int height, int stripe);

}  // namespace encoded_pictures
