/*
 * Opens SDL's default playback device for 16-bit stereo at 44.1 kHz and queues interleaved samples
 * into it. Each output holds one SDL audio start, which its destructor gives back.
 */
#include "platform/host/window/SdlAudioOutput.h"

#include <SDL.h>

std::unique_ptr<AudioOutput> SdlAudioOutput::open() {
    // SDL counts its starts: audio stops when the last output closes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // Gives back the start taken above, since no output will close it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<AudioOutput>(new SdlAudioOutput(device, have.freq, have.channels));
}

SdlAudioOutput::SdlAudioOutput(unsigned device, int rate, int channels)
    : m_device(device), m_rate(rate), m_channels(channels) {
    SDL_PauseAudioDevice(m_device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::queue(const std::int16_t* samples, std::size_t count) {
    // count is samples over all channels, at 2 bytes each.
    SDL_QueueAudio(m_device, samples, static_cast<Uint32>(count * sizeof(std::int16_t)));
}

double SdlAudioOutput::queuedSeconds() const {
    // At 44100 × 2 × 2 = 176400 bytes a second, 88200 queued bytes read as 0.5 seconds.
    const double bytesPerSecond = static_cast<double>(m_rate) * m_channels * 2;
    return SDL_GetQueuedAudioSize(m_device) / bytesPerSecond;
}

void SdlAudioOutput::setPaused(bool paused) {
    SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void SdlAudioOutput::clear() {
    SDL_ClearQueuedAudio(m_device);
}
