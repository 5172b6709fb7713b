#pragma once

#include <cstdint>
#include <vector>

// A decoded picture, already scaled for the screen: 32-bit pixels in cairo's
// ARGB32 layout (opaque), rows `stride` bytes apart. Times are seconds of the film.
struct VideoPicture {
    double time = 0;
    double duration = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::uint8_t> pixels;
};

// Decoded sound as signed 16-bit interleaved samples at the output's rate.
struct SoundChunk {
    double time = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    double seconds(int rate) const {
        return channels > 0 && rate > 0 ? static_cast<double>(samples.size()) / channels / rate : 0;
    }
};
