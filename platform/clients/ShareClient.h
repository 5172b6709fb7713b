#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/clients/ShareMessages.h"
#include "platform/clients/ShareRequestReceiver.h"

// The share client of the social messaging app. Nothing leaves the process:
// sent cards are recorded, and the social app talks back through URLs that
// open the app, whose scheme is the registered app id:
//   <appid>://request?kind=get
//   <appid>://request?kind=show&title=..&description=..&extInfo=..&thumb=<base64>
//   <appid>://response?errCode=<int>&errStr=..
// Values are percent-encoded; '+' is kept as it is.
class ShareClient {
public:
    static ShareClient& shared();

    // False for an empty id.
    bool registerApp(const std::string& appId);
    const std::string& appId() const { return m_appId; }
    // True when the URL is the social app's (its requests and responses go to
    // the receiver, at once); false for any other URL or a malformed one.
    bool handleOpenURL(const std::string& url, ShareRequestReceiver* receiver);
    bool handleOpenURL(const std::string& url,
                       const std::shared_ptr<ShareRequestReceiver>& receiver) {
        return handleOpenURL(url, receiver.get());
    }
    // Sends a card; false (nothing sent) before registration or for a scene
    // other than a chat or the timeline.
    bool sendRequest(const WebPageShareRequest& request);
    const std::vector<WebPageShareRequest>& sentRequests() const { return m_sent; }
    void reset();

private:
    ShareClient() = default;

    std::string m_appId;
    std::vector<WebPageShareRequest> m_sent;
};
