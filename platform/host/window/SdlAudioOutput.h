#pragma once

#include <memory>

#include "platform/media/AudioOutput.h"

// Sound through SDL's default playback device: 44.1 kHz stereo, queued. SDL's
// audio runs while an output is open.
class SdlAudioOutput : public AudioOutput {
public:
    // The output, or null when there is no sound device.
    static std::unique_ptr<AudioOutput> open();
    ~SdlAudioOutput() override;

    int rate() const override { return m_rate; }
    int channels() const override { return m_channels; }
    void queue(const std::int16_t* samples, std::size_t count) override;
    double queuedSeconds() const override;
    void setPaused(bool paused) override;
    void clear() override;

private:
    SdlAudioOutput(unsigned device, int rate, int channels);
    unsigned m_device;
    int m_rate;
    int m_channels;
};
