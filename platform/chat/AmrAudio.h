#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// AMR-NB voice files ("#!AMR\n" then frames of 20 ms) and the 8 kHz 16-bit
// mono PCM they encode, through opencore-amr.
namespace AmrAudio {

inline constexpr int kSampleRate = 8000;
inline constexpr int kFrameSamples = 160;
inline constexpr int kFramesPerSecond = 50;
inline constexpr int kMaxSeconds = 60;

struct Info {
    int frames = 0;
    int durationSeconds = 0;  // whole seconds, rounded up; at least 1
};

// The frames of a well-formed file; none for a damaged or empty one.
std::optional<Info> inspect(const std::string& bytes);
// Encodes PCM (padded with silence to whole frames); none for no samples.
std::optional<std::string> encode(const std::vector<std::int16_t>& pcm);
std::optional<std::vector<std::int16_t>> decode(const std::string& bytes);

// The microphone stand-in: a WAV file of 16-bit mono PCM at 8 kHz; none for
// anything else.
std::optional<std::vector<std::int16_t>> readWav(const std::string& path);
// A WAV file of 16-bit mono PCM at 8 kHz.
std::string wavBytes(const std::vector<std::int16_t>& pcm);

}  // namespace AmrAudio
