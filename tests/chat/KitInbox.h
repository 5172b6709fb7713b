/*
 * Collects what a kit reports through its handlers, on whatever thread the kit calls them, so a
 * test thread can read copies under one mutex. The handlers capture this, so the inbox must
 * outlive any calls the kit makes to them.
 */
#pragma once

#include <mutex>
#include <vector>

#include "platform/chat/ImTransport.h"

// What a kit reported on its own thread.
class KitInbox {
public:
    void attach(ImTransport& kit) {
        // Each message is stored with its notify flag at the same index, so messages() and
        // notified() line up entry by entry.
        kit.setMessageHandler([this](const ImMessage& message, bool notify) {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(message);
            m_notified.push_back(notify);
        });
        kit.setUserInfoHandler([this](const ImUserInfo& user) {
            std::lock_guard lock(m_mutex);
            m_users.push_back(user);
        });
    }
    std::size_t count() const {
        std::lock_guard lock(m_mutex);
        return m_messages.size();
    }
    // Each getter returns a copy taken under the lock, so a caller never reads a vector while the
    // kit's thread appends to it.
    std::vector<ImMessage> messages() const {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    std::vector<bool> notified() const {
        std::lock_guard lock(m_mutex);
        return m_notified;
    }
    std::vector<ImUserInfo> users() const {
        std::lock_guard lock(m_mutex);
        return m_users;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<ImMessage> m_messages;
    std::vector<bool> m_notified;
    std::vector<ImUserInfo> m_users;
};
