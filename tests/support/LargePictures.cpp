/*
 * Builds small PNG, JPEG, GIF, BMP, TIFF, SVG and icon files in memory whose headers declare a
 * chosen size. The PNG and TIFF writers share zeroStream, which writes all-zero pixel data through
 * BitWriter as a zlib stream of long back-references; PNG chunks also carry crc32. The JPEG
 * writers share greyJpegStart and segment, and their Huffman tables give each needed symbol a
 * one-bit code, so a whole block costs one or two bits. The GIF, BMP, SVG and icon writers lay out
 * their bytes directly with the endian helpers.
 */
#include "tests/support/LargePictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace large_pictures {

namespace {

std::uint32_t crc32(const std::string& bytes) {
    // The table is built once, on the first call. Starting from all ones and inverting at the end
    // gives the CRC-32 that PNG chunks carry.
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

void appendLittleEndian(std::string& out, std::uint32_t value, int bytes = 4) {
    for (int shift = 0; shift < bytes * 8; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// A JPEG segment: marker, length, data.
std::string segment(unsigned char marker, const std::string& data) {
    std::string out("\xFF", 1);
    out.push_back(static_cast<char>(marker));
    // The length counts its own two bytes and the data but not the marker, and only its low 16
    // bits are written.
    appendBigEndian(out, static_cast<std::uint32_t>(data.size() + 2), 2);
    return out + data;
}

// A Huffman table of one code, "0", for the symbol 0.
std::string singleCodeTable(unsigned char classAndId) {
    // After the class and id byte come 16 counts of codes by length, then the symbols. The one
    // length-1 code is canonically 0.
    std::string data(1, static_cast<char>(classAndId));
    data.push_back(1);  // one code of length 1
    data += std::string(15, '\0');
    data.push_back(0);
    return data;
}

// A TIFF directory entry of one value.
void tiffEntry(std::string& out, std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
    constexpr std::uint16_t kShort = 3;
    // Each entry is 12 bytes: tag, type, a count of 1 and a four-byte value field. A short fills
    // the first two bytes of that field and is followed by two zeros.
    appendLittleEndian(out, tag, 2);
    appendLittleEndian(out, type, 2);
    appendLittleEndian(out, 1);
    appendLittleEndian(out, value, type == kShort ? 2 : 4);
    if (type == kShort) {
        appendLittleEndian(out, 0, 2);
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
    // bits writes the lowest bit first, as deflate reads header fields; code writes the highest
    // first, as it reads Huffman codes.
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
    // A copy needs a byte behind it, so one literal zero comes first. A count of 0 writes only the
    // block end.
    if (left > 0) {
        writer.code(kLiteralZero, 8);
        --left;
    }
    // Each copy costs 13 bits for 258 bytes; a count of 600 gives one literal, two copies and 83
    // literals.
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
    // For count zero bytes, Adler-32's first sum stays 1 and its second gains 1 per byte, so the
    // second is count mod 65521; 10 bytes give 0x000A0001.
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
    // A row is a zero filter byte and the width's bits rounded up to bytes: 16000 pixels make 2001
    // bytes a row and 32,016,000 bytes in all.
    const std::uint64_t rowBytes = 1 + (static_cast<std::uint64_t>(width) + 7) / 8;
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", zeroStream(rowBytes * static_cast<std::uint64_t>(height))) +
           chunk("IEND", "");
}

std::string jpegHeader(int width, int height) {
    std::string out("\xFF\xD8", 2);
    // An APP0 segment first, as files have.
    out += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // The frame header stores height before width, each in 16 bits, then one component.
    out += std::string("\xFF\xC0\x00\x0B\x08", 5);
    appendBigEndian(out, static_cast<std::uint32_t>(height), 2);
    appendBigEndian(out, static_cast<std::uint32_t>(width), 2);
    out += std::string("\x01\x01\x11\x00", 4);
    return out;
}

// The start of a grey JPEG of this size up to its DC table: its quantisation table
// of ones and its frame header of this marker (baseline or progressive).
std::string greyJpegStart(unsigned char frameMarker, int width, int height) {
    std::string out("\xFF\xD8", 2);
    out += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    std::string frame(1, '\x08');
    appendBigEndian(frame, static_cast<std::uint32_t>(height), 2);
    appendBigEndian(frame, static_cast<std::uint32_t>(width), 2);
    frame += std::string("\x01\x01\x11\x00", 4);
    out += segment(frameMarker, frame);
    return out + segment(0xC4, singleCodeTable(0x00));
}

std::string blackJpeg(int width, int height) {
    std::string out = greyJpegStart(0xC0, width, height);
    out += segment(0xC4, singleCodeTable(0x10));
    out += segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    // Each block: DC difference 0, then end of block, one bit each.
    const std::uint64_t blocks = ((static_cast<std::uint64_t>(width) + 7) / 8) *
                                 ((static_cast<std::uint64_t>(height) + 7) / 8);
    out += std::string((blocks * 2 + 7) / 8, '\0');
    return out + std::string("\xFF\xD9", 2);
}

std::string progressiveJpeg(int width, int height, int scans) {
    std::string out = greyJpegStart(0xC2, width, height);
    // AC codes: end-of-band runs of 2^r to 2^(r+1)-1 blocks, r from 14 (code "0",
    // one bit) down to 0 (fourteen ones and a zero), r more bits telling the run.
    std::string acTable(1, '\x10');
    // Having one code of each length from 1 to 15 makes the length-k code k - 1 ones and a zero,
    // and r << 4 pairs length 1 with r = 14.
    acTable += std::string(15, '\x01') + std::string(1, '\0');
    for (int r = 14; r >= 0; --r) {
        acTable.push_back(static_cast<char>(r << 4));
    }
    out += segment(0xC4, acTable);
    const std::uint64_t blocks = ((static_cast<std::uint64_t>(width) + 7) / 8) *
                                 ((static_cast<std::uint64_t>(height) + 7) / 8);
    // The DC scan: a difference of 0 each block, one bit each.
    out += segment(0xDA, std::string("\x01\x01\x00\x00\x00\x00", 6));
    out += std::string((blocks + 7) / 8, '\0');
    for (int scan = 1; scan < scans; ++scan) {
        out += segment(0xDA, std::string("\x01\x01\x00\x01\x3F\x00", 6));
        std::vector<bool> bits;
        const auto code = [&bits](std::uint32_t value, int count) {
            for (int i = count - 1; i >= 0; --i) {
                bits.push_back(((value >> i) & 1) != 0);
            }
        };
        for (std::uint64_t left = blocks; left > 0;) {
            // Runs are capped at 2^15 - 1 because r stops at 14. For 4096 x 4096, 262,144 blocks
            // take eight runs of 32767 at 15 bits each and a run of 8 (r = 3: eleven ones, a zero,
            // 3 bits), 135 bits in all, or 17 bytes.
            const auto run = static_cast<std::uint32_t>(std::min<std::uint64_t>(left, 32767));
            int r = 0;
            while ((run >> (r + 1)) != 0) {
                ++r;
            }
            code((1u << (14 - r)) - 1, 14 - r);  // 14 - r ones
            code(0, 1);
            code(run - (1u << r), r);
            left -= run;
        }
        while (bits.size() % 8 != 0) {
            bits.push_back(true);  // ones fill the last byte
        }
        for (std::size_t at = 0; at < bits.size(); at += 8) {
            unsigned char byte = 0;
            for (int i = 0; i < 8; ++i) {
                byte = static_cast<unsigned char>((byte << 1) | (bits[at + i] ? 1 : 0));
            }
            out.push_back(static_cast<char>(byte));
            // Following each 0xFF data byte with 0x00 keeps it from being read as a marker.
            if (byte == 0xFF) {
                out.push_back('\0');  // stuffed
            }
        }
    }
    return out + std::string("\xFF\xD9", 2);
}

std::string onePixelFramesGif(int width, int height, int frames) {
    std::string out = "GIF89a";
    appendLittleEndian(out, static_cast<std::uint32_t>(width), 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(height), 2);
    out += std::string("\x80\x00\x00", 3);              // two colours, no background
    out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);  // black, white
    for (int i = 0; i < frames; ++i) {
        // Each frame takes 8 bytes here, a 9-byte descriptor and 6 bytes of packed field, code
        // size, one two-byte sub-block and terminator: 23 bytes.
        out += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);  // no delay
        out += ",";
        // Frames walk the screen row by row; with width 3, frame 4 is at (1, 1). Width and height
        // must be nonzero when frames is positive.
        appendLittleEndian(out, static_cast<std::uint32_t>(i % width), 2);
        appendLittleEndian(out, static_cast<std::uint32_t>((i / width) % height), 2);
        appendLittleEndian(out, 1, 2);
        appendLittleEndian(out, 1, 2);
        // Codes of 3 bits: clear, white, end.
        out += std::string("\x00\x02\x02\x4C\x01\x00", 6);
    }
    return out + ";";
}

std::string emptyGif(int width, int height) {
    std::string out = "GIF89a";
    appendLittleEndian(out, static_cast<std::uint32_t>(width), 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(height), 2);
    out += std::string("\x80\x00\x00", 3);              // two colours, no background
    out += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);  // black, white
    out += ",";
    // Four zero bytes set the frame's left and top, so the frame covers the screen.
    appendLittleEndian(out, 0);
    appendLittleEndian(out, static_cast<std::uint32_t>(width), 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(height), 2);
    // No own colours; codes of 3 bits: clear, end.
    out += std::string("\x00\x02\x01\x2C\x00", 5);
    return out + ";";
}

std::string rle8Bmp(int width, int height) {
    constexpr std::uint32_t kHeaders = 14 + 40;
    constexpr std::uint32_t kColours = 2;
    const std::string data("\x00\x01", 2);  // end of the picture
    std::string out = "BM";
    // The 14 + 40 header bytes, 8 palette bytes and 2 data bytes make 64; the data starts at 62.
    appendLittleEndian(out, kHeaders + kColours * 4 + static_cast<std::uint32_t>(data.size()));
    appendLittleEndian(out, 0);
    appendLittleEndian(out, kHeaders + kColours * 4);
    appendLittleEndian(out, 40);
    appendLittleEndian(out, static_cast<std::uint32_t>(width));
    appendLittleEndian(out, static_cast<std::uint32_t>(height));
    appendLittleEndian(out, 1, 2);  // planes
    appendLittleEndian(out, 8, 2);  // bits a pixel
    appendLittleEndian(out, 1);     // run-length coded, 8 bits
    appendLittleEndian(out, static_cast<std::uint32_t>(data.size()));
    appendLittleEndian(out, 2835);
    appendLittleEndian(out, 2835);
    appendLittleEndian(out, kColours);
    appendLittleEndian(out, 0);
    out += std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x00", 8);
    return out + data;
}

std::string deflatedTiff(int width, int height) {
    constexpr std::uint16_t kShort = 3;
    constexpr std::uint16_t kLong = 4;
    constexpr std::uint32_t kEntries = 9;
    // 8 + 2 + 9 x 12 + 4 = 122, so the strip follows the directory. Unlike PNG, a row here has no
    // filter byte.
    constexpr std::uint32_t kDataAt = 8 + 2 + kEntries * 12 + 4;
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) + 7) / 8;
    const std::string strip = zeroStream(rowBytes * static_cast<std::uint64_t>(height));
    std::string out("II*\0", 4);
    appendLittleEndian(out, 8);
    appendLittleEndian(out, kEntries, 2);
    tiffEntry(out, 256, kLong, static_cast<std::uint32_t>(width));
    tiffEntry(out, 257, kLong, static_cast<std::uint32_t>(height));
    tiffEntry(out, 258, kShort, 1);  // bits a sample
    tiffEntry(out, 259, kShort, 8);  // deflate
    tiffEntry(out, 262, kShort, 1);  // zero is black
    tiffEntry(out, 273, kLong, kDataAt);
    tiffEntry(out, 277, kShort, 1);  // samples a pixel
    tiffEntry(out, 278, kLong, static_cast<std::uint32_t>(height));
    tiffEntry(out, 279, kLong, static_cast<std::uint32_t>(strip.size()));
    appendLittleEndian(out, 0);  // no next directory
    return out + strip;
}

std::string filledSvg(int width, int height) {
    // The rect sets no fill, and SVG fills black by default.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) +
           "\"><rect width=\"100%\" height=\"100%\"/></svg>";
}

std::string icnsHolding(const std::string& png) {
    std::string icon = "ic09";
    // Both lengths include their 8-byte headers: a 1000-byte PNG gives an icon length of 1008 and
    // a file length of 1016.
    appendBigEndian(icon, static_cast<std::uint32_t>(8 + png.size()));
    icon += png;
    std::string out = "icns";
    appendBigEndian(out, static_cast<std::uint32_t>(8 + icon.size()));
    return out + icon;
}

}  // namespace large_pictures
