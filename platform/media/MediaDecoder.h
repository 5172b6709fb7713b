#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/MediaDecoderEngine.h"
#include "platform/media/MediaFrames.h"

// Reads a film from an http(s) URL and decodes it, one step at a time,
// on whatever thread calls it (the player's worker, a benchmark). Pictures come
// out scaled to fit a pixel size, keeping their shape; sound comes out resampled,
// or is decoded and dropped when no sound format was asked for. Only http and https
// addresses are read: a local file ("file:" or a bare path) and a raw connection
// ("tcp:", "tls:") are refused. The codecs live in a module of their own,
// "zantor-media.so" (see LoadableModule), loaded with the first decoder: a run that plays no film
// never loads them. A film whose pictures are beyond kPixelBudget fails to open, or
// (when only its pictures say so) decodes no picture.
class MediaDecoder {
public:
    using Info = MediaDecoderEngine::Info;
    using Step = MediaDecoderEngine::Step;
    static constexpr std::int64_t kPixelBudget = MediaDecoderEngine::kPixelBudget;
    static constexpr const char* kModuleFileName = "zantor-media.so";

    MediaDecoder();
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Checked while blocked in the network or the file: true aborts the call.
    void setInterrupt(std::function<bool()> interrupted);
    // Opens the film and its decoders. False with a reason for the user's log.
    bool open(const std::string& url, std::string& error);
    const Info& info() const;

    // Pictures are scaled to the largest size with the film's shape that fits.
    void setTargetSize(int pixelWidth, int pixelHeight);
    // Asks for sound at this rate and channel count (0 drops the sound).
    void setSoundFormat(int rate, int channels);

    // Reads and decodes until a picture or a sound chunk is out, the film ends or
    // fails. The out-parameter named by the step is filled.
    Step next(VideoPicture& picture, SoundChunk& sound);
    const std::string& lastError() const;

private:
    std::unique_ptr<MediaDecoderEngine> m_engine;  // null when the module is missing
    std::string m_error;
    Info m_noInfo;
};
