/*
 * Requests SMS codes through ScreenRequest and reads answer values as optional text.
 */
#include "accounts/AccountRequest.h"

#include "Utils/Tools/ScreenRequest.h"
#include "accounts/AccountForm.h"

void AccountRequest::requestSmsCode(ViewController& screen, const std::string& path,
                                    const std::string& cellphone, CodeAnswered answered) {
    ScreenRequest::post<ViewController>(
        screen, path, Value::dictionary({{"cellphone", cellphone}}),
        [answered = std::move(answered)](ViewController&, const Value& answer) {
            // An answer without "desc" still shows the alert, with an empty message.
            AccountForm::showAlert(text(answer["desc"]).value_or(""));
            if (answered) {
                answered(text(answer["token"]));
            }
        },
        {}, ScreenRequest::silent(false));
}

std::optional<std::string> AccountRequest::text(const Value& value) {
    // A value reporting isNone gives none; any other goes through its text().
    if (value.isNone()) {
        return std::nullopt;
    }
    return value.text();
}
