#pragma once

#include <array>
#include <cstdint>
#include <string>

// The MD5 digest (RFC 1321). Used only for display and cache keys, never for secrets.
class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;
    static Digest digest(const std::string& bytes);
    // 32 lower-case hexadecimal digits.
    static std::string hex(const std::string& bytes);
};
