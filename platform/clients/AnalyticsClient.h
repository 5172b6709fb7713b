#pragma once

#include <string>

// The usage-analytics client; started once with the app's key.
class AnalyticsClient {
public:
    static AnalyticsClient& shared();

    void start(const std::string& appKey);
    const std::string& appKey() const { return m_appKey; }
    int startCount() const { return m_startCount; }
    void reset();

private:
    AnalyticsClient() = default;

    std::string m_appKey;
    int m_startCount = 0;
};
