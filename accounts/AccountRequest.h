#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"

// What the sign-up and password-reset screens share about their answers.
class AccountRequest {
public:
    // The SMS code of an answer; none when it carried none.
    using CodeAnswered = std::function<void(const std::optional<std::string>& smsCode)>;

    // Asks for an SMS code for the number, without spinner or toast of its own. An
    // answer shows its "desc" in the alert "提示" and hands over its "token"; a
    // transport failure is silent. Nothing lands once the screen is gone.
    static void requestSmsCode(ViewController& screen, const std::string& path,
                               const std::string& cellphone, CodeAnswered answered);

    // A value of an answer as text: a string as it is, a number in its "%@" form,
    // none when absent or null.
    static std::optional<std::string> text(const Value& value);
};
