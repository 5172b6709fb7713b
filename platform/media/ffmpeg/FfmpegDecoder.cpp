/*
 * Decodes a film read over http or https into screen-format pictures and 16-bit sound for the
 * player, using libavformat, libavcodec, libswscale and libswresample. open() refuses other
 * address protocols and container formats and checks picture sizes against the pixel budget both
 * before and after probing. It then opens one video decoder and, where it can, one audio decoder.
 * Each call to next() pulls a ready frame from the video decoder, then from the audio decoder, and
 * reads another packet only when neither had one; at end of input it flushes both. receive()
 * stamps each frame with its time since the stream start and passes it to scale() or resample(),
 * which keep their converter contexts between calls.
 */
#include "platform/media/ffmpeg/FfmpegDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace {

// Plain containers only: no playlist formats that would open further URLs.
constexpr const char* kFormats = "mov,matroska,webm,mpegts,flv,avi,mp3,aac,wav,ogg,mpeg";
// Network reads that stall this long fail (microseconds).
constexpr const char* kReadTimeout = "15000000";

// cairo's ARGB32 is native-endian 32-bit words.
constexpr AVPixelFormat kScreenFormat =
    std::endian::native == std::endian::little ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

// Turns a libav error code into the library's message text, for the errors that open() and next()
// report.
std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// How long a picture shows: its own duration, else one frame of the stream's rate.
double pictureDuration(const AVStream& stream, const AVFrame& frame) {
    // pkt_duration is counted in stream time-base units: 1001 units at a 1/24000 base gives about
    // 0.0417 s.
    if (frame.pkt_duration > 0)
        return frame.pkt_duration * av_q2d(stream.time_base);
    // r_frame_rate is tried before avg_frame_rate, and a rate counts only when both its parts are
    // positive. Its inverse is one frame's length: 25/1 gives 0.04 s, which is also the fallback
    // when neither rate is usable.
    for (const AVRational rate : {stream.r_frame_rate, stream.avg_frame_rate}) {
        if (rate.num > 0 && rate.den > 0)
            return av_q2d(av_inv_q(rate));
    }
    return 0.04;
}

// The protocol the address itself names, as ffmpeg reads it: tcp:// or tls:// would
// pass the protocol list, which must allow them beneath http and https.
bool isFilmAddress(const std::string& url) {
    // avio_find_protocol_name reports the protocol ffmpeg would use for the address; an address
    // that names no known protocol is refused.
    const char* protocol = avio_find_protocol_name(url.c_str());
    if (!protocol)
        return false;
    // Only an exact match with kAddressProtocols passes. An address that names tcp or tls directly
    // is therefore refused, even though kProtocols lets those run beneath http and https.
    return std::any_of(
        std::begin(FfmpegDecoder::kAddressProtocols), std::end(FfmpegDecoder::kAddressProtocols),
        [protocol](const char* allowed) { return std::strcmp(protocol, allowed) == 0; });
}

// Unknown sizes (0) pass: the decoder's own limit stops what they turn out to be.
bool withinPixelBudget(int width, int height) {
    if (width <= 0 || height <= 0)
        return true;
    // The width is widened to 64 bits before multiplying, so large sizes cannot overflow int. For
    // example, 1920 x 1080 = 2,073,600 pixels is what gets compared with kPixelBudget.
    return static_cast<std::int64_t>(width) * height <= MediaDecoderEngine::kPixelBudget;
}

// Every picture stream as its container declares it.
bool streamsWithinPixelBudget(const AVFormatContext& format) {
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVCodecParameters& codec = *format.streams[i]->codecpar;
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO && !withinPixelBudget(codec.width, codec.height))
            return false;
    }
    return true;
}

constexpr const char* kTooLarge = "the film's pictures are larger than the player takes";

// libavformat calls this with m_interrupted as its opaque pointer, and a non-zero return makes
// blocking I/O give up. An empty function never interrupts.
int interruptCallback(void* opaque) {
    const auto* interrupted = static_cast<const std::function<bool()>*>(opaque);
    return *interrupted && (*interrupted)() ? 1 : 0;
}

}  // namespace

FfmpegDecoder::FfmpegDecoder() {
    // Failures reach the player as results; the libraries' own log stays quiet.
    static std::once_flag quiet;
    // call_once sets the level once per process, even when decoders are made on several threads.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
}

FfmpegDecoder::~FfmpegDecoder() {
    close();
}

