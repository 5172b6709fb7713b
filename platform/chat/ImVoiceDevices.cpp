/*
 * Keeps one process-wide voice state: the microphone WAV path, the host's player and the list of
 * files played. recordAmr and play convert through AmrAudio. reset clears all three and is also
 * run by the reset registry.
 */
#include "platform/chat/ImVoiceDevices.h"

#include "platform/chat/AmrAudio.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ResetRegistry.h"

namespace ImVoiceDevices {
namespace {

struct State {
    std::string microphone;
    Player player;
    std::vector<std::string> played;
};

State& state() {
    static State s;
    return s;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState, [] { reset(); }};

}  // namespace

void setMicrophoneFile(const std::string& wavPath) {
    state().microphone = wavPath;
}

const std::string& microphoneFile() {
    return state().microphone;
}

std::string recordAmr() {
    auto pcm = AmrAudio::readWav(state().microphone);
    if (!pcm || pcm->empty()) {
        return {};
    }
    // Longer input is cut to kMaxSeconds worth of samples rather than refused, so a recording
    // never runs longer than that.
    std::size_t limit = static_cast<std::size_t>(AmrAudio::kMaxSeconds) * AmrAudio::kSampleRate;
    if (pcm->size() > limit) {
        pcm->resize(limit);
    }
    return AmrAudio::encode(*pcm).value_or("");
}

void setPlayer(Player player) {
    state().player = std::move(player);
}

bool play(const std::string& amrPath) {
    std::string bytes;
    if (!Paths::readFile(amrPath, bytes)) {
        return false;
    }
    auto pcm = AmrAudio::decode(bytes);
    if (!pcm) {
        return false;
    }
    // The file is recorded before the player runs, and even when no player is set, so playedFiles
    // lists every file that decoded.
    state().played.push_back(amrPath);
    if (state().player) {
        state().player(*pcm);
    }
    return true;
}

const std::vector<std::string>& playedFiles() {
    return state().played;
}

void reset() {
    state() = State{};
}

}  // namespace ImVoiceDevices
