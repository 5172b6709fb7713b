/*
 * Keeps the analytics key from the last start and counts how many times start was called, in one
 * process-wide client that the reset registry clears with the other clients.
 */
#include "platform/clients/AnalyticsClient.h"

#include "platform/foundation/ResetRegistry.h"

AnalyticsClient& AnalyticsClient::shared() {
    static AnalyticsClient client;
    return client;
}

namespace {

const ResetRegistry::Entry kReset{ResetRegistry::Stage::ClientsAndState,
                                  [] { AnalyticsClient::shared().reset(); }};

}  // namespace

void AnalyticsClient::start(const std::string& appKey) {
    m_appKey = appKey;
    // Every call counts, so a second start reads as 2 rather than being ignored.
    ++m_startCount;
}

void AnalyticsClient::reset() {
    m_appKey.clear();
    m_startCount = 0;
}
