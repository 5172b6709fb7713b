/*
 * Thin pass-throughs. A record key goes to AccountRecord::update as a one-entry map, and its
 * result is returned. Each user-default write is synchronised straight after it is stored, and
 * reads go directly to the standard defaults.
 */
#include "Utils/Tools/AccountRecord.h"
#include "Utils/Tools/OVUtils.h"
#include "platform/foundation/UserDefaults.h"

bool OVUtils::setPlistWithObject(const Value& value, const std::string& key) {
    return AccountRecord::update({{key, value}});
}

void OVUtils::setObject(const Value& value, const std::string& key) {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(key, value);
    defaults.synchronize();
}

void OVUtils::setBool(bool value, const std::string& key) {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(key, value);
    defaults.synchronize();
}

Value OVUtils::objectForKey(const std::string& key) {
    return UserDefaults::standard().objectForKey(key);
}

bool OVUtils::objectForBool(const std::string& key) {
    return UserDefaults::standard().boolForKey(key);
}
