#pragma once

#include <string>

// Regular-expression checks of whole texts (PCRE2, UTF-8). A text matches only when
// the pattern covers it from its first to its last character, as the platform's
// "MATCHES" predicate does; "\d" stands for the ASCII digits.
class TextPattern {
public:
    static bool matchesWhole(const std::string& pattern, const std::string& text,
                             bool caseless = false);
};
