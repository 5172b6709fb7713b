/*
 * Resolves a user's display information in order: the kit's refreshed entry, then at most one
 * question per id to the app's source, then the kit's cached entry.
 */
#include "platform/chat/ImUserInfoLookup.h"

#include <atomic>
#include <memory>

#include "platform/chat/ImKit.h"
#include "platform/foundation/RunLoop.h"

std::optional<ImUserInfo> ImUserInfoLookup::find(const std::string& userId) {
    auto& kit = ImKit::shared();
    if (auto refreshed = kit.refreshedUserInfo(userId)) {
        return refreshed;
    }
    auto source = kit.userInfoSource();
    if (!userId.empty() && source && m_asked.insert(userId).second) {
        // returned is false while the source answers inside the call, and such an answer is read
        // back below. Only a later answer dispatches m_answeredLater. An empty answer is dropped,
        // and the id is not asked again.
        auto returned = std::make_shared<std::atomic<bool>>(false);
        source->getUserInfoWithUserId(
            userId, [userId, returned, later = m_answeredLater](std::optional<ImUserInfo> user) {
                if (!user) {
                    return;
                }
                ImKit::shared().refreshUserInfoCache(*user, userId);
                if (returned->load() && later) {
                    dispatchMain(later);
                }
            });
        returned->store(true);
        if (auto answered = kit.refreshedUserInfo(userId)) {
            return answered;
        }
    }
    return kit.cachedUserInfo(userId);
}
