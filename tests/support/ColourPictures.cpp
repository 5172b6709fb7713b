/*
 * Builds picture files in memory for tests, with a red left half and a blue right half. The PNG
 * and baseline JPEG come from a two-colour Image surface. The progressive JPEG comes from
 * encoded_pictures, with a row callback. Extra APP1 segments (EXIF orientation, padded XMP) are
 * spliced in right after the JPEG's first two bytes. The GIF is written byte by byte, with
 * GifCodes packing 3-bit LZW codes.
 */
#include "tests/support/ColourPictures.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/render/Image.h"
#include "tests/platform/ui/TwoColourPicture.h"
#include "tests/support/EncodedPictures.h"

namespace colour_pictures {

namespace {

Image redBlueImage(int width, int height) {
    return Image(twoColourSurface(width, height), 1, "");
}

void appendBigEndian16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void appendLittleEndian16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// An APP1 segment holding EXIF data of one entry: the orientation.
std::string exifOrientation(int orientation) {
    // The TIFF part: 8-byte header, 2-byte entry count, one 12-byte entry and a 4-byte
    // next-directory offset make 26 bytes.
    std::string tiff("MM\x00\x2A\x00\x00\x00\x08", 8);  // big-endian, first directory at 8
    appendBigEndian16(tiff, 1);                         // one entry
    appendBigEndian16(tiff, 0x0112);                    // orientation
    appendBigEndian16(tiff, 3);                         // SHORT
    tiff += std::string("\x00\x00\x00\x01", 4);         // one value
    appendBigEndian16(tiff, static_cast<std::uint32_t>(orientation));
    tiff += std::string(2, '\0');  // the value's padding
    tiff += std::string(4, '\0');  // no next directory
    const std::string data = std::string("Exif\0\0", 6) + tiff;
    std::string segment("\xFF\xE1", 2);
    // The length counts its own two bytes: 6 bytes of "Exif\0\0" plus 26 of TIFF give 32 data
    // bytes, so the field is 34.
    appendBigEndian16(segment, static_cast<std::uint32_t>(data.size() + 2));
    return segment + data;
}

// APP1 segments of XMP, each as large as a segment may be, of this many bytes in all.
std::string xmpSegments(std::size_t bytes) {
    static const std::string kXmpName("http://ns.adobe.com/xap/1.0/\0", 29);
    // Each data part fills to 65533 bytes, so the length field is 65535 and the whole segment is
    // 65537 bytes.
    constexpr std::size_t kMostData = 0xFFFF - 2;
    std::string out;
    // Whole segments only, rounded up. A request of 0 adds none, 1 adds one, and 100000 adds two
    // (131074 bytes).
    while (out.size() < bytes) {
        const std::string data = kXmpName + std::string(kMostData - kXmpName.size(), ' ');
        std::string segment("\xFF\xE1", 2);
        appendBigEndian16(segment, static_cast<std::uint32_t>(data.size() + 2));
        out += segment + data;
    }
    return out;
}

// LZW codes of a fixed width, least significant bit first, in sub-blocks.
class GifCodes {
public:
    void code(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) {
            // Bits go in least significant first, and a byte is emitted every eighth bit.
            m_byte |= ((value >> i) & 1) << m_used;
            if (++m_used == 8) {
                m_bytes.push_back(static_cast<char>(m_byte));
                m_byte = 0;
                m_used = 0;
            }
        }
    }
    std::string subBlocks() {
        // A partly filled last byte is kept, with its high bits zero.
        if (m_used)
            m_bytes.push_back(static_cast<char>(m_byte));
        std::string out;
        // Pieces of at most 255 bytes, each prefixed by its length; a zero-length block ends the
        // data.
        for (std::size_t at = 0; at < m_bytes.size(); at += 255) {
            const std::string piece = m_bytes.substr(at, 255);
            out.push_back(static_cast<char>(piece.size()));
            out += piece;
        }
        return out + std::string(1, '\0');
    }

private:
    std::string m_bytes;
    std::uint32_t m_byte = 0;
    int m_used = 0;
};

}  // namespace

std::string redBluePng(int width, int height) {
    const Bytes bytes = redBlueImage(width, height).pngBytes();
    return std::string(bytes.begin(), bytes.end());
}

std::string redBlueJpeg(int width, int height, int orientation) {
    const Bytes bytes = redBlueImage(width, height).jpegBytes(1.0);
    const std::string jpeg(bytes.begin(), bytes.end());
    // Orientation 1 leaves the encoder's output untouched; any other value gets an EXIF segment.
    if (orientation == 1)
        return jpeg;
    return jpeg.substr(0, 2) + exifOrientation(orientation) + jpeg.substr(2);
}

std::string redBlueProgressiveJpeg(int width, int height, int orientation, std::size_t xmpBytes) {
    const std::string jpeg = encoded_pictures::jpeg(
        width, height, encoded_pictures::JpegLayout::Progressive444, 95,
        [width](int, int components, std::vector<unsigned char>& row) {
            for (int x = 0; x < width; ++x) {
                const bool red = x < width / 2;
                const std::size_t at = static_cast<std::size_t>(x * components);
                row[at] = red ? 255 : 0;
                row[at + 1] = 0;
                row[at + 2] = red ? 0 : 255;
            }
        });
    // XMP first, then EXIF, both before the encoder's own segments; an xmpBytes of 0 adds no XMP.
    return jpeg.substr(0, 2) + xmpSegments(xmpBytes) +
           (orientation == 1 ? "" : exifOrientation(orientation)) + jpeg.substr(2);
}

std::string redBlueGif(int width, int height, int screenWidth, int screenHeight) {
    std::string out = "GIF89a";
    // A screen size of 0 falls back to the image size.
    appendLittleEndian16(out, static_cast<std::uint32_t>(screenWidth ? screenWidth : width));
    appendLittleEndian16(out, static_cast<std::uint32_t>(screenHeight ? screenHeight : height));
    out += std::string("\x80\x00\x00", 3);              // two colours, no background
    out += std::string("\xFF\x00\x00\x00\x00\xFF", 6);  // red, blue
    out += ",";
    out += std::string(4, '\0');
    appendLittleEndian16(out, static_cast<std::uint32_t>(width));
    appendLittleEndian16(out, static_cast<std::uint32_t>(height));
    out.push_back('\0');  // no own colours, not interlaced
    // Codes of 3 bits: a clear code before every two pixels keeps them that wide.
    constexpr std::uint32_t kClear = 4;
    constexpr std::uint32_t kEnd = 5;
    GifCodes codes;
    // Example: width 3, height 1 gives codes 4,0,1,4,1 and then 5. That is 18 bits, or three
    // bytes.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((y * width + x) % 2 == 0)
                codes.code(kClear, 3);
            codes.code(x < width / 2 ? 0 : 1, 3);
        }
    }
    codes.code(kEnd, 3);
    // With a minimum code size of 2, the clear code is 4 and the end code is 5, matching kClear
    // and kEnd.
    out.push_back('\x02');  // the smallest code size
    out += codes.subBlocks();
    // The trailer byte ends the file.
    return out + ";";
}

}  // namespace colour_pictures
