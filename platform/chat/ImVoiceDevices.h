#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The chat's microphone and speaker. The microphone is a stand-in that reads a
// WAV file (8 kHz 16-bit mono) named by the host or a test; the speaker hands
// decoded voice to the host's player (the window host plays it through SDL2
// audio), and every playing is recorded, so headless runs can tell what played.
namespace ImVoiceDevices {

void setMicrophoneFile(const std::string& wavPath);
const std::string& microphoneFile();
// The recorded voice as AMR-NB, or empty when there is no usable input.
std::string recordAmr();

using Player = std::function<void(const std::vector<std::int16_t>& pcm)>;
void setPlayer(Player player);
// Decodes and plays a voice file; false for a file that is not valid AMR.
bool play(const std::string& amrPath);
const std::vector<std::string>& playedFiles();
void reset();

}  // namespace ImVoiceDevices
