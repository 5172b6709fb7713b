#include "accounts/AccountRequest.h"

#include "Utils/Tools/AppConfig.h"
#include "Utils/Tools/ResponseEnvelope.h"
#include "accounts/AccountForm.h"

void AccountRequest::post(const std::weak_ptr<ViewController>& screen, const std::string& path,
                          const Value& parameters, Answered answered, Failed failed) {
    HttpRequestManagerPtr manager = HttpRequestManager::manager();
    manager->responseSerialization = ResponseSerialization::Raw;
    manager->POST(
        AppConfig::apiURL(path), parameters, HttpRequestManager::BodyBuilder(),
        [screen, answered = std::move(answered)](const Value& bytes) {
            if (screen.expired() || !answered) {
                return;
            }
            answered(ResponseEnvelope::parse(bytes.bytes()));
        },
        [screen, failed = std::move(failed)](const HttpError& error) {
            if (screen.expired() || !failed) {
                return;
            }
            failed(error);
        });
}

void AccountRequest::requestSmsCode(const std::weak_ptr<ViewController>& screen,
                                    const std::string& path, const std::string& cellphone,
                                    CodeAnswered answered) {
    post(
        screen, path, Value::dictionary({{"cellphone", cellphone}}),
        [answered = std::move(answered)](const Value& answer) {
            AccountForm::showAlert(text(answer["desc"]).value_or(""));
            if (answered) {
                answered(text(answer["token"]));
            }
        },
        [](const HttpError&) {});
}

std::optional<std::string> AccountRequest::text(const Value& value) {
    if (value.isNone()) {
        return std::nullopt;
    }
    return value.text();
}
