#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/MediaFrames.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

// Reads a film from an http(s) URL or a file and decodes it, one step at a time,
// on whatever thread calls it (the player's worker, a benchmark). Pictures come
// out scaled to fit a pixel size, keeping their shape; sound comes out resampled,
// or is decoded and dropped when no sound format was asked for.
class MediaDecoder {
public:
    // The only ways in; everything else (ftp, rtmp, data:, concat:, ...) is refused.
    static constexpr const char* kProtocols = "http,https,tcp,tls,file";

    struct Info {
        double duration = 0;  // seconds; 0 when the container does not say
        int videoWidth = 0;
        int videoHeight = 0;
        bool hasSound = false;
    };
    enum class Step { Picture, Sound, Nothing, End, Error };

    MediaDecoder();
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // Checked while blocked in the network or the file: true aborts the call.
    void setInterrupt(std::function<bool()> interrupted);
    // Opens the film and its decoders. False with a reason for the user's log.
    bool open(const std::string& url, std::string& error);
    const Info& info() const { return m_info; }

    // Pictures are scaled to the largest size with the film's shape that fits.
    void setTargetSize(int pixelWidth, int pixelHeight);
    // Asks for sound at this rate and channel count (0 drops the sound).
    void setSoundFormat(int rate, int channels);

    // Reads and decodes until a picture or a sound chunk is out, the film ends or
    // fails. The out-parameter named by the step is filled.
    Step next(VideoPicture& picture, SoundChunk& sound);
    const std::string& lastError() const { return m_error; }

private:
    bool openCodec(int streamIndex, AVCodecContext*& codec);
    Step receive(AVCodecContext* codec, bool isVideo, VideoPicture& picture, SoundChunk& sound);
    bool scale(const AVFrame& frame, VideoPicture& picture);
    bool resample(const AVFrame& frame, SoundChunk& sound);
    void close();

    std::function<bool()> m_interrupted;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_video = nullptr;
    AVCodecContext* m_audio = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    SwrContext* m_resampler = nullptr;
    int m_videoStream = -1;
    int m_audioStream = -1;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    int m_soundRate = 0;
    int m_soundChannels = 0;
    bool m_draining = false;
    bool m_videoDone = false;
    bool m_audioDone = false;
    Info m_info;
    std::string m_error;
};
