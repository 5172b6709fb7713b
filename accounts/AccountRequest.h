#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/ui/ViewController.h"

// The requests the sign-up and password-reset screens send with a client of their
// own: a multipart form without files, the answer read as JSON (missing when it is
// not JSON). Callbacks land only while the screen that sent the request is alive.
class AccountRequest {
public:
    using Answered = std::function<void(const Value& answer)>;
    using Failed = std::function<void(const HttpError& error)>;
    // The SMS code of an answer; none when it carried none.
    using CodeAnswered = std::function<void(const std::optional<std::string>& smsCode)>;

    // POST to the service's path ("/register").
    static void post(const std::weak_ptr<ViewController>& screen, const std::string& path,
                     const Value& parameters, Answered answered, Failed failed);

    // Asks for an SMS code for the number. An answer shows its "desc" in the alert
    // "提示" and hands over its "token"; a transport failure is silent.
    static void requestSmsCode(const std::weak_ptr<ViewController>& screen, const std::string& path,
                               const std::string& cellphone, CodeAnswered answered);

    // A value of an answer as text: a string as it is, a number in its "%@" form,
    // none when absent or null.
    static std::optional<std::string> text(const Value& value);
};
