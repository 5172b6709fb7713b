#pragma once

#include <optional>
#include <string>

#include "platform/chat/ImTypes.h"

// The name and portrait the chat shows for a user id: the signed-in member from his
// record ("name", "avatar"), anyone else from the first friend list entry with that
// member id ("nickname", "avatarUrl"); none for a stranger.
class ChatUserInfo {
public:
    static std::optional<ImUserInfo> forUserId(const std::string& userId);
};
