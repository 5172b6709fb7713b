/*
 * Implements the two request operations on top of HttpRequestManager. Each call builds a fresh
 * manager with raw answer bytes and a 60-second time-out. It then either sends a GET with the
 * parameters in the query or POSTs them as a form. The options decide whether the operations' own
 * toasts appear and how a POST body is built. The success and failure callbacks are moved into the
 * manager's completion lambdas, and an empty std::function is simply skipped.
 */
#include "Utils/Tools/Helper.h"
#include "Utils/Tools/OVUtils.h"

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

void showCodeMessage(const Value& answer) {
    // A missing "code" shows nothing. A present one, number or text, is looked up by its
    // description, and a code with no message also shows nothing.
    const Value code = answer["code"];
    if (code.isMissing()) {
        return;
    }
    if (auto message = Helper::codeTransToMsgWithCode(code.description())) {
        OVUtils::showHint(*message);
    }
}

}  // namespace

void OVUtils::sendNetWorkWithUrl(const std::string& url, const Value& parameters,
                                 JsonSuccess success, Failure failure) {
    sendNetWorkWithUrl(RequestOptions(), url, parameters, std::move(success), std::move(failure));
}

void OVUtils::sendNetWorkWithUrl(const RequestOptions& options, const std::string& url,
                                 const Value& parameters, JsonSuccess success, Failure failure) {
    HttpRequestManagerPtr manager = freshManager();
    manager->fetch(
        HttpRequestManager::appendQuery(url, HttpRequestManager::queryString(parameters)),
        [success = std::move(success), notices = options.notices](const HttpResponse& response) {
            // The body is parsed once: success runs first, then the code's toast, and both see the
            // same parsed answer.
            const Value answer = Value::parseJson(response.body);
            if (success) {
                success(answer);
            }
            if (notices) {
                showCodeMessage(answer);
            }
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
    postDataWithUrl(RequestOptions(), url, parameters, std::move(success), std::move(failure));
}

void OVUtils::postDataWithUrl(const RequestOptions& options, const std::string& url,
                              const Value& parameters, Success success, Failure failure) {
    HttpRequestManagerPtr manager = freshManager();
    // The manager answers with a Value, and its bytes are what the Success callback receives.
    auto answered = [success = std::move(success)](const Value& answer) {
        if (success) {
            success(answer.bytes());
        }
    };
    // The toast is shown before failure runs; quiet options skip the toast but still call failure.
    auto failed = [failure = std::move(failure),
                   notices = options.notices](const HttpError& error) {
        if (notices) {
            showHint("请求失败!");
        }
        if (failure) {
            failure(error);
        }
    };
    // Form encoding sends only the fields, so any fileParts set in the options are not used on
    // this path.
    if (options.formEncoded) {
        manager->requestSerialization = RequestSerialization::Form;
        manager->POST(url, parameters, std::move(answered), std::move(failed));
        return;
    }
    // An empty fileParts is passed as a default-constructed builder, which gives a multipart form
    // of fields only.
    manager->POST(url, parameters, options.fileParts ? options.fileParts : BodyBuilder(),
                  std::move(answered), std::move(failed));
}
