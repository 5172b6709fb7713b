#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Value.h"

// Reading the signed-in member's record for the account screens.
class MemberTexts {
public:
    // A record value that prefills a field: none when the key is absent or empty.
    static std::optional<std::string> prefill(const std::string& key);
    // "userId" and "accessToken" from the record, as a request that needs a member
    // sends them, with the extra parameters after them.
    static Value memberParameters(std::initializer_list<std::pair<std::string, Value>> extra);
    // A text a member typed: none when nothing is in it.
    static std::optional<std::string> entered(const std::optional<std::string>& text);
};
