#include "Utils/Tools/TextPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Compiled patterns, kept for the life of the process (the set is small and fixed).
const pcre2_code* compiled(const std::string& pattern, bool caseless) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, bool>, CodePtr> cache;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(pattern, caseless);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second.get();
    }

    // Anchored at the start and forced to the very end, so alternatives backtrack
    // until one covers the whole text.
    const std::string whole = "(?:" + pattern + ")\\z";
    uint32_t options = PCRE2_UTF | PCRE2_ANCHORED;
    if (caseless) {
        options |= PCRE2_CASELESS;
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(whole.data()), whole.size(), options,
                               &error, &offset, nullptr));
    const pcre2_code* result = code.get();
    cache.emplace(std::move(key), std::move(code));
    return result;
}

}  // namespace

bool TextPattern::matchesWhole(const std::string& pattern, const std::string& text, bool caseless) {
    const pcre2_code* code = compiled(pattern, caseless);
    if (!code) {
        return false;
    }
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data) {
        return false;
    }
    // Invalid UTF-8 in the text makes the match fail with an error: no match.
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                               data.get(), nullptr);
    return rc >= 0;
}
