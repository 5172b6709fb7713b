#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/MediaDecoderEngine.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

// The films' decoder over ffmpeg (see MediaDecoder).
class FfmpegDecoder : public MediaDecoderEngine {
public:
    // The only ways in: films come from the web service. Everything else (files,
    // ftp, rtmp, data:, concat:, ...) is refused. tcp and tls are there for http and
    // https to run over: an address of its own must be http or https (kAddressProtocols).
    static constexpr const char* kProtocols = "http,https,tcp,tls";
    static constexpr const char* kAddressProtocols[] = {"http", "https"};

    FfmpegDecoder();
    ~FfmpegDecoder() override;
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    void setInterrupt(std::function<bool()> interrupted) override;
    bool open(const std::string& url, std::string& error) override;
    const Info& info() const override { return m_info; }
    void setTargetSize(int pixelWidth, int pixelHeight) override;
    void setSoundFormat(int rate, int channels) override;
    Step next(VideoPicture& picture, SoundChunk& sound) override;
    const std::string& lastError() const override { return m_error; }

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
