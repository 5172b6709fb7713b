#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/media/MediaFrames.h"

// What decodes films behind MediaDecoder: built into a module of its own with the
// codec libraries, loaded with the first decoder.
class MediaDecoderEngine {
public:
    // The most pixels a film's picture may have (4096 x 4096, in any shape): larger
    // pictures are refused before the decoder allocates them, as one decoded picture
    // of a small file can take gigabytes.
    static constexpr std::int64_t kPixelBudget = 4096ll * 4096ll;

    struct Info {
        double duration = 0;  // seconds; 0 when the container does not say
        int videoWidth = 0;
        int videoHeight = 0;
        bool hasSound = false;
    };
    enum class Step { Picture, Sound, Nothing, End, Error };

    virtual ~MediaDecoderEngine() = default;
    virtual void setInterrupt(std::function<bool()> interrupted) = 0;
    virtual bool open(const std::string& url, std::string& error) = 0;
    virtual const Info& info() const = 0;
    virtual void setTargetSize(int pixelWidth, int pixelHeight) = 0;
    virtual void setSoundFormat(int rate, int channels) = 0;
    virtual Step next(VideoPicture& picture, SoundChunk& sound) = 0;
    virtual const std::string& lastError() const = 0;
};

// The module's entry, looked up by name: a new engine the caller deletes.
extern "C" MediaDecoderEngine* zantorMakeMediaDecoder();
