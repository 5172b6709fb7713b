#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/chat/ImKit.h"
#include "platform/chat/ImTypes.h"

// The name and portrait the chat shows for a user id: the signed-in member from his
// record ("name", "avatar"), anyone else from the first friend list entry with that
// member id ("nickname", "avatarUrl"); none for a stranger. Reads both files afresh,
// touches no view, so it answers on any thread.
class ChatUserInfo : public ImUserInfoSource {
public:
    static std::optional<ImUserInfo> forUserId(const std::string& userId);

    // A source that lives as long as the app, for the screens that connect the
    // chat and go away before the conversation list first opens.
    static std::shared_ptr<ChatUserInfo> shared();

    void getUserInfoWithUserId(const std::string& userId,
                               std::function<void(std::optional<ImUserInfo>)> completion) override;
};
