/*
 * Looks up chat names and portraits by user id. It checks the account record first, then the
 * friend list file. shared() supplies one long-lived source object for the chat kit's user-info
 * requests.
 */
#include "Utils/Tools/ChatUserInfo.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"

std::optional<ImUserInfo> ChatUserInfo::forUserId(const std::string& userId) {
    if (userId.empty()) {
        return std::nullopt;
    }
    const Value record = AccountRecord::read();
    const Value own = record["memberId"];
    // The ids are compared as text, so a member id stored as the number 1024 matches "1024".
    if (!own.isNone() && own.description() == userId) {
        return ImUserInfo{userId, record["name"].text(), record["avatar"].text()};
    }
    // The first friend entry with a matching id wins; later duplicates are never seen.
    for (const Value& buddy : FriendListFile::read().items()) {
        const Value id = buddy["memberId"];
        if (!id.isNone() && id.description() == userId) {
            return ImUserInfo{userId, buddy["nickname"].text(), buddy["avatarUrl"].text()};
        }
    }
    return std::nullopt;
}

std::shared_ptr<ChatUserInfo> ChatUserInfo::shared() {
    // A function-local static, built once on first use; the language makes that first construction
    // thread-safe.
    static const auto source = std::make_shared<ChatUserInfo>();
    return source;
}

void ChatUserInfo::getUserInfoWithUserId(
    const std::string& userId, std::function<void(std::optional<ImUserInfo>)> completion) {
    // The completion runs at once on the calling thread; with no completion, no lookup is made.
    if (completion) {
        completion(forUserId(userId));
    }
}
