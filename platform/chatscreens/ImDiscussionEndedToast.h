#pragma once

#include <string>

#include "platform/foundation/NotificationCenter.h"

// While it lives, each discussion that ended without the member leaving it (its
// room destroyed or gone) is told in front of whatever screen is up, once: one
// for the app, as the conversation lists only drop it.
class ImDiscussionEndedToast {
public:
    // What the member reads for the discussion of that name.
    static std::string text(const std::string& discussionName);

    ImDiscussionEndedToast();
    ~ImDiscussionEndedToast();
    ImDiscussionEndedToast(const ImDiscussionEndedToast&) = delete;
    ImDiscussionEndedToast& operator=(const ImDiscussionEndedToast&) = delete;

private:
    NotificationCenter::ObserverId m_observer = 0;
};
