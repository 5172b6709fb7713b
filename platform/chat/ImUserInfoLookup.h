#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/chat/ImTypes.h"

// The name and portrait a kit screen shows for a user: what the app refreshed for
// him, else what the app's user-information source answers (asked once per screen
// and id; an answer is kept in the kit's cache), else what his own messages said.
// Main thread.
class ImUserInfoLookup {
public:
    // Called on the main thread when the source answers after find() returned.
    explicit ImUserInfoLookup(std::function<void()> answeredLater)
        : m_answeredLater(std::move(answeredLater)) {}

    std::optional<ImUserInfo> find(const std::string& userId);

private:
    std::function<void()> m_answeredLater;
    std::set<std::string> m_asked;
};
