/*
 * Holds one maker for sound outputs for the whole process: setMaker replaces it, make calls it or
 * gives null, and the reset registry entry clears it.
 */
#include "platform/media/AudioOutput.h"

#include "platform/foundation/ResetRegistry.h"

namespace {

AudioOutput::Maker& installedMaker() {
    static AudioOutput::Maker maker;
    return maker;
}

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { installedMaker() = nullptr; }};

}  // namespace

void AudioOutput::setMaker(Maker maker) {
    installedMaker() = std::move(maker);
}

std::unique_ptr<AudioOutput> AudioOutput::make() {
    const Maker& maker = installedMaker();
    return maker ? maker() : nullptr;
}
