/*
 * Reads, writes and converts AMR-NB voice files and 8 kHz 16-bit mono PCM. inspect walks the frame
 * headers after the "#!AMR\n" magic to count the frames and the duration. decode calls inspect
 * first, so the decoder only sees well-formed input. encode always uses the 12.2 kbit/s mode.
 * readWav and wavBytes read and write the matching plain WAV layout, with little-endian helpers
 * for its header fields.
 */
#include "platform/chat/AmrAudio.h"

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace AmrAudio {
namespace {

constexpr const char kMagic[] = "#!AMR\n";
// Six bytes: sizeof counts the string's closing zero, which the file does not contain.
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
// Frame bytes after the header byte, by frame type; -1: not allowed in a file.
constexpr int kFrameBytes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, -1, -1, -1, -1, -1, -1, 0};

// Assembles four bytes starting at at, lowest byte first; the caller must ensure at + 4 is within
// the buffer.
std::uint32_t readLe32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t readLe16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Writes the lowest bytes of value first, e.g. 16 with bytes 4 gives 10 00 00 00 in hex.
void appendLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

std::optional<Info> inspect(const std::string& bytes) {
    // A file holding only the magic, with no frames, counts as damaged, as does one with the wrong
    // magic.
    if (bytes.size() <= kMagicSize || bytes.compare(0, kMagicSize, kMagic) != 0) {
        return std::nullopt;
    }
    Info info;
    std::size_t at = kMagicSize;
    while (at < bytes.size()) {
        auto header = static_cast<unsigned char>(bytes[at]);
        // Bits 3 to 6 of the header byte give the frame type, which indexes the table.
        int size = kFrameBytes[(header >> 3) & 0x0f];
        // Rejects a type not allowed in files, any set bit under mask 0x83 (bit 7 and the two
        // lowest bits), or a frame that runs past the end of the data.
        if (size < 0 || (header & 0x83) != 0 ||
            at + 1 + static_cast<std::size_t>(size) > bytes.size()) {
            return std::nullopt;
        }
        at += 1 + static_cast<std::size_t>(size);
        ++info.frames;
    }
    // Rounds up to whole seconds: 50 frames gives (50 + 49) / 50 = 1, and 51 frames gives 2.
    info.durationSeconds = std::max(1, (info.frames + kFramesPerSecond - 1) / kFramesPerSecond);
    return info;
}

std::optional<std::string> encode(const std::vector<std::int16_t>& pcm) {
    if (pcm.empty()) {
        return std::nullopt;
    }
    void* state = Encoder_Interface_init(0);
    if (!state) {
        return std::nullopt;
    }
    std::string out(kMagic, kMagicSize);
    short frame[kFrameSamples];
    unsigned char encoded[64];
    // 400 samples give frames starting at 0, 160 and 320; the last holds 80 samples and 80 zeros,
    // so the output is 3 frames after the magic.
    for (std::size_t start = 0; start < pcm.size(); start += kFrameSamples) {
        std::size_t count = std::min<std::size_t>(kFrameSamples, pcm.size() - start);
        std::memset(frame, 0, sizeof frame);
        std::memcpy(frame, pcm.data() + start, count * sizeof(short));
        // MR122 is frame type 7, whose table entry is 31, so each frame should take 32 bytes with
        // its header, well inside the 64-byte buffer.
        int size = Encoder_Interface_Encode(state, MR122, frame, encoded, 0);
        // A failed frame frees the encoder state before returning, so nothing leaks.
        if (size <= 0) {
            Encoder_Interface_exit(state);
            return std::nullopt;
        }
        out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(size));
    }
    Encoder_Interface_exit(state);
    return out;
}

std::optional<std::vector<std::int16_t>> decode(const std::string& bytes) {
    if (!inspect(bytes)) {
        return std::nullopt;
    }
    void* state = Decoder_Interface_init();
    if (!state) {
        return std::nullopt;
    }
    std::vector<std::int16_t> pcm;
    short frame[kFrameSamples];
    std::size_t at = kMagicSize;
    while (at < bytes.size()) {
        // inspect has already checked every frame, so this size is never -1 here.
        int size = kFrameBytes[(static_cast<unsigned char>(bytes[at]) >> 3) & 0x0f];
        Decoder_Interface_Decode(state, reinterpret_cast<const unsigned char*>(bytes.data() + at),
                                 frame, 0);
        // Each frame, the no-data type included, adds a full 160 samples to the output.
        pcm.insert(pcm.end(), frame, frame + kFrameSamples);
        at += 1 + static_cast<std::size_t>(size);
    }
    Decoder_Interface_exit(state);
    return pcm;
}

std::optional<std::vector<std::int16_t>> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or unreadable file reads as empty and fails this check.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    bool formatOk = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        std::size_t size = readLe32(b, at + 4);
        std::size_t body = at + 8;
        // Compares against the bytes remaining rather than adding body + size, so a huge size
        // cannot wrap around.
        if (size > b.size() - body) {
            return std::nullopt;
        }
        if (id == "fmt " && size >= 16) {
            // Needs PCM format 1, one channel, 8000 Hz and 16 bits per sample; any other fmt chunk
            // sets formatOk false.
            formatOk = readLe16(b, body) == 1 && readLe16(b, body + 2) == 1 &&
                       readLe32(b, body + 4) == kSampleRate && readLe16(b, body + 14) == 16;
        } else if (id == "data") {
            // A data chunk that comes before an accepted fmt chunk ends the read with nothing.
            if (!formatOk) {
                return std::nullopt;
            }
            // An odd byte count drops its last byte: 321 bytes give 160 samples.
            std::vector<std::int16_t> pcm(size / 2);
            std::memcpy(pcm.data(), b.data() + body, pcm.size() * 2);
            return pcm;
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::string wavBytes(const std::vector<std::int16_t>& pcm) {
    std::string out = "RIFF";
    auto dataSize = static_cast<std::uint32_t>(pcm.size() * 2);
    // The RIFF size counts "WAVE", the 24-byte fmt chunk and the 8-byte data header: 160 samples
    // give 320 data bytes and 36 + 320 = 356.
    appendLe(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    appendLe(out, 16, 4);
    appendLe(out, 1, 2);
    appendLe(out, 1, 2);
    appendLe(out, kSampleRate, 4);
    // Byte rate is 8000 samples times 2 bytes, 16000 per second; block align is 2.
    appendLe(out, kSampleRate * 2, 4);
    appendLe(out, 2, 2);
    appendLe(out, 16, 2);
    out += "data";
    appendLe(out, dataSize, 4);
    out.append(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
    return out;
}

}  // namespace AmrAudio
