#include "accounts/MemberTexts.h"

#include "Utils/Tools/AccountRecord.h"

std::optional<std::string> MemberTexts::prefill(const std::string& key) {
    return entered(AccountRecord::text(key));
}

Value MemberTexts::memberParameters(std::initializer_list<std::pair<std::string, Value>> extra) {
    Value parameters = Value::dictionary({{"userId", AccountRecord::text("memberId")},
                                          {"accessToken", AccountRecord::text("token")}});
    for (const auto& [key, value] : extra) {
        parameters.set(key, value);
    }
    return parameters;
}

std::optional<std::string> MemberTexts::entered(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return text;
}
