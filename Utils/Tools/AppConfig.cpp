/*
 * Each getter reads one named setting and falls back to a compiled-in default. The service base is
 * normalised so that paths can be appended to it.
 */
#include "Utils/Tools/AppConfig.h"

#include "platform/foundation/Settings.h"

std::string AppConfig::serviceBaseURL() {
    std::string base = Settings::get("service", "http://api.zantor.com");
    // Strips every trailing slash, so "base/" and "base//" both become "base", and apiURL("/x")
    // gives "base/v2/x" with no doubled slash.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

std::string AppConfig::apiURL(const std::string& path) {
    return serviceBaseURL() + "/v2" + path;
}

std::string AppConfig::imAppKey() {
    return Settings::get("im.appkey", "8luwapkvucoil");
}

std::string AppConfig::shareAppId() {
    return Settings::get("share.appid", "wx5f2a9c3e8b1d4f60");
}

std::string AppConfig::analyticsKey() {
    return Settings::get("analytics.key", "5d3e8a1f9b2c4e7a6f0b1c2d");
}

std::string AppConfig::reachabilityAddress() {
    return Settings::get("reachability.address", "http://www.baidu.com");
}

std::string AppConfig::reviewURL() {
    return Settings::get("review.url", "https://apps.zantor.com/app/zantor/review");
}
