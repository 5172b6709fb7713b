#include "platform/clients/AnalyticsClient.h"

AnalyticsClient& AnalyticsClient::shared() {
    static AnalyticsClient client;
    return client;
}

void AnalyticsClient::start(const std::string& appKey) {
    m_appKey = appKey;
    ++m_startCount;
}

void AnalyticsClient::reset() {
    m_appKey.clear();
    m_startCount = 0;
}
