#pragma once

#include <cstddef>
#include <cstdint>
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

enum class ImMessageDirection { Send = 1, Receive = 2 };

// One message of a conversation as the kit stores it. A voice message has a
// voice file (AMR) and its duration in seconds; a text message has the text.
struct ImMessage {
    std::int64_t messageId = 0;
    ImConversationType conversationType = ImConversationType::Private;
    std::string targetId;
    ImMessageDirection direction = ImMessageDirection::Send;
    std::string senderUserId;
    std::string text;
    std::string voicePath;
    int voiceDuration = 0;
    double sentTime = 0;  // seconds since 1970
    bool read = false;
    bool unsent = false;  // an own message whose send failed, kept to send again
    // An own message's id on the wire (XEP-0359 origin-id), the same each time
    // it is sent: its receivers and the store keep it once. Empty for others'.
    std::string originId;
    bool isVoice() const { return !voicePath.empty(); }
};

// Which of a conversation's messages a read returns: the `limit` newest (0: all)
// of those with ids from `from` up to before `before` (0: up to the newest),
// oldest first. Reading a long conversation a page at a time costs a page.
struct ImMessagePage {
    std::int64_t from = 0;
    std::int64_t before = 0;
    std::size_t limit = 0;
};

// A conversation of the kit's store with what its list row shows.
struct ImConversationRow {
    ImConversationModel model;
    std::string lastMessage;  // the text, or "[语音]" for voice
    double lastTime = 0;
    int unreadCount = 0;
    bool pinned = false;
    bool muted = false;
};

enum class ImConnectError { Error, TokenIncorrect };

// Why a service operation failed.
enum class ImError {
    NotConnected = 1,
    NotFound = 2,
    NotMember = 3,
    InvalidArgument = 4,
    Refused = 5,  // the server answered with an error
    TimedOut = 6,
};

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
using ImMessageSuccess = std::function<void(const ImMessage&)>;
