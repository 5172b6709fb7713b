/*
 * Decides whether property-list bytes may be handed to libplist. Bytes starting with the binary
 * magic get a BinaryCheck, which validates the trailer's sizes and table bounds. It then walks the
 * object graph from the top object with an explicit stack, limiting depth and total visits and
 * rejecting any string that holds a zero character. All other bytes are scanned as XML for NUL
 * bytes and for container nesting deeper than kMaxDepth.
 */
#include "platform/foundation/PropertyListGuard.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace PropertyListGuard {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
// The trailer fills the last 32 bytes; run reads the offset size, reference size, object count,
// top object and table offset from it.
constexpr std::size_t kTrailerSize = 32;
// Shared objects are visited once per reference; this bounds the walk.
constexpr std::size_t kMaxVisits = 1 << 20;

// Big-endian unsigned integer of `size` bytes at `at`; false when out of range.
bool readUnsigned(const Bytes& bytes, std::size_t at, std::size_t size, std::uint64_t& out) {
    // At is compared before the subtraction so it cannot wrap. Example: bytes 01 02 read with size
    // 2 give 258.
    if (size == 0 || size > 8 || at > bytes.size() || bytes.size() - at < size) {
        return false;
    }
    out = 0;
    for (std::size_t i = 0; i < size; ++i) {
        out = (out << 8) | bytes[at + i];
    }
    return true;
}

class BinaryCheck {
public:
    explicit BinaryCheck(const Bytes& bytes) : m_bytes(bytes) {}

    bool run() {
        if (m_bytes.size() < kBinaryMagic.size() + kTrailerSize) {
            return false;
        }
        const std::size_t trailer = m_bytes.size() - kTrailerSize;
        m_offsetSize = m_bytes[trailer + 6];
        m_refSize = m_bytes[trailer + 7];
        std::uint64_t top = 0;
        if (!readUnsigned(m_bytes, trailer + 8, 8, m_count) ||
            !readUnsigned(m_bytes, trailer + 16, 8, top) ||
            !readUnsigned(m_bytes, trailer + 24, 8, m_table)) {
            return false;
        }
        // Bounds every later read: the offset table's m_count entries must fit before the trailer,
        // and the top object must be one of them.
        if (m_offsetSize == 0 || m_offsetSize > 8 || m_refSize == 0 || m_refSize > 8 ||
            m_count > trailer || m_table > trailer ||
            (trailer - m_table) / m_offsetSize < m_count || top >= m_count) {
            return false;
        }
        return walkFrom(top);
    }

private:
    bool offsetOf(std::uint64_t index, std::size_t& out) const {
        std::uint64_t offset = 0;
        if (index >= m_count ||
            !readUnsigned(m_bytes, m_table + index * m_offsetSize, m_offsetSize, offset)) {
            return false;
        }
        // Objects must start before the offset table, so reading an object's marker stays inside
        // the bytes.
        if (offset >= m_table) {
            return false;
        }
        out = offset;
        return true;
    }

    // The count of an object whose marker's low nibble is `info`, and where its
    // contents start.
    bool countOf(std::size_t at, std::uint64_t& count, std::size_t& contents) const {
        // Example: a low nibble of 3 gives count 3, with contents right after the marker. A nibble
        // of 0xF means the count follows as an integer object; a next byte of 0x11 gives a size of
        // 1 << 1 = 2 bytes, so the contents start at at + 4.
        const unsigned info = m_bytes[at] & 0x0F;
        if (info != 0x0F) {
            count = info;
            contents = at + 1;
            return true;
        }
        if (at + 1 >= m_table || (m_bytes[at + 1] & 0xF0) != 0x10) {
            return false;
        }
        const std::size_t size = std::size_t{1} << (m_bytes[at + 1] & 0x0F);
        contents = at + 2 + size;
        return readUnsigned(m_bytes, at + 2, size, count);
    }

