#include "platform/chat/ImTransport.h"

#include "platform/chat/XmppLink.h"

void ImTransport::sendTextMessage(ImConversationType, const std::string&, const std::string&,
                                  ImMessageSuccess, ImFailure failure) {
    post([failure = std::move(failure)] {
        if (failure) {
            failure(ImError::NotConnected);
        }
    });
}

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
