#pragma once

#include <string>

// Addresses and keys of the outside services. Each is a setting, so a host flag
// or an environment variable (ZANTOR_SERVICE, ZANTOR_IM_APPKEY, ...) replaces the
// compiled-in default without a rebuild.
class AppConfig {
public:
    // The web service, without a trailing "/".
    static std::string serviceBaseURL();
    // serviceBaseURL() + "/v2" + path; path starts with "/".
    static std::string apiURL(const std::string& path);
    static std::string imAppKey();
    static std::string shareAppId();
    static std::string analyticsKey();
    static std::string reachabilityAddress();
    // The app's review page in the app store, opened by the settings' rating row.
    static std::string reviewURL();
};
