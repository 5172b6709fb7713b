/*
 * Answers, for a user id, the name and portrait the chat should show. It first checks the
 * signed-in member's own record, then the first friend list entry with that member id. It returns
 * none for an empty id or an unknown one.
 */
#include "social/ChatUserInfo.h"

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/FriendListFile.h"
#include "Utils/Tools/ResponseEnvelope.h"

std::optional<ImUserInfo> ChatUserInfo::forUserId(const std::string& userId) {
    // An empty id returns before either file is read.
    if (userId.empty()) {
        return std::nullopt;
    }
    // The own record counts only while signed in, so a signed-out record never answers for its old
    // id.
    if (AccountRecord::isSignedIn() && AccountRecord::text("memberId") == userId) {
        return ImUserInfo{userId, AccountRecord::text("name"), AccountRecord::text("avatar")};
    }
    // The friend file is read afresh on each call, so an edit to the file shows up in the next
    // lookup.
    for (const Value& friendEntry : ResponseEnvelope::arrayOf(FriendListFile::read()).items()) {
        if (friendEntry["memberId"].text() == userId) {
            return ImUserInfo{userId, friendEntry["nickname"].text(),
                              friendEntry["avatarUrl"].text()};
        }
    }
    return std::nullopt;
}