// Frees every libav object and leaves each pointer null, so it can run on a half-opened decoder
// and run again from open() and the destructor. sws_freeContext does not null its argument, hence
// the explicit reset.
void FfmpegDecoder::close() {
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    swr_free(&m_resampler);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_video);
    avcodec_free_context(&m_audio);
    avformat_close_input(&m_format);
}

// The format context holds this member's address as its callback data, so a later call changes the
// check even while a film is open.
void FfmpegDecoder::setInterrupt(std::function<bool()> interrupted) {
    m_interrupted = std::move(interrupted);
}

// A negative size becomes 0, and scale() reads 0 as "use the picture's own size" on that axis.
void FfmpegDecoder::setTargetSize(int pixelWidth, int pixelHeight) {
    m_targetWidth = std::max(0, pixelWidth);
    m_targetHeight = std::max(0, pixelHeight);
}

// Unchanged settings keep the existing resampler. Otherwise the resampler is freed so that
// resample() rebuilds it for the new output. Channels are held to 0..2, and a 0 in either value
// makes resample() drop the sound.
void FfmpegDecoder::setSoundFormat(int rate, int channels) {
    if (rate == m_soundRate && channels == m_soundChannels)
        return;
    m_soundRate = std::max(0, rate);
    m_soundChannels = std::clamp(channels, 0, 2);
    swr_free(&m_resampler);
}

// Starts from nothing: earlier contexts are freed and the info, stream indices and end flags are
// reset before the address is checked, so a failed open leaves no film open.
bool FfmpegDecoder::open(const std::string& url, std::string& error) {
    close();
    m_info = {};
    m_videoStream = m_audioStream = -1;
    m_draining = m_videoDone = m_audioDone = false;
    if (!isFilmAddress(url)) {
        error = "cannot open " + url + ": films are read over http and https only";
        return false;
    }
    m_format = avformat_alloc_context();
    if (!m_format) {
        error = "out of memory";
        return false;
    }
    // The callback is set before avformat_open_input, so connecting and probing can be interrupted
    // too.
    m_format->interrupt_callback = {interruptCallback, &m_interrupted};
    AVDictionary* options = nullptr;
    // These options keep ffmpeg within the allowed protocols and container formats, and rw_timeout
    // bounds a stalled read.
    av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "rw_timeout", kReadTimeout, 0);
    int code = avformat_open_input(&m_format, url.c_str(), nullptr, &options);
    // avformat_open_input consumes the entries it used; freeing here releases whatever is left on
    // both success and failure.
    av_dict_free(&options);
    if (code < 0) {
        error = "cannot open " + url + ": " + describe(code);
        return false;  // avformat_open_input freed the context
    }
    if (!streamsWithinPixelBudget(*m_format)) {
        error = kTooLarge;
        close();
        return false;
    }
    // Probing decodes a picture of each stream: within the budget too.
    std::vector<AVDictionary*> probing(m_format->nb_streams, nullptr);
    for (auto& streamOptions : probing)
        av_dict_set_int(&streamOptions, "max_pixels", kPixelBudget, 0);
    code = avformat_find_stream_info(m_format, probing.data());
    for (auto& streamOptions : probing)
        av_dict_free(&streamOptions);
    if (code < 0) {
        error = "cannot read the film: " + describe(code);
        close();
        return false;
    }
    // The audio stream is chosen relative to the video stream found. When there is no video
    // stream, -1 is passed as the related stream.
    m_videoStream = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_audioStream =
        av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, m_videoStream, nullptr, 0);
    // Probing can fill in sizes the header left as 0, so the budget is checked again.
    if (!streamsWithinPixelBudget(*m_format)) {
        error = kTooLarge;
        close();
        return false;
    }
    if (m_videoStream < 0 || !openCodec(m_videoStream, m_video)) {
        error = "no picture the player can decode";
        close();
        return false;
    }
    if (m_audioStream >= 0 && !openCodec(m_audioStream, m_audio))
        m_audioStream = -1;  // a film with sound it cannot decode plays silent
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_frame || !m_packet) {
        error = "out of memory";
        close();
        return false;
    }
    // The duration is in AV_TIME_BASE units (microseconds), so 90,500,000 gives 90.5 s. An unknown
    // or zero duration leaves info's duration as it was reset.
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        m_info.duration = static_cast<double>(m_format->duration) / AV_TIME_BASE;
    m_info.videoWidth = m_video->width;
    m_info.videoHeight = m_video->height;
    m_info.hasSound = m_audio != nullptr;
    // Without an audio decoder, audio counts as done from the start, so next() ends as soon as
    // video is done.
    m_audioDone = m_audio == nullptr;
    return true;
}

