#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/net/HttpRequestManager.h"
#include "platform/widgets/ProgressHud.h"

// The one shared request manager that sends and receives JSON: a 10-second
// time-out, an optional URL prefix for the class-level operations, and failure and
// upload notices on the HUD. Called and answered on the main thread.
class NetTool : public HttpRequestManager {
public:
    static constexpr double kDefaultTimeout = 10;

    // Created on the first call, once, whichever thread calls first.
    static std::shared_ptr<NetTool> shareNetTool();

    // GET of prefix + url through the shared instance; none parameters are empty.
    static void requestWithUrlString(const std::string& url, const Value& params, Success success,
                                     Failure failure);
    // A multipart POST of prefix + url with one "avatar.jpg" image part, after a
    // reachability check; nothing is sent and no callback runs without network.
    static void uploadFileWithUrlString(const std::string& url, const Bytes& file,
                                        const std::string& fileKey, const Value& params,
                                        Success success, Failure failure);
    static void cancleRequest();
    // The prefix put in front of the URLs of the class-level operations.
    static void baseUrlString(const std::string& prefix);
    static std::string urlPrefix();
    static void setTimeoutInterval(int seconds);
    // Kept for callers; the request style is fixed.
    static void requestStyle(const Value& style);

    // The URL as given; POST sends the parameters as a JSON body.
    void getRequestWithUrlString(const std::string& url, const Value& params, Success success,
                                 Failure failure);
    void postRequestWithUrlString(const std::string& url, const Value& params, Success success,
                                  Failure failure);

    // Never put on a view: showing and hiding it shows nothing.
    ProgressHudPtr hud();

private:
    NetTool();
    Success hidingHud(Success success);
    Failure notifyingFailure(Failure failure);

    ProgressHudPtr m_hud;
};
using NetToolPtr = std::shared_ptr<NetTool>;
