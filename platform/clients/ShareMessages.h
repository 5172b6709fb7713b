#pragma once

#include <string>
#include <utility>

#include "platform/foundation/Value.h"

// What the share client and the social app hand each other.

struct ShareMediaMessage {
    std::string title;
    std::string description;
    std::string extInfo;  // extra information of the media object
    Bytes thumbData;
    bool operator==(const ShareMediaMessage&) const = default;
};

// A request from the social app. The kind tells the concrete type.
struct ShareRequest {
    enum class Kind { GetMessage, ShowMessage, Other };
    explicit ShareRequest(Kind requestKind = Kind::Other, std::string requestName = "")
        : kind(requestKind), name(std::move(requestName)) {}
    virtual ~ShareRequest() = default;
    Kind kind;
    std::string name;  // the kind as the social app wrote it
};

// The social app asks the app for content.
struct GetMessageRequest : ShareRequest {
    GetMessageRequest() : ShareRequest(Kind::GetMessage, "get") {}
};

// The social app asks the app to show content.
struct ShowMessageRequest : ShareRequest {
    ShowMessageRequest() : ShareRequest(Kind::ShowMessage, "show") {}
    ShareMediaMessage message;
};

// The social app's answer to something the app sent.
struct ShareResponse {
    int errCode = 0;
    std::string errStr;
};

inline constexpr int kShareSceneChat = 0;      // a chat
inline constexpr int kShareSceneTimeline = 1;  // the moments timeline

// A web-page card sent to the social app.
struct WebPageShareRequest {
    std::string title;
    std::string description;
    Bytes thumbData;  // may be empty
    std::string webpageUrl;
    int scene = kShareSceneChat;
    bool isText = false;
    bool operator==(const WebPageShareRequest&) const = default;
};
