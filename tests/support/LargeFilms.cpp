/*
 * Writes a motion-JPEG AVI in memory as nested RIFF chunks. A header list holds the main header
 * and one video stream's header and format. A movi list holds one chunk per frame, each a copy of
 * the same JPEG, and an idx1 index points at those chunks. Every size field comes from the
 * declared width and height, not from the JPEG itself.
 */
#include "tests/support/LargeFilms.h"

#include <cstdint>
#include <vector>

namespace large_films {

namespace {

// Writes the low bytes, least significant first; with bytes 2 only the low 16 bits remain.
void appendLittleEndian(std::string& out, std::uint32_t value, int bytes = 4) {
    for (int shift = 0; shift < bytes * 8; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A RIFF chunk: its code, its size, its data padded to an even length.
std::string chunk(const std::string& code, const std::string& data) {
    // The size field holds the unpadded length, and the pad byte is uncounted: 5 data bytes give
    // size 5 and a 14-byte chunk.
    std::string out = code;
    appendLittleEndian(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    if (data.size() % 2)
        out.push_back('\0');
    return out;
}

std::string list(const std::string& type, const std::string& data) {
    return chunk("LIST", type + data);
}

}  // namespace

std::string mjpegAvi(int declaredWidth, int declaredHeight, const std::string& jpeg, int frames) {
    const auto width = static_cast<std::uint32_t>(declaredWidth);
    const auto height = static_cast<std::uint32_t>(declaredHeight);
    const auto count = static_cast<std::uint32_t>(frames);
    const auto frameBytes = static_cast<std::uint32_t>(jpeg.size());

    std::string mainHeader;
    for (std::uint32_t value : {40000u, 0u, 0u, 0x10u /* has an index */, count, 0u, 1u, frameBytes,
                                width, height, 0u, 0u, 0u, 0u})
        appendLittleEndian(mainHeader, value);

    std::string streamHeader = "vidsMJPG";
    for (std::uint32_t value : {0u, 0u, 0u, 1u, 25u, 0u, count, frameBytes, 0xFFFFFFFFu, 0u})
        appendLittleEndian(streamHeader, value);
    appendLittleEndian(streamHeader, 0, 2);
    appendLittleEndian(streamHeader, 0, 2);
    // These two-byte fields keep the low 16 bits, so a width of 70000 writes 4464 here and 70000
    // elsewhere.
    appendLittleEndian(streamHeader, width & 0xFFFF, 2);
    appendLittleEndian(streamHeader, height & 0xFFFF, 2);

    std::string format;
    appendLittleEndian(format, 40);
    appendLittleEndian(format, width);
    appendLittleEndian(format, height);
    appendLittleEndian(format, 1, 2);
    appendLittleEndian(format, 24, 2);
    format += "MJPG";
    for (std::uint32_t value : {0u, 0u, 0u, 0u, 0u})
        appendLittleEndian(format, value);

    const std::string headers =
        list("hdrl", chunk("avih", mainHeader) +
                         list("strl", chunk("strh", streamHeader) + chunk("strf", format)));

    std::string movie;
    std::string index;
    for (int i = 0; i < frames; ++i) {
        // Offsets count from the "movi" code.
        const auto offset = static_cast<std::uint32_t>(4 + movie.size());
        movie += chunk("00dc", jpeg);
        index += "00dc";
        appendLittleEndian(index, 0x10);  // a key frame
        appendLittleEndian(index, offset);
        appendLittleEndian(index, frameBytes);
    }
    const std::string body = "AVI " + headers + list("movi", movie) + chunk("idx1", index);
    return chunk("RIFF", body);
}

}  // namespace large_films
