#include "platform/render/PictureHeader.h"

#include <algorithm>
#include <iterator>

namespace PictureHeader {

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char kIhdr[] = {'I', 'H', 'D', 'R'};
// Signature, IHDR length and type, width, height.
constexpr std::size_t kPngHeaderEnd = 24;
constexpr std::size_t kGifHeaderEnd = 10;  // "GIF87a" or "GIF89a", width, height

std::uint32_t bigEndian32(const unsigned char* data) {
    return (std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16) |
           (std::uint32_t(data[2]) << 8) | data[3];
}

std::uint32_t bigEndian16(const unsigned char* data) {
    return (std::uint32_t(data[0]) << 8) | data[1];
}

std::uint32_t littleEndian16(const unsigned char* data) {
    return (std::uint32_t(data[1]) << 8) | data[0];
}

bool startsWith(const unsigned char* data, std::size_t size, const unsigned char* prefix,
                std::size_t length) {
    return size >= length && std::equal(prefix, prefix + length, data);
}

std::optional<PixelSize> pngSize(const unsigned char* data, std::size_t size) {
    if (size < kPngHeaderEnd || !std::equal(std::begin(kIhdr), std::end(kIhdr), data + 12)) {
        return std::nullopt;
    }
    return PixelSize{bigEndian32(data + 16), bigEndian32(data + 20)};
}

std::optional<PixelSize> gifSize(const unsigned char* data, std::size_t size) {
    if (size < kGifHeaderEnd) {
        return std::nullopt;
    }
    return PixelSize{littleEndian16(data + 6), littleEndian16(data + 8)};
}

// Frame headers: SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
bool isFrameHeader(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the segments before the first scan, handing each to `visit` (its marker, where
// its length starts and that length) until it answers true; false when the bytes end,
// are damaged or reach a scan first.
template <class Visit>
bool walkJpegSegments(const unsigned char* data, std::size_t size, Visit visit) {
    std::size_t at = 2;  // after SOI
    while (at < size) {
        if (data[at] != 0xFF) {
            return false;  // segments follow each other without gaps
        }
        while (at < size && data[at] == 0xFF) {
            ++at;  // fill bytes
        }
        if (at >= size) {
            return false;
        }
        const unsigned char marker = data[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a segment
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            return false;  // a second start, the end or a scan
        }
        if (size - at < 2) {
            return false;
        }
        const std::size_t length = bigEndian16(data + at);
        if (length < 2 || size - at < length) {
            return false;
        }
        if (visit(marker, at, length)) {
            return true;
        }
        at += length;
    }
    return false;
}

// The first frame header's size; the scan's data comes after it.
std::optional<PixelSize> jpegSize(const unsigned char* data, std::size_t size) {
    std::optional<PixelSize> found;
    walkJpegSegments(data, size, [&](unsigned char marker, std::size_t at, std::size_t length) {
        if (!isFrameHeader(marker)) {
            return false;
        }
        // Length, precision, height, width.
        if (length >= 7) {
            found = PixelSize{bigEndian16(data + at + 5), bigEndian16(data + at + 3)};
        }
        return true;
    });
    return found;
}

// Sub-blocks (a length byte, then that many bytes) up to the empty one: where the
// bytes after it start, or none when they end before.
std::optional<std::size_t> skipSubBlocks(const unsigned char* data, std::size_t size,
                                         std::size_t at) {
    while (at < size) {
        const std::size_t length = data[at++];
        if (length == 0) {
            return at;
        }
        if (size - at < length) {
            return std::nullopt;
        }
        at += length;
    }
    return std::nullopt;
}

// A colour table of 2^(n+1) colours follows when the flags' high bit is set.
std::size_t colourTableBytes(unsigned char flags) {
    return (flags & 0x80) ? 3u * (2u << (flags & 0x07)) : 0;
}

}  // namespace

Kind kindOf(const unsigned char* data, std::size_t size) {
    static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
    static constexpr unsigned char kGif87[] = {'G', 'I', 'F', '8', '7', 'a'};
    static constexpr unsigned char kGif89[] = {'G', 'I', 'F', '8', '9', 'a'};
    if (startsWith(data, size, kPngSignature, sizeof kPngSignature)) {
        return Kind::Png;
    }
    if (startsWith(data, size, kJpeg, sizeof kJpeg)) {
        return Kind::Jpeg;
    }
    if (startsWith(data, size, kGif87, sizeof kGif87) ||
        startsWith(data, size, kGif89, sizeof kGif89)) {
        return Kind::Gif;
    }
    return Kind::Other;
}

std::optional<PixelSize> read(const unsigned char* data, std::size_t size) {
    switch (kindOf(data, size)) {
        case Kind::Png:
            return pngSize(data, size);
        case Kind::Jpeg:
            return jpegSize(data, size);
        case Kind::Gif:
            return gifSize(data, size);
        case Kind::Other:
            break;
    }
    return std::nullopt;
}

std::size_t jpegScans(const unsigned char* data, std::size_t size) {
    if (kindOf(data, size) != Kind::Jpeg) {
        return 0;
    }
    std::size_t scans = 0;
    std::size_t at = 2;  // after SOI
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            ++at;  // entropy-coded data of the last scan
            continue;
        }
        const unsigned char marker = data[at + 1];
        // Stuffed bytes, restart markers and fill bytes belong to the scan's data.
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) ||
            marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9) {
            break;  // the end of the picture
        }
        if (size - at < 4) {
            break;
        }
        if (marker == 0xDA) {
            ++scans;
        }
        at += 2 + bigEndian16(data + at + 2);  // the segment; a scan's data follows it
    }
    return scans;
}

std::optional<Span> jpegExif(const unsigned char* data, std::size_t size) {
    static constexpr unsigned char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (kindOf(data, size) != Kind::Jpeg) {
        return std::nullopt;
    }
    std::optional<Span> found;
    walkJpegSegments(data, size, [&](unsigned char marker, std::size_t at, std::size_t length) {
        if (marker != 0xE1 || length - 2 < sizeof kExif ||
            !std::equal(std::begin(kExif), std::end(kExif), data + at + 2)) {
            return false;
        }
        found = Span{at + 2, length - 2};
        return true;
    });
    return found;
}

std::optional<std::size_t> gifFirstFrameEnd(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kScreenEnd = 13;  // signature, screen size, flags, background, aspect
    if (kindOf(data, size) != Kind::Gif || size < kScreenEnd) {
        return std::nullopt;
    }
    std::size_t at = kScreenEnd + colourTableBytes(data[10]);
    while (at < size) {
        const unsigned char introducer = data[at++];
        if (introducer == 0x21) {  // an extension: its label, then sub-blocks
            if (at >= size) {
                return std::nullopt;
            }
            const auto next = skipSubBlocks(data, size, at + 1);
            if (!next) {
                return std::nullopt;
            }
            at = *next;
        } else if (introducer == 0x2C) {  // a frame: descriptor, colours, code size, data
            constexpr std::size_t kDescriptor = 9;
            if (size - at < kDescriptor + 1) {
                return std::nullopt;
            }
            at += kDescriptor + colourTableBytes(data[at + 8]);
            if (at >= size) {
                return std::nullopt;
            }
            return skipSubBlocks(data, size, at + 1);
        } else {
            return std::nullopt;  // the trailer or damage before any frame
        }
    }
    return std::nullopt;
}

bool withinBudget(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kPixelBudget && height <= kPixelBudget / width;
}

}  // namespace PictureHeader
