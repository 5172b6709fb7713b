#include <cstdio>

#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/device/Geodesy.h"
#include "platform/foundation/DateFormat.h"

namespace {

// The whole part of a count as "%f" prints it, less its point and six decimals.
std::string wholePart(double count) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", count);
    std::string printed = text;
    return printed.size() > 7 ? printed.substr(0, printed.size() - 7) : std::string();
}

}  // namespace

float OVUtils::countDistanceWithLocation1Lat1(double lat1, double lon1, double lat2, double lon2) {
    // An empty "lon" means no device position yet; a record without the key computes.
    const Value lon = AccountRecord::value("lon");
    if (lon.isString() && lon.string().empty()) {
        return 0;
    }
    return static_cast<float>(Geodesy::distanceMeters(lat1, lon1, lat2, lon2) / 1000.0);
}

std::string OVUtils::intervalSinceNow(const std::string& time) {
    const double then = DateFormat::parse(time, "yyyy-MM-dd HH:mm:ss").value_or(0);
    const double age = DateFormat::now() - then;
    const double hours = age / 3600;
    const double days = age / 86400;

    std::string result;
    if (hours < 1) {
        result = wholePart(age / 60) + "分钟";
    }
    if (hours > 1 && days < 1) {
        result = wholePart(hours) + "小时";
    }
    if (days > 1) {
        result = wholePart(days) + "天";
    }
    return result;
}
