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
    std::lock_guard lock(m_handlerMutex);
    m_statusHandler = std::move(handler);
}

void ImTransport::setMessageHandler(MessageHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    m_messageHandler = std::move(handler);
}

void ImTransport::setUserInfoHandler(UserInfoHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    m_userInfoHandler = std::move(handler);
}

void ImTransport::setConversationsHandler(ConversationsHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    m_conversationsHandler = std::move(handler);
}

void ImTransport::setStoreFailureHandler(StoreFailureHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    m_storeFailureHandler = std::move(handler);
}

void ImTransport::reportStatus(int status) const {
    StatusHandler handler;
    {
        std::lock_guard lock(m_handlerMutex);
        handler = m_statusHandler;
    }
    if (handler) {
        handler(status);
    }
}

void ImTransport::reportMessage(const ImMessage& message, bool notify) const {
    MessageHandler handler;
    {
        std::lock_guard lock(m_handlerMutex);
        handler = m_messageHandler;
    }
    if (handler) {
        handler(message, notify);
    }
}

void ImTransport::reportUserInfo(const ImUserInfo& user) const {
    UserInfoHandler handler;
    {
        std::lock_guard lock(m_handlerMutex);
        handler = m_userInfoHandler;
    }
    if (handler) {
        handler(user);
    }
}

void ImTransport::reportConversationsChanged() const {
    ConversationsHandler handler;
    {
        std::lock_guard lock(m_handlerMutex);
        handler = m_conversationsHandler;
    }
    if (handler) {
        handler();
    }
}

void ImTransport::reportStoreFailure() const {
    StoreFailureHandler handler;
    {
        std::lock_guard lock(m_handlerMutex);
        handler = m_storeFailureHandler;
    }
    if (handler) {
        handler();
    }
}
