#include "tests/support/LargePictures.h"

#include <array>
#include <cstdint>
#include <vector>

namespace large_pictures {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> made{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(std::string& out, std::uint32_t value, int bytes = 4) {
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

std::string chunk(const std::string& type, const std::string& data) {
    std::string out;
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out += type + data;
    appendBigEndian(out, crc32(type + data));
    return out;
}

// Deflate bits, least significant first; Huffman codes go most significant first.
class BitWriter {
public:
    void bits(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            put((value >> i) & 1);
        }
    }
    void code(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            put((value >> i) & 1);
        }
    }
    std::string finish() {
        if (m_used) {
            m_out.push_back(static_cast<char>(m_byte));
        }
        return m_out;
    }

private:
    void put(std::uint32_t bit) {
        m_byte |= bit << m_used;
        if (++m_used == 8) {
            m_out.push_back(static_cast<char>(m_byte));
            m_byte = 0;
            m_used = 0;
        }
    }
    std::string m_out;
    std::uint32_t m_byte = 0;
    int m_used = 0;
};

// A zlib stream of `count` zero bytes: one literal, then copies of 258 bytes at
// distance 1, in one block of the fixed codes.
std::string zeroStream(std::uint64_t count) {
    constexpr std::uint32_t kLiteralZero = 0x30;  // 8 bits
    constexpr std::uint32_t kLength258 = 0xC5;    // symbol 285, 8 bits
    BitWriter writer;
    writer.bits(1, 1);  // last block
    writer.bits(1, 2);  // fixed codes
    std::uint64_t left = count;
    if (left > 0) {
        writer.code(kLiteralZero, 8);
        --left;
    }
    for (; left >= 258; left -= 258) {
        writer.code(kLength258, 8);
        writer.code(0, 5);  // distance 1
    }
    for (; left > 0; --left) {
        writer.code(kLiteralZero, 8);
    }
    writer.code(0, 7);  // end of block
    std::string out = "\x78\x01";
    out += writer.finish();
    const std::uint32_t a = 1;
    const auto b = static_cast<std::uint32_t>(count % 65521);
    appendBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string blackPng(int width, int height) {
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no interlace
    const std::uint64_t rowBytes = 1 + (static_cast<std::uint64_t>(width) + 7) / 8;
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", zeroStream(rowBytes * static_cast<std::uint64_t>(height))) +
           chunk("IEND", "");
}

std::string jpegHeader(int width, int height) {
    std::string out("\xFF\xD8", 2);
    // An APP0 segment first, as files have.
    out += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    out += std::string("\xFF\xC0\x00\x0B\x08", 5);
    appendBigEndian(out, static_cast<std::uint32_t>(height), 2);
    appendBigEndian(out, static_cast<std::uint32_t>(width), 2);
    out += std::string("\x01\x01\x11\x00", 4);
    return out;
}

}  // namespace large_pictures
