// Writes the sample film the sample service serves: three seconds of a moving test
// picture with a 440 Hz tone, MPEG-4 video and AAC sound in an MP4 whose index
// comes first, so that it plays while it downloads.
//   zantor-make-sample-film resources/samples/films/sample-film.mp4
//
// The left third of every picture is one solid colour per second (red, green,
// blue), so that a check can tell from one pixel which second is showing.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFps = 25;
constexpr int kSeconds = 3;
constexpr int kSampleRate = 44100;
constexpr double kToneHz = 440;

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kSecondColours[] = {{220, 30, 30}, {30, 200, 40}, {30, 60, 220}};

// RGB24 picture of frame n.
void drawPicture(std::vector<std::uint8_t>& rgb, int n) {
    const Rgb band = kSecondColours[(n / kFps) % 3];
    const int boxX = (n * 6) % (kWidth - 40 - kWidth / 3) + kWidth / 3;
    const int boxY = 70;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            Rgb c;
            if (x < kWidth / 3) {
                c = band;
            } else if (x >= boxX && x < boxX + 40 && y >= boxY && y < boxY + 40) {
                c = {250, 250, 250};
            } else {
                const auto grey = static_cast<std::uint8_t>(40 + (x + n * 4) % 160);
                c = {grey, grey, static_cast<std::uint8_t>(grey / 2 + 60)};
            }
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
}

bool fail(const char* what, int code = 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0)
        av_strerror(code, text, sizeof text);
    std::fprintf(stderr, "make-sample-film: %s %s\n", what, text);
    return false;
}

struct Stream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

bool openEncoder(AVFormatContext* out, Stream& s, AVCodecID id, bool video) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec)
        return fail("no encoder");
    s.stream = avformat_new_stream(out, nullptr);
    s.codec = avcodec_alloc_context3(codec);
    if (!s.stream || !s.codec)
        return fail("out of memory");
    if (video) {
        s.codec->width = kWidth;
        s.codec->height = kHeight;
        s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
        s.codec->time_base = {1, kFps};
        s.codec->framerate = {kFps, 1};
        s.codec->gop_size = kFps;
        s.codec->bit_rate = 300000;
    } else {
        s.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        s.codec->sample_rate = kSampleRate;
        av_channel_layout_default(&s.codec->ch_layout, 1);
        s.codec->bit_rate = 48000;
        s.codec->time_base = {1, kSampleRate};
    }
    if (out->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int code = avcodec_open2(s.codec, codec, nullptr); code < 0)
        return fail("cannot open the encoder", code);
    s.stream->time_base = s.codec->time_base;
    return avcodec_parameters_from_context(s.stream->codecpar, s.codec) >= 0;
}

// Sends a frame (or the end, for null) and writes what the encoder gives back.
bool encode(AVFormatContext* out, Stream& s, AVFrame* frame) {
    if (const int code = avcodec_send_frame(s.codec, frame); code < 0)
        return fail("cannot encode", code);
    AVPacket* packet = av_packet_alloc();
    bool ok = true;
    for (;;) {
        const int code = avcodec_receive_packet(s.codec, packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            break;
        if (code < 0) {
            ok = fail("cannot encode", code);
            break;
        }
        av_packet_rescale_ts(packet, s.codec->time_base, s.stream->time_base);
        packet->stream_index = s.stream->index;
        if (const int written = av_interleaved_write_frame(out, packet); written < 0) {
            ok = fail("cannot write", written);
            break;
        }
    }
    av_packet_free(&packet);
    return ok;
}

bool writeFilm(const std::string& path) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0 || !out)
        return fail("cannot make the container");
    Stream video;
    Stream audio;
    bool ok = openEncoder(out, video, AV_CODEC_ID_MPEG4, true) &&
              openEncoder(out, audio, AV_CODEC_ID_AAC, false);
    if (ok && avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        ok = fail("cannot create", 0);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    if (ok)
        ok = avformat_write_header(out, &options) >= 0 || fail("cannot write the header");
    av_dict_free(&options);

    AVFrame* picture = av_frame_alloc();
    AVFrame* sound = av_frame_alloc();
    SwsContext* toYuv = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight,
                                       AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = kWidth;
    picture->height = kHeight;
    ok = ok && toYuv && av_frame_get_buffer(picture, 0) >= 0;
    const int samplesPerFrame = audio.codec ? audio.codec->frame_size : 0;
    sound->format = AV_SAMPLE_FMT_FLTP;
    sound->sample_rate = kSampleRate;
    sound->nb_samples = samplesPerFrame;
    av_channel_layout_default(&sound->ch_layout, 1);
    ok = ok && av_frame_get_buffer(sound, 0) >= 0;

    const int frames = kFps * kSeconds;
    const std::int64_t totalSamples = static_cast<std::int64_t>(kSampleRate) * kSeconds;
    std::int64_t samplesDone = 0;
    for (int n = 0; ok && n < frames; ++n) {
        drawPicture(rgb, n);
        ok = av_frame_make_writable(picture) >= 0;
        const std::uint8_t* source[] = {rgb.data()};
        const int sourceStride[] = {kWidth * 3};
        sws_scale(toYuv, source, sourceStride, 0, kHeight, picture->data, picture->linesize);
        picture->pts = n;
        ok = ok && encode(out, video, picture);
        // Sound up to the end of this picture, in whole encoder frames.
        const std::int64_t soundEnd = totalSamples * (n + 1) / frames;
        while (ok && samplesDone < soundEnd) {
            ok = av_frame_make_writable(sound) >= 0;
            auto* samples = reinterpret_cast<float*>(sound->data[0]);
            for (int i = 0; i < samplesPerFrame; ++i) {
                const double t = static_cast<double>(samplesDone + i) / kSampleRate;
                samples[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * kToneHz * t));
            }
            sound->pts = samplesDone;
            samplesDone += samplesPerFrame;
            ok = ok && encode(out, audio, sound);
        }
    }
    ok = ok && encode(out, video, nullptr) && encode(out, audio, nullptr);
    ok = ok && (av_write_trailer(out) >= 0 || fail("cannot finish the file"));

    sws_freeContext(toYuv);
    av_frame_free(&picture);
    av_frame_free(&sound);
    avcodec_free_context(&video.codec);
    avcodec_free_context(&audio.codec);
    if (out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zantor-make-sample-film OUTPUT.mp4\n");
        return 2;
    }
    return writeFilm(argv[1]) ? 0 : 1;
}
