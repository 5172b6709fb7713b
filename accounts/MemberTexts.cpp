/*
 * Reduces record values and typed texts to an optional, where an absent and an empty text both
 * become none.
 */
#include "accounts/MemberTexts.h"

#include "Utils/Tools/AccountRecord.h"

std::optional<std::string> MemberTexts::prefill(const std::string& key) {
    return entered(AccountRecord::text(key));
}

std::optional<std::string> MemberTexts::entered(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}