// On any failure the context is freed and codec is left null; open() relies on this, since a null
// m_audio means no sound.
bool FfmpegDecoder::openCodec(int streamIndex, AVCodecContext*& codec) {
    const AVStream* stream = m_format->streams[streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return false;
    codec = avcodec_alloc_context3(decoder);
    if (!codec || avcodec_parameters_to_context(codec, stream->codecpar) < 0) {
        avcodec_free_context(&codec);
        return false;
    }
    // receive() reads frame timestamps in the stream's time base, and the decoder is given the
    // same base.
    codec->pkt_timebase = stream->time_base;
    // The worker is the one thread; frame threads would only add latency here.
    codec->thread_count = 1;
    // A picture larger than its container declared fails to decode before it is
    // allocated.
    codec->max_pixels = kPixelBudget;
    if (avcodec_open2(codec, decoder, nullptr) < 0) {
        avcodec_free_context(&codec);
        return false;
    }
    return true;
}

// Returns one step per call: Picture, Sound, End or Error, filling only the output that step
// names. Ready frames are drained before any read, video first.
MediaDecoderEngine::Step FfmpegDecoder::next(VideoPicture& picture, SoundChunk& sound) {
    if (!m_format)
        return Step::Error;
    for (;;) {
        if (!m_videoDone) {
            const Step step = receive(m_video, true, picture, sound);
            if (step != Step::Nothing)
                return step;
        }
        if (!m_audioDone) {
            const Step step = receive(m_audio, false, picture, sound);
            if (step != Step::Nothing)
                return step;
        }
        // After the flush (m_draining), a round in which neither decoder yields a frame means both
        // hold nothing more.
        if (m_draining || (m_videoDone && m_audioDone)) {
            // Flushed decoders gave all they had.
            m_videoDone = m_audioDone = true;
            return Step::End;
        }

        const int code = av_read_frame(m_format, m_packet);
        // A read error at the end of the input also counts as the end. Sending null puts each
        // decoder into flush mode, so its last frames come out and then EOF.
        if (code == AVERROR_EOF || (code < 0 && avio_feof(m_format->pb))) {
            avcodec_send_packet(m_video, nullptr);
            if (m_audio)
                avcodec_send_packet(m_audio, nullptr);
            m_draining = true;
            continue;
        }
        if (code < 0) {
            m_error = "cannot read the film: " + describe(code);
            return Step::Error;
        }
        // Packets of any other stream, such as subtitles or extra tracks, are only released.
        if (m_packet->stream_index == m_videoStream) {
            avcodec_send_packet(m_video, m_packet);  // a damaged packet is skipped
        } else if (m_packet->stream_index == m_audioStream) {
            avcodec_send_packet(m_audio, m_packet);
        }
        // The packet stays with the caller after sending, so it is released here before the next
        // read reuses it.
        av_packet_unref(m_packet);
    }
}

// Step::Nothing tells next() to look elsewhere: this decoder needs more input, has reached EOF, or
// produced a frame that could not be converted.
MediaDecoderEngine::Step FfmpegDecoder::receive(AVCodecContext* codec, bool isVideo,
                                                VideoPicture& picture, SoundChunk& sound) {
    const int code = avcodec_receive_frame(codec, m_frame);
    if (code == AVERROR(EAGAIN))
        return Step::Nothing;
    if (code == AVERROR_EOF) {
        (isVideo ? m_videoDone : m_audioDone) = true;
        return Step::Nothing;
    }
    if (code < 0) {
        m_error = "cannot decode the film: " + describe(code);
        return Step::Error;
    }
    const AVStream* stream = m_format->streams[isVideo ? m_videoStream : m_audioStream];
    const double timeBase = av_q2d(stream->time_base);
    // Times are counted from the stream's start. For example, stamp 93,000 with start 90,000 at a
    // 1/90000 base gives 0.0333 s. Earlier frames clamp to 0, and a frame without a timestamp gets
    // 0.
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const std::int64_t stamp = m_frame->best_effort_timestamp;
    const double time = stamp == AV_NOPTS_VALUE ? 0 : std::max(0.0, (stamp - start) * timeBase);
    bool ok = false;
    if (isVideo) {
        picture.time = time;
        picture.duration = pictureDuration(*stream, *m_frame);
        ok = scale(*m_frame, picture);
    } else {
        sound.time = time;
        ok = resample(*m_frame, sound);
    }
    // Releases the frame's buffers so the next receive on either decoder can reuse m_frame.
    av_frame_unref(m_frame);
    // A frame that fails to convert is skipped; the film goes on.
    if (!ok)
        return Step::Nothing;
    return isVideo ? Step::Picture : Step::Sound;
}

// Fits the picture, with its sample aspect ratio applied, inside the target box while keeping its
// shape. For example, 720x576 with SAR 16/15 shows 768 wide; in a 1280x720 box the fit is
// min(1280/768, 720/576) = 1.25, giving 960x720.
bool FfmpegDecoder::scale(const AVFrame& frame, VideoPicture& picture) {
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    const AVRational sar = frame.sample_aspect_ratio;
    const double shownWidth = frame.width * (sar.num > 0 && sar.den > 0 ? av_q2d(sar) : 1.0);
    // A target axis of 0 takes the picture's own shown size on that axis. With no target at all
    // the fit is 1, and only the aspect correction applies.
    int width = m_targetWidth > 0 ? m_targetWidth : static_cast<int>(std::lround(shownWidth));
    int height = m_targetHeight > 0 ? m_targetHeight : frame.height;
    const double fit = std::min(width / shownWidth, height / static_cast<double>(frame.height));
    width = std::max(1, static_cast<int>(std::lround(shownWidth * fit)));
    height = std::max(1, static_cast<int>(std::lround(frame.height * fit)));
    // Reuses the context while the source and destination stay the same, and otherwise replaces
    // it. A new target size therefore needs no explicit reset.
    m_scaler = sws_getCachedContext(m_scaler, frame.width, frame.height,
                                    static_cast<AVPixelFormat>(frame.format), width, height,
                                    kScreenFormat, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return false;
    picture.width = width;
    picture.height = height;
    // Four bytes per pixel with no row padding; resizing pixels reuses its storage from frame to
    // frame.
    picture.stride = width * 4;
    picture.pixels.resize(static_cast<std::size_t>(picture.stride) * height);
    std::uint8_t* planes[] = {picture.pixels.data()};
    const int strides[] = {picture.stride};
    // sws_scale returns the number of rows it wrote; anything short of the full height is a
    // failure.
    return sws_scale(m_scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) ==
           height;
}

// Converts a decoded audio frame to interleaved signed 16-bit samples at m_soundRate with
// m_soundChannels channels.
bool FfmpegDecoder::resample(const AVFrame& frame, SoundChunk& sound) {
    if (m_soundRate <= 0 || m_soundChannels <= 0)
        return false;  // decoded and dropped
    // The resampler is built from the first frame's layout, format and rate. Later frames reuse it
    // until setSoundFormat frees it.
    if (!m_resampler) {
        AVChannelLayout out;
        av_channel_layout_default(&out, m_soundChannels);
        const int code = swr_alloc_set_opts2(&m_resampler, &out, AV_SAMPLE_FMT_S16, m_soundRate,
                                             const_cast<AVChannelLayout*>(&frame.ch_layout),
                                             static_cast<AVSampleFormat>(frame.format),
                                             frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        if (code < 0 || swr_init(m_resampler) < 0) {
            swr_free(&m_resampler);
            return false;
        }
    }
    // An upper bound on the output, counting samples the resampler has buffered. For example, 1024
    // input samples going from 44100 Hz to 48000 Hz come to about 1115 plus the buffered ones.
    const int room = swr_get_out_samples(m_resampler, frame.nb_samples);
    if (room <= 0)
        return false;
    sound.channels = m_soundChannels;
    // The buffer holds room frames for all channels interleaved, so its length is frames times
    // channels.
    sound.samples.resize(static_cast<std::size_t>(room) * m_soundChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(sound.samples.data());
    const int made =
        swr_convert(m_resampler, &out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                    frame.nb_samples);
    // A call can produce nothing while the resampler fills its delay, and the chunk is then
    // dropped.
    if (made <= 0)
        return false;
    sound.samples.resize(static_cast<std::size_t>(made) * m_soundChannels);
    return true;
}

// C linkage and default visibility let a loader find this by name in the built library; each call
// returns a new decoder.
extern "C" __attribute__((visibility("default"))) MediaDecoderEngine* zantorMakeMediaDecoder() {
    return new FfmpegDecoder();
}
