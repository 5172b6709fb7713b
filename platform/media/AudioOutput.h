#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Where players send their sound: the window host installs a maker for the
// machine's sound device; without one (headless, tests) there is no sound output
// and players decode sound only to drop it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Appends signed 16-bit interleaved samples to what plays.
    virtual void queue(const std::int16_t* samples, std::size_t count) = 0;
    // Seconds of sound queued and not yet played.
    virtual double queuedSeconds() const = 0;
    virtual void setPaused(bool paused) = 0;
    // Drops what is queued.
    virtual void clear() = 0;

    using Maker = std::function<std::unique_ptr<AudioOutput>()>;
    static void setMaker(Maker maker);
    // A new output, or null when the host has none.
    static std::unique_ptr<AudioOutput> make();
};