    bool stringIsClean(std::size_t contents, std::uint64_t count, std::size_t unit) const {
        // Dividing instead of multiplying keeps count * unit from overflowing while checking that
        // the string ends before the offset table.
        if (contents > m_table || (m_table - contents) / unit < count) {
            return false;
        }
        const auto* begin = m_bytes.data() + contents;
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto* c = begin + i * unit;
            // A zero one-byte unit, or a two-byte unit with both bytes zero, is refused in every
            // string, not only in dictionary keys.
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) {
                return false;
            }
        }
        return true;
    }

    bool walkFrom(std::uint64_t top) {
        // An explicit stack of (object index, depth) pairs, so a deeply nested file cannot exhaust
        // this function's own stack.
        std::vector<std::pair<std::uint64_t, int>> pending{{top, 0}};
        std::size_t visits = 0;
        while (!pending.empty()) {
            const auto [index, depth] = pending.back();
            pending.pop_back();
            if (++visits > kMaxVisits || depth > kMaxDepth) {
                return false;
            }
            std::size_t at = 0;
            if (!offsetOf(index, at)) {
                return false;
            }
            const unsigned kind = m_bytes[at] >> 4;
            // Only strings and the kinds that hold references are checked; every other object is
            // left to the library.
            if (kind != 0x5 && kind != 0x6 && kind != 0xA && kind != 0xC && kind != 0xD) {
                continue;
            }
            std::uint64_t count = 0;
            std::size_t contents = 0;
            if (!countOf(at, count, contents)) {
                return false;
            }
            if (kind == 0x5 || kind == 0x6) {
                if (!stringIsClean(contents, count, kind == 0x5 ? 1 : 2)) {
                    return false;
                }
                continue;
            }
            // A 0xD object holds two references per counted entry; the others hold one.
            const std::uint64_t refs = kind == 0xD ? count * 2 : count;
            if (count > m_count || contents > m_table || (m_table - contents) / m_refSize < refs) {
                return false;
            }
            for (std::uint64_t i = 0; i < refs; ++i) {
                std::uint64_t ref = 0;
                // References are only read here; offsetOf range-checks them when they are popped.
                readUnsigned(m_bytes, contents + i * m_refSize, m_refSize, ref);
                pending.emplace_back(ref, depth + 1);
            }
        }
        return true;
    }

    const Bytes& m_bytes;
    std::size_t m_offsetSize = 0;
    std::size_t m_refSize = 0;
    std::uint64_t m_count = 0;
    std::uint64_t m_table = 0;
};

bool startsWith(const Bytes& bytes, std::size_t at, std::string_view text) {
    return bytes.size() - at >= text.size() &&
           std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// XML has no NUL at all; nesting counts the opening and closing container tags.
bool xmlIsSafe(const Bytes& bytes) {
    if (std::find(bytes.begin(), bytes.end(), 0) != bytes.end()) {
        return false;
    }
    int depth = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '<') {
            continue;
        }
        if (startsWith(bytes, at + 1, "/array") || startsWith(bytes, at + 1, "/dict")) {
            --depth;
            continue;
        }
        if (!startsWith(bytes, at + 1, "array") && !startsWith(bytes, at + 1, "dict")) {
            continue;
        }
        const auto close = std::find(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                                     static_cast<std::uint8_t>('>'));
        if (close == bytes.end()) {
            break;
        }
        // A self-closing tag such as <array/> opens nothing and is not counted. Example: 513
        // nested <dict> tags exceed the limit of 512.
        if (*(close - 1) != '/' && ++depth > kMaxDepth) {
            return false;
        }
        // Jumps to the tag's closing bracket so the rest of the tag is not rescanned.
        at = static_cast<std::size_t>(close - bytes.begin());
    }
    return true;
}

}  // namespace

bool isSafeToParse(const Bytes& bytes) {
    if (startsWith(bytes, 0, kBinaryMagic)) {
        return BinaryCheck(bytes).run();
    }
    return xmlIsSafe(bytes);
}

}  // namespace PropertyListGuard
