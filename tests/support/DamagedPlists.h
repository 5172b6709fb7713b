#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Property-list files as damage or a hostile hand leaves them.
namespace DamagedPlists {

// `value` big-endian in `bytes` bytes.
inline std::string bigEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// An object reference as binary() writes them.
inline std::string ref(std::uint64_t index) {
    return bigEndian(index, 4);
}

// A binary property list of these objects, object 0 the root, with four-byte
// offsets and references.
inline std::string binary(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<std::size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const std::size_t table = out.size();
    for (const std::size_t offset : offsets) {
        out += bigEndian(offset, 4);
    }
    out += std::string(6, '\0');
    out += '\x04';  // offset size
    out += '\x04';  // reference size
    return out + bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(table, 8);
}

// A one-entry dictionary whose key is this string object.
inline std::string dictionaryWithKey(const std::string& keyObject) {
    return binary({"\xD1" + ref(1) + ref(2), keyObject, "\x51x"});
}

// The key "a" followed by U+0000, in UTF-16.
inline std::string utf16KeyWithNul() {
    return dictionaryWithKey(std::string("\x62\x00\x61\x00\x00", 5));
}

inline std::string xmlKeyWithNul() {
    return std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a") + '\0' +
           "b</key><string>x</string></dict></plist>";
}

// Arrays nested `levels` deep, each holding the next.
inline std::string nestedBinary(int levels) {
    std::vector<std::string> objects;
    for (int i = 0; i + 1 < levels; ++i) {
        objects.push_back("\xA1" + ref(static_cast<std::uint64_t>(i) + 1));
    }
    objects.push_back("\xA0");
    return binary(objects);
}

inline std::string nestedXml(int levels) {
    std::string out = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < levels; ++i) {
        out += "<array>";
    }
    for (int i = 0; i < levels; ++i) {
        out += "</array>";
    }
    return out + "</plist>";
}

}  // namespace DamagedPlists
