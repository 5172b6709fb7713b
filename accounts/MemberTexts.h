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
    // A text a member typed: none when nothing is in it.
    static std::optional<std::string> entered(const std::optional<std::string>& text);
};
