#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/foundation/Paths.h"
#include "platform/media/MediaFrames.h"
#include "tests/support/SampleFiles.h"
#include "tests/support/TestFolder.h"

// The sample film: 3 s at 25 pictures a second, 320 x 180, a 440 Hz tone. The left
// third of each picture is red in the first second, green in the second, blue in
// the third.
namespace sample_film {

constexpr double kSeconds = 3;
// 75 coded; the encoder sends the last one as a repeat of the one before, which
// decodes to no picture of its own.
constexpr int kPictures = 74;

inline std::string path() {
    return sample_files::path("films/sample-film.mp4");
}

inline std::string bytes() {
    return sample_files::text("films/sample-film.mp4");
}

// Writes the first `length` bytes of the film (all when negative) to a temporary file.
inline std::string writeCopy(const std::string& name, long length = -1) {
    const std::string film = bytes();
    const std::string out = TestFolder::ofProcess().file(name);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    const auto size = length < 0 ? film.size() : std::min<std::size_t>(film.size(), length);
    file.write(film.data(), static_cast<std::streamsize>(size));
    return out;
}

enum class Band { Red, Green, Blue, Other };

// Which colour the left third of ARGB32 pixels shows (x, y in pixels).
inline Band bandAt(const std::uint8_t* pixels, int stride, int x, int y) {
    const std::uint8_t* p = pixels + static_cast<std::size_t>(y) * stride + x * 4;
    const int b = p[0], g = p[1], r = p[2];
    if (r > 150 && g < 100 && b < 100)
        return Band::Red;
    if (g > 150 && r < 100 && b < 100)
        return Band::Green;
    if (b > 150 && r < 100 && g < 120)
        return Band::Blue;
    return Band::Other;
}

inline Band bandOf(const VideoPicture& picture) {
    return bandAt(picture.pixels.data(), picture.stride, picture.width / 10, picture.height / 2);
}

}  // namespace sample_film
