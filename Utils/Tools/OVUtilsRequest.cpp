#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/JsonMember.h"

namespace {

constexpr double kTimeoutSeconds = 60;

// A fresh client for one call (it lives until its callback has run): raw answers of
// any content type, 60-second time-out.
HttpRequestManagerPtr freshManager() {
    HttpRequestManagerPtr manager = HttpRequestManager::manager();
    manager->responseSerialization = ResponseSerialization::Raw;
    manager->acceptableContentTypes.clear();
    manager->timeoutInterval = kTimeoutSeconds;
    return manager;
}

// Reads "code" alone: the screen parses the answer itself.
void showCodeMessage(const Bytes& answer) {
    const std::string_view text(reinterpret_cast<const char*>(answer.data()), answer.size());
    const Value code = JsonMember::topLevelScalar(text, "code");
    if (code.isMissing()) {
        return;
    }
    if (auto message = Helper::codeTransToMsgWithCode(code.description())) {
        OVUtils::showHint(*message);
    }
}

}  // namespace

void OVUtils::sendNetWorkWithUrl(const std::string& url, const Value& parameters, Success success,
                                 Failure failure) {
    HttpRequestManagerPtr manager = freshManager();
    manager->GET(
        url, parameters,
        [success = std::move(success)](const Value& answer) {
            const Bytes bytes = answer.bytes();
            if (success) {
                success(bytes);
            }
            showCodeMessage(bytes);
        },
        [failure = std::move(failure)](const HttpError& error) {
            if (failure) {
                failure(error);
            }
        });
}

void OVUtils::postDataWithUrl(const std::string& url, const Value& parameters,
                              const BodyBuilder& body, Success success, Failure failure,
                              const ViewController* controller) {
    (void)body;  // never called: this operation sends no file parts
    (void)controller;
    HttpRequestManagerPtr manager = freshManager();
    manager->POST(
        url, parameters, BodyBuilder(),
        [success = std::move(success)](const Value& answer) {
            if (success) {
                success(answer.bytes());
            }
        },
        [failure = std::move(failure)](const HttpError& error) {
            showHint("请求失败!");
            if (failure) {
                failure(error);
            }
        });
}
