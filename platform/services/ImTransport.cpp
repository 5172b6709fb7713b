/*
 * Keeps one status handler under a mutex. reportStatus copies it under the lock and calls the copy
 * after releasing it.
 */
#include "platform/services/ImTransport.h"

void ImTransport::setStatusHandler(StatusHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    m_statusHandler = std::move(handler);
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
