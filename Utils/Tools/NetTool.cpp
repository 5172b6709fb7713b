/*
 * Wraps HttpRequestManager in one shared instance: the class-level request and upload operations
 * prepend the stored prefix and call that instance, whose GET and POST wrap each callback so the
 * HUD is hidden and failures are announced. The prefix sits in a mutex-guarded static shared by
 * baseUrlString and urlPrefix; the HUD is made lazily and captured by every wrapped callback.
 */
#include "Utils/Tools/NetTool.h"

#include <mutex>

#include "Utils/Tools/HostReachability.h"
#include "Utils/Tools/HudShortcuts.h"

namespace {

struct Prefix {
    std::mutex mutex;
    std::string text;
};

Prefix& prefixSlot() {
    static Prefix prefix;
    return prefix;
}

// A none URL stays none rather than becoming the bare prefix.
std::string prefixed(const std::string& url) {
    return url.empty() ? url : NetTool::urlPrefix() + url;
}

}  // namespace

NetTool::NetTool() {
    responseSerialization = ResponseSerialization::Json;
    // Besides the JSON types, answers labelled text/plain or text/html are accepted for JSON
    // decoding.
    acceptableContentTypes = {"application/json", "text/json", "text/javascript", "text/plain",
                              "text/html"};
    requestSerialization = RequestSerialization::Json;
    timeoutInterval = kDefaultTimeout;
}

std::shared_ptr<NetTool> NetTool::shareNetTool() {
    static std::once_flag once;
    static std::shared_ptr<NetTool> shared;
    // The constructor is private, so the instance is made with new inside the class rather than
    // through make_shared.
    std::call_once(once, [] { shared = std::shared_ptr<NetTool>(new NetTool()); });
    return shared;
}

ProgressHudPtr NetTool::hud() {
    if (!m_hud) {
        m_hud = make<ProgressHud>();
    }
    return m_hud;
}

void NetTool::requestWithUrlString(const std::string& url, const Value& params, Success success,
                                   Failure failure) {
    const Value parameters = params.isNone() ? Value::dictionary() : params;
    auto tool = shareNetTool();
    tool->getRequestWithUrlString(prefixed(url), parameters, std::move(success),
                                  std::move(failure));
    // Shown after the request is sent; hidingHud has already created the HUD, so this is the same
    // one the callbacks hide.
    tool->hud()->show(true);
}

void NetTool::getRequestWithUrlString(const std::string& url, const Value& params, Success success,
                                      Failure failure) {
    GET(url, params, hidingHud(std::move(success)), notifyingFailure(std::move(failure)));
}

void NetTool::postRequestWithUrlString(const std::string& url, const Value& params, Success success,
                                       Failure failure) {
    POST(url, params, hidingHud(std::move(success)), notifyingFailure(std::move(failure)));
}

HttpRequestManager::Success NetTool::hidingHud(Success success) {
    return [hud = hud(), success = std::move(success)](const Value& answer) {
        // Hidden before the caller's callback runs, whether or not one was given.
        hud->hide(true);
        if (success) {
            success(answer);
        }
    };
}

HttpRequestManager::Failure NetTool::notifyingFailure(Failure failure) {
    return [hud = hud(), failure = std::move(failure)](const HttpError& error) {
        hud->hide(true);
        if (failure) {
            failure(error);
        }
        // The notice comes after the caller's failure callback; a time-out gives "请求超时", any other
        // error "请求失败".
        HudShortcuts::showError(error.code == HttpError::kTimedOut ? "请求超时" : "请求失败");
    };
}

void NetTool::uploadFileWithUrlString(const std::string& url, const Bytes& file,
                                      const std::string& fileKey, const Value& params,
                                      Success success, Failure failure) {
    // A false status means no network; the notice is shown with a null view.
    if (!HostReachability::currentReachabilityStatus()) {
        HudShortcuts::showError_toView("网络不可用,请检查网络", nullptr);
        return;
    }
    shareNetTool()->POST(
        prefixed(url), params,
        [file, fileKey](MultipartFormData& form) {
            // The part always carries the file name "avatar.jpg" and type image/jpeg under the
            // caller's key, whatever the bytes are.
            form.appendFile(file, fileKey, "avatar.jpg", "image/jpeg");
        },
        [success = std::move(success)](const Value& answer) {
            if (success) {
                success(answer);
            }
            HudShortcuts::showSuccess("上传成功");
        },
        [failure = std::move(failure)](const HttpError& error) {
            if (failure) {
                failure(error);
            }
            HudShortcuts::showError("上传失败");
        });
    // Shown right after the upload is issued; the success or failure notice from the callbacks
    // follows it, and the shared HUD is not used here.
    HudShortcuts::showMessage("上传中,请稍后...");
}

void NetTool::cancleRequest() {
    shareNetTool()->cancelAllOperations();
}

void NetTool::baseUrlString(const std::string& prefix) {
    auto& slot = prefixSlot();
    // The lock lets the prefix be written and read from different threads.
    std::lock_guard lock(slot.mutex);
    slot.text = prefix;
}

std::string NetTool::urlPrefix() {
    auto& slot = prefixSlot();
    std::lock_guard lock(slot.mutex);
    return slot.text;
}

void NetTool::setTimeoutInterval(int seconds) {
    shareNetTool()->timeoutInterval = seconds;
}

void NetTool::requestStyle(const Value& style) {
    (void)style;
}
