#pragma once

#include <functional>
#include <string>
#include <vector>

// Records and callback shapes shared by the chat kit, its client and transports.

// A user of the chat service as the kit shows him.
struct ImUserInfo {
    std::string userId;
    std::string name;
    std::string portraitUri;
    bool operator==(const ImUserInfo&) const = default;
};

enum class ImConversationType { Private = 1, Discussion = 2 };

// One row of the kit's conversation list.
struct ImConversationModel {
    ImConversationType conversationType = ImConversationType::Private;
    std::string targetId;
    std::string conversationTitle;
    bool operator==(const ImConversationModel&) const = default;
};

// An ad-hoc group conversation. The creator is listed among the members.
struct ImDiscussion {
    std::string discussionId;
    std::string discussionName;
    std::string creatorId;
    std::vector<std::string> memberIdList;
    bool operator==(const ImDiscussion&) const = default;
};

enum class ImConnectError { Error, TokenIncorrect };

// Why a service operation failed.
enum class ImError { NotConnected = 1, NotFound = 2, NotMember = 3, InvalidArgument = 4 };

// Connection status numbers the kit reports to its observer.
inline constexpr int kImStatusConnected = 0;
inline constexpr int kImStatusKickedOffline = 6;  // signed in on another device

// Blacklist status numbers.
inline constexpr int kImBlacklisted = 0;
inline constexpr int kImNotBlacklisted = 101;

using ImDone = std::function<void()>;
using ImFailure = std::function<void(ImError)>;
using ImConnectSuccess = std::function<void(const std::string& userId)>;
using ImConnectFailure = std::function<void(ImConnectError)>;
using ImDiscussionSuccess = std::function<void(const ImDiscussion&)>;
using ImUserIdsSuccess = std::function<void(const std::vector<std::string>&)>;
using ImStatusSuccess = std::function<void(int status)>;
