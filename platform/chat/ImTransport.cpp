/*
 * Default behaviour that transports share. The base sends fail with NotConnected, sendMessage
 * sends a kept message through sendTextMessage, and messagePage cuts a page out of messages().
 * Handler setters and report calls go through setHandler and callHandler, which guard the slots
 * with one mutex and run a copy outside it. A subclass therefore reaches the handlers only through
 * the protected report methods.
 */
#include "platform/chat/ImTransport.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/chat/XmppLink.h"

// The failure is posted, not called at once, so it arrives on the transport's thread like a real
// send's answer. Success is never called here.
void ImTransport::sendTextMessage(ImConversationType, const std::string&, const std::string&,
                                  ImMessageSuccess, ImFailure failure) {
    post([failure = std::move(failure)] {
        if (failure) {
            failure(ImError::NotConnected);
        }
    });
}

// Only type, target and text reach sendTextMessage here. The origin id and the rest of the message
// are not passed on by this default.
void ImTransport::sendMessage(const ImMessage& message, ImMessageSuccess success,
                              ImFailure failure) {
    sendTextMessage(message.conversationType, message.targetId, message.text, std::move(success),
                    std::move(failure));
}

std::string ImTransport::newOriginId() {
    return "o" + XmppLink::randomHex(32);
}

void ImTransport::sendVoiceMessage(ImConversationType, const std::string&, const std::string&,
                                   ImMessageSuccess, ImFailure failure) {
    post([failure = std::move(failure)] {
        if (failure) {
            failure(ImError::NotConnected);
        }
    });
}

std::vector<ImMessage> ImTransport::messagePage(ImConversationType type,
                                                const std::string& targetId,
                                                const ImMessagePage& page) const {
    std::vector<ImMessage> stored, waiting;
    // An id of 0 marks an own message still waiting for the store. Such messages are taken only
    // for the newest page (before 0), and they always go after the stored ones.
    for (auto& message : messages(type, targetId)) {
        if (message.messageId == 0) {
            if (page.before == 0) {
                waiting.push_back(std::move(message));
            }
        } else if (message.messageId >= page.from &&
                   (page.before == 0 || message.messageId < page.before)) {
            stored.push_back(std::move(message));
        }
    }
    // messages() is oldest first, so erasing from the front keeps the newest limit. Example: ids
    // 5, 6, 7, 8 plus one waiting message, with page {from 0, before 0, limit 2}. Stored is 5..8,
    // trimmed to 7, 8, and the result is 7, 8, waiting. With before 8 the result is 6, 7 and no
    // waiting message.
    if (page.limit > 0 && stored.size() > page.limit) {
        stored.erase(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(page.limit));
    }
    std::move(waiting.begin(), waiting.end(), std::back_inserter(stored));
    return stored;
}

void ImTransport::setStatusHandler(StatusHandler handler) {
    setHandler(m_statusHandler, std::move(handler));
}

void ImTransport::setMessageHandler(MessageHandler handler) {
    setHandler(m_messageHandler, std::move(handler));
}

void ImTransport::setUserInfoHandler(UserInfoHandler handler) {
    setHandler(m_userInfoHandler, std::move(handler));
}

void ImTransport::setConversationsHandler(ConversationsHandler handler) {
    setHandler(m_conversationsHandler, std::move(handler));
}

void ImTransport::setStoreFailureHandler(StoreFailureHandler handler) {
    setHandler(m_storeFailureHandler, std::move(handler));
}

void ImTransport::setDiscussionEndedHandler(DiscussionEndedHandler handler) {
    setHandler(m_discussionEndedHandler, std::move(handler));
}

void ImTransport::reportStatus(int status) const {
    callHandler(m_statusHandler, status);
}

void ImTransport::reportMessage(const ImMessage& message, bool notify) const {
    callHandler(m_messageHandler, message, notify);
}

void ImTransport::reportUserInfo(const ImUserInfo& user) const {
    callHandler(m_userInfoHandler, user);
}

void ImTransport::reportConversationsChanged() const {
    callHandler(m_conversationsHandler);
}

void ImTransport::reportDiscussionEnded(const ImDiscussion& discussion) const {
    callHandler(m_discussionEndedHandler, discussion);
}

void ImTransport::reportStoreFailure() const {
    callHandler(m_storeFailureHandler);
}
